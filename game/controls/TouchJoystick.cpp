/*
 * Converts a pointer position into an offset from the area's centre, feeds it to two axes and
 * moves the knob to match. Release and disable feed zero by the same path.
 */
#include "game/controls/TouchJoystick.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace furrow {

void TouchJoystick::OnPointerDown(const PointerEvent& e) {
    Push(e.position);
}

void TouchJoystick::OnPointerDrag(const PointerEvent& e) {
    Push(e.position);
}

void TouchJoystick::OnPointerUp(const PointerEvent& /*e*/) {
    Feed({});
}

void TouchJoystick::OnDisable() {
    Feed({});
}

void TouchJoystick::Push(Vec2 screenPoint) {
    auto* area = GetComponent<RectTransform>();
    if (!area) {
        return;
    }
    const Rect r = area->screenRect();
    const float radius = std::min(r.width, r.height) * 0.5f;
    // An area with no size would make the division below meaningless.
    if (radius <= 0) {
        return;
    }
    // In a 200 x 200 area at the origin, a point at (150, 100) gives (50, 0) / 100, half a push.
    Vec2 offset = (screenPoint - Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f}) / radius;
    // A push past the rim is a full push in that direction, never more.
    if (const float length = offset.Length(); length > 1) {
        offset = offset / length;
    }
    Feed(offset);
}

void TouchJoystick::Feed(Vec2 value) {
    _value = value;
    if (InputSystem* input = InputSystem::Current()) {
        input->feed().SetAxis(horizontalAxis, InputSources::TouchControls, value.x);
        input->feed().SetAxis(verticalAxis, InputSources::TouchControls, value.y);
    }
    if (RectTransform* k = knob.Get()) {
        const auto* area = GetComponent<RectTransform>();
        // Uses the local rect, not the screen one, because the knob's position is set in layout
        // units.
        const float reach = area ? area->rect().width * 0.5f : 0;
        k->anchoredPosition = value * reach;
    }
}

}  // namespace furrow
