#pragma once
// SplashManage: the splash, first in build order. On the very first launch it holds the
// terms panel up until the player answers; on later launches it moves on to the main menu
// after two seconds. In any later scene it only hides the splash picture and offers the
// privacy button; an answer there is stored and changes no scene.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class SceneObject;

class SplashManage : public Component {
public:
    std::string MainMenuName;
    Ref<SceneObject> TermsPanel;
    Ref<SceneObject> PrivacyButton;
    Ref<SceneObject> Background;

private:
    bool userConsent = false;

public:
    static constexpr float kLaterLaunchWait = 2;
    static constexpr float kAnsweredWait = 0.5f;

    void OnStart() override;

    void OnClickYes();
    void OnClickNo();
    void LoadNextScene();

    bool consent() const { return userConsent; }

private:
    void Answer(bool agreed);
    bool InSplashScene() const;

    FURROW_CALLS(SplashManage, FURROW_CALL(OnClickYes), FURROW_CALL(OnClickNo),
                 FURROW_CALL(LoadNextScene))
};

}  // namespace furrow
