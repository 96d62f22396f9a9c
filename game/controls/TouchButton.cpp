/*
 * Turns pointer presses into a named button on the input feed, passing on changes of state alone.
 */
#include "game/controls/TouchButton.h"

#include "engine/input/InputSystem.h"

namespace furrow {

void TouchButton::OnPointerDown(const PointerEvent& /*e*/) {
    Hold(true);
}

void TouchButton::OnPointerUp(const PointerEvent& /*e*/) {
    Hold(false);
}

void TouchButton::OnDisable() {
    Hold(false);
}

void TouchButton::Hold(bool value) {
    // Repeats stop here, so disabling an unpressed control does not write a release.
    if (_held == value) {
        return;
    }
    _held = value;
    if (InputSystem* input = InputSystem::Current()) {
        input->feed().SetButton(buttonName, InputSources::TouchControls, value);
    }
}

}  // namespace furrow
