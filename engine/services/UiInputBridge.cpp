/*
 * Once per frame this turns the polled mouse and touch state into pointer calls on the
 * UiEventSystem: hover first, then the mouse button, then the touches in index order. Without that
 * system nothing is sent. Only _mouseDown carries over between frames, so a mouse move or up is
 * forwarded only after a down was.
 */
#include "engine/services/UiInputBridge.h"

#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"

namespace furrow {

// Mouse events use pointer id 0; fingers use their id + 1, so they never collide.
void UiInputBridge::OnFrameBegin() {
    UiEventSystem* ui = Engine::Current().GetSystem<UiEventSystem>();
    if (!ui) {
        return;
    }
    const Vec2 pointer = Input::mousePosition();
    if (Input::touchCount() > 0) {
        ui->ClearHover();
    } else {
        ui->RefreshHover(pointer);
    }
    // The frame of a press sends the down without a move; the up is tested separately, so a press
    // and release within one frame still sends both.
    if (Input::GetMouseButtonDown(0)) {
        ui->PointerDown(pointer, 0);
        _mouseDown = true;
    } else if (_mouseDown && Input::GetMouseButton(0)) {
        ui->PointerMove(pointer, 0);
    }
    if (_mouseDown && Input::GetMouseButtonUp(0)) {
        ui->PointerUp(pointer, 0);
        _mouseDown = false;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        const int id = t.fingerId + 1;
        switch (t.phase) {
            case TouchPhase::Began:
                ui->PointerDown(t.position, id);
                break;
            case TouchPhase::Moved:
                ui->PointerMove(t.position, id);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                ui->PointerUp(t.position, id);
                break;
            default:
                break;
        }
    }
}

}  // namespace furrow
