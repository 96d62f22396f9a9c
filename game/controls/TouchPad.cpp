#include "game/controls/TouchPad.h"

#include "engine/input/InputSystem.h"

namespace furrow {

void TouchPad::OnPointerDown(const PointerEvent& e) {
    _last = e.position;
}

void TouchPad::OnPointerDrag(const PointerEvent& e) {
    if (e.pointerId == 0) {
        return;  // the mouse: its own motion already moves the pointer axes
    }
    const Vec2 delta = e.position - _last;
    _last = e.position;
    if (InputSystem* input = InputSystem::Current()) {
        input->feed().AddAxisDelta(horizontalAxis, delta.x * axisPerPixel);
        input->feed().AddAxisDelta(verticalAxis, delta.y * axisPerPixel);
    }
}

}  // namespace furrow
