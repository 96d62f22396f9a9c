#pragma once
// PauseMenu: the overlay a scene without a level frame (the sandbox) shows on "Pause": it
// holds the game (time scale 0) and offers resume, restart, settings and quit. Levels keep
// their own pause panel, which gets the same settings and quit buttons.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {
class Button;
class SceneObject;
}  // namespace furrow

namespace furrow {

class PauseMenu : public Component {
public:
    Ref<SceneObject> panel;
    Ref<SceneObject> settingsPanel;

    bool paused() const { return _paused; }
    void Toggle();
    void Pause();
    void Resume();
    // The same scene from the start.
    void Restart();
    void OpenSettings();
    // Ends the program the way closing the window does: the loop stops, the game saves.
    static void Quit();

    FURROW_CALLS(PauseMenu, FURROW_CALL(Toggle), FURROW_CALL(Resume), FURROW_CALL(Restart),
                 FURROW_CALL(OpenSettings))

private:
    bool _paused = false;
    float _resumeScale = 1;
};

// QuitConfirm: the question a pause panel asks before the game ends, as the menu's quit
// does. It sits on the pause panel, so the question goes when the panel goes.
class QuitConfirm : public Component {
public:
    Ref<SceneObject> dialog;
    // STAY: focused when the question opens.
    Ref<Button> safeChoice;

    bool asking() const;
    void Ask();
    // The safe answer: back to the pause panel.
    void Stay();
    void Leave();

    void OnDisable() override;

    FURROW_CALLS(QuitConfirm, FURROW_CALL(Ask), FURROW_CALL(Stay), FURROW_CALL(Leave))
};

}  // namespace furrow
