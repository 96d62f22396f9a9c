/*
 * Copies the tilt axis onto the horizontal axis on each update while tilt steers, and remembers in
 * `_writing` that its source holds a value.
 */
#include "game/controls/TiltSteering.h"

#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/UI_Handler.h"

namespace furrow {

bool TiltSteering::TiltSteers() {
    return Prefs::GetInt(UI_Handler::controlUsed, 0) != 0 && UI_Handler::tiltSensorAvailable;
}

void TiltSteering::OnUpdate() {
    InputSystem* input = InputSystem::Current();
    if (!input) {
        return;
    }
    if (TiltSteers()) {
        input->feed().SetAxis(ActionNames::Horizontal, kSource, Input::GetAxis(ActionNames::Tilt));
        _writing = true;
    } else if (_writing) {
        // Released once when tilt stops steering; otherwise the last tilt would stay on the axis.
        input->feed().ReleaseSource(kSource);
        _writing = false;
    }
}

void TiltSteering::OnDisable() {
    // No update follows to let go of the axis, so it is done here.
    if (_writing) {
        if (InputSystem* input = InputSystem::Current()) {
            input->feed().ReleaseSource(kSource);
        }
        _writing = false;
    }
}

}  // namespace furrow
