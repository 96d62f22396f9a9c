#pragma once
// ScrollRect: a viewport that shows a taller content element a part at a time. It sits on
// the viewport's element and clips what lies below it (it adds a RectMask); the content
// hangs from the viewport's top edge and moves up as the view scrolls down.
//
// It scrolls by the mouse wheel while the pointer is over it, by a finger or the mouse
// dragged anywhere inside it (one to one, no inertia: the text stays where it is let go),
// and, when it holds the keyboard and pad focus, by up and down (a step a press) and by
// the stick (held, at stickSpeed). Scrolling stops at both ends. A control inside the
// content that takes the focus is scrolled into view.
//
// The scroll bar is optional: a track with a handle inside it. The handle's length shows
// how much of the content is in view and its place how far it is scrolled; the track is
// hidden while everything fits.

#include "engine/core/Ref.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"

namespace furrow {

class RectTransform;
class SceneObject;

class ScrollRect : public Selectable, public DragHandler {
public:
    // A child of the viewport; its anchors and pivot are held at the viewport's top.
    Ref<RectTransform> content;
    Ref<RectTransform> scrollbarTrack;
    Ref<RectTransform> scrollbarHandle;  // a child of the track

    // With a Text on the content, the content is as tall as the laid-out text plus
    // `contentPadding` (room for what sits under the text).
    bool fitContentToText = true;
    float contentPadding = 0;
    // Canvas units per unit of "Mouse ScrollWheel": 48 a notch at the input's default scale.
    float wheelSensitivity = 480;
    float keyStep = 64;      // canvas units a press of up or down
    float stickSpeed = 600;  // canvas units a second at full stick
    float minHandleSize = 28;
    float focusMargin = 12;  // left between a focused control and the viewport's edge

    void OnCreate() override;
    void OnUpdate() override;

    // How far the content has moved up, in canvas units: 0 at the top.
    float scrollOffset() const { return _offset; }
    float maxScrollOffset() const;
    // Clamped to [0, maxScrollOffset()]; the content and the scroll bar follow at once.
    void SetScrollOffset(float offset);
    void ScrollBy(float delta) { SetScrollOffset(_offset + delta); }
    // One key step down (direction > 0) or up (< 0); false when already at that end.
    bool Step(int direction);
    // Scrolls as little as needs be to show `element` (a descendant of the content).
    void ScrollIntoView(const RectTransform& element);

    // The nearest scroll view whose content holds `obj`, or nullptr.
    static ScrollRect* Around(const SceneObject& obj);

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    // Fits the content, clamps the offset and places the content and the scroll bar.
    void Refresh();
    float ViewHeight() const;
    float LocalY(Vec2 screenPoint) const;
    bool PointerOver(Vec2 screenPoint) const;

    float _offset = 0;
    float _dragStartOffset = 0;
    float _dragStartY = 0;
    Ref<Selectable> _seenFocus;
};

}  // namespace furrow
