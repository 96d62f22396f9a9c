#pragma once
// UiTree: walks the root canvases in draw order and their elements depth first (a parent
// before its children, earlier siblings before later ones, so later ones draw on top). It
// lays the elements out on the way, and answers the two questions asked of the whole UI:
// what to draw, and what lies under a screen point.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace furrow {

class Canvas;
class Graphic;
class Image;
class Sprite;
class Text;

enum class UiDrawKind { Image, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    const Graphic* graphic = nullptr;
    const Image* image = nullptr;    // set for images: sprite, fill settings
    const Text* text = nullptr;      // set for texts: Layout() gives the glyphs
    const Canvas* canvas = nullptr;  // the root canvas
    int sortOrder = 0;
    // The element's own space to screen pixels; glyph boxes, localRect, drawRect and
    // fillRect are in that space.
    Mat4 localToScreen;
    Rect localRect;
    std::array<Vec2, 4>
        corners{};         // screen pixels: lower-left, upper-left, upper-right, lower-right
    Rect screenRect;       // bounds of the corners
    Vec4 color;            // colour × tint, alpha × the groups' alpha
    float pixelScale = 1;  // screen pixels per unit of the element's own space
    // Images.
    const Sprite* sprite = nullptr;
    Rect drawRect;  // after preserveAspect
    Rect fillRect;  // the visible part of drawRect for bar fills
    // Texts.
    float fontSizePixels = 0;
    // Set under a RectMask: only the part inside clipRect (screen pixels, the overlap of
    // every mask above) may show.
    bool clipped = false;
    Rect clipRect;
};

struct UiHit {
    Graphic* graphic = nullptr;
    // False under a non-interactable group: the graphic covers what lies below but its
    // handlers hear nothing.
    bool receivesEvents = true;
};

class UiTree {
public:
    // Every visible graphic (alpha above 0, text not empty, not wholly clipped away), back
    // to front.
    static std::vector<UiDrawItem> CollectDrawItems();
    // Raycast targets under `screenPoint` that catch the pointer, topmost first. Subtrees
    // of groups that do not block raycasts are left out, and so are graphics clipped away
    // at that point.
    static std::vector<UiHit> RaycastAll(Vec2 screenPoint);
    // Brings every element's Transform in line with its layout.
    static void ApplyLayout();
    // Whether anything the last ApplyLayout read has changed since: an element's rect fields,
    // its Transform or one above it, the flags that decide what the pointer hits, a root
    // canvas's settings, the screen size, or the tree itself (objects and components coming,
    // going, activated or deactivated). Reading it costs a look at each element laid out, far
    // less than a layout.
    static bool LayoutChanged();
    // Lays out only when LayoutChanged(); returns whether it did. The event system calls it
    // at the start of each frame.
    static bool ApplyLayoutIfChanged();
    // Moves on with each ApplyLayout: while it stands, what lies under a screen point is what
    // it was (the hover need not be looked up again).
    static std::uint64_t layoutRevision();
};

}  // namespace furrow
