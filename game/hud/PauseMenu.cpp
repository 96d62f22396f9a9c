/*
 * Pausing stores the running time scale, sets it to 0 and shows the panel; resuming hides the
 * panels and puts the scale back. The quit question is a separate component that tracks its state
 * only through its dialog, and it ends the game through the static Quit, so it needs no pause menu
 * instance.
 */
#include "game/hud/PauseMenu.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace furrow {

void PauseMenu::Toggle() {
    if (_paused) {
        Resume();
    } else {
        Pause();
    }
}

void PauseMenu::Pause() {
    if (_paused) {
        return;
    }
    _paused = true;
    // A pause taken while time already stands at 0 resumes at 1, or the game would stay frozen; a
    // scale of 0.5 comes back as 0.5.
    _resumeScale = Time::timeScale > 0 ? Time::timeScale : 1;
    Time::timeScale = 0;
    if (SceneObject* p = panel.Get()) {
        p->SetActive(true);
    }
}

void PauseMenu::Resume() {
    if (SceneObject* s = settingsPanel.Get()) {
        s->SetActive(false);
    }
    if (SceneObject* p = panel.Get()) {
        p->SetActive(false);
    }
    // The panels close either way, but without a pause taken here the scale belongs to someone
    // else and stays.
    if (_paused) {
        _paused = false;
        Time::timeScale = _resumeScale;
    }
}

void PauseMenu::Restart() {
    // The time scale is global and not part of the scene, so the hold is released before the load.
    Resume();
    Engine& engine = Engine::Current();
    engine.scenes().LoadScene(engine.scenes().active().name());
}

void PauseMenu::OpenSettings() {
    if (SceneObject* s = settingsPanel.Get()) {
        s->SetActive(true);
    }
}

bool QuitConfirm::asking() const {
    const SceneObject* d = dialog.Get();
    // A dialog left active under a hidden panel does not count as asking.
    return d && d->activeInHierarchy();
}

void QuitConfirm::Ask() {
    SetActiveIfAlive(dialog, true);
    // The safe choice is picked out from the start, so Enter (or the pad's A) keeps the game.
    if (safeChoice) {
        Selectable::SetFocused(safeChoice.Get());
    }
}

void QuitConfirm::Stay() {
    SetActiveIfAlive(dialog, false);
}

void QuitConfirm::Leave() {
    Stay();
    PauseMenu::Quit();
}

void QuitConfirm::OnDisable() {
    // A panel closed with its question open opens again without it.
    Stay();
}

void PauseMenu::Quit() {
    Time::timeScale = 1;
    Application::Quit();
}

}  // namespace furrow
