#pragma once
// MainMenu: the legacy title menu. Every button clicks on the component's own audio source;
// play and continue open the next scene of the build, and exit asks before quitting.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/GameState.h"

namespace furrow {

class AudioClip;
class SceneObject;

class MainMenu : public Component {
public:
    // Cross-scene (see GameState).
    static constexpr bool& ads = gameState.ads;
    static constexpr bool& mainmenufirst = gameState.mainmenufirst;
    static constexpr bool& adsalternative = gameState.adsalternative;

    Ref<SceneObject> dialogexit;
    Ref<SceneObject> play;
    Ref<SceneObject> feedback;
    Ref<SceneObject> exitbt;
    Ref<SceneObject> playerobj1;
    std::shared_ptr<AudioClip> buttonSound;

    void Play();
    void Continue();
    void FeedBack();
    void moreapps();
    void Exit();
    void ButtonYes();
    void ButtonNo();

private:
    void Click();
    void LoadNext();
    void ShowMenu(bool shown);

public:
    FURROW_CALLS(MainMenu, FURROW_CALL(Play), FURROW_CALL(Continue), FURROW_CALL(FeedBack),
                 FURROW_CALL(moreapps), FURROW_CALL(Exit), FURROW_CALL(ButtonYes),
                 FURROW_CALL(ButtonNo))
};

}  // namespace furrow
