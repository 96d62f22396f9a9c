#pragma once
// Canvas: the root of a screen-space overlay. Its area is the whole screen measured in
// canvas units: with ScaleWithScreenSize one unit is `scaleFactor()` pixels, chosen so a
// layout made for `referenceResolution` keeps its proportions on other screens.
//
// The canvas places its own Transform at the centre of the screen, scaled by the factor,
// so the world position of every element under it is in screen pixels (origin bottom-left).
// A canvas below another canvas is laid out as an ordinary element of the outer one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiKind.h"

namespace furrow {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    Canvas() { SetKindTag(static_cast<std::uint8_t>(UiKind::Canvas)); }

    int sortOrder = 0;  // root canvases with a higher order draw later, on top
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{800, 600};
    // 0 follows the screen's width, 1 its height; between them the factors blend
    // logarithmically, so 0.5 treats doubling either side alike.
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;  // for ConstantPixelSize
    // The area, in canvas units, its layout needs to fit. When set, the canvas is never
    // smaller than this (on a small screen it scales down to keep it whole) and the player's
    // UI scale grows it only as far as this area still fits. Without it a UI scale below 1
    // applies and one above 1 does not, so a layout that has not said what it needs stays
    // whole.
    Vec2 minimumSize{};
    // Screen pixels the layout leaves free beside its area (an advert of a fixed pixel size,
    // counted twice for a centred layout): the area must fit in what remains.
    Vec2 reservedPixels{};

    // The player's UI scale, applied to every canvas scaled with the screen.
    static inline float uiScale = 1;

    void OnEnable() override;
    void OnDisable() override;

    float scaleFactor() const { return scaleFactor(ScreenSize()); }
    // The canvas area in canvas units.
    Vec2 size() const { return size(ScreenSize()); }
    // Centred on the canvas's pivot, as its children see it.
    Rect rect() const { return rect(ScreenSize()); }
    // The same for a screen of `screen` pixels: a walk over every canvas reads the screen once.
    float scaleFactor(Vec2 screen) const;
    Vec2 size(Vec2 screen) const;
    Rect rect(Vec2 screen) const;
    bool isRootCanvas() const;
    // The outermost enabled canvas at or above this one.
    Canvas* rootCanvas() const;

    // Brings the canvas's Transform in line with the current screen; cheap when nothing
    // changed.
    void Refresh() const { Refresh(ScreenSize()); }
    void Refresh(Vec2 screen) const;

    // Root canvases on active objects, in draw order (sort order, then enabling order).
    static std::vector<Canvas*> RootCanvases();

private:
    static Vec2 ScreenSize();
};

}  // namespace furrow
