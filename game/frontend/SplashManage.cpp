/*
 * Decides at start between the terms panel, a timed move to the main menu, and the later-scene
 * setup. Both answers go through Answer, which stores them and, in the splash scene, schedules
 * LoadNextScene.
 */
#include "game/frontend/SplashManage.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"

namespace furrow {

bool SplashManage::InSplashScene() const {
    return object().scene().buildIndex() == 0;
}

void SplashManage::OnStart() {
    if (!InSplashScene()) {
        SetActiveIfAlive(Background, false);
        SetActiveIfAlive(PrivacyButton, true);
        return;
    }
    if (Prefs::GetInt("TermsShown", 0) == 0) {
        SetActiveIfAlive(TermsPanel, true);
        return;
    }
    userConsent = Prefs::GetInt("userConsent", 0) != 0;
    Invoke("LoadNextScene", kLaterLaunchWait);
}

void SplashManage::Answer(bool agreed) {
    Prefs::SetInt("userConsent", agreed ? 1 : 0);
    // Set for a refusal as well, so the question is not put again at the next launch.
    Prefs::SetInt("TermsShown", 1);
    userConsent = agreed;
    SetActiveIfAlive(TermsPanel, false);
    if (InSplashScene()) {
        Invoke("LoadNextScene", kAnsweredWait);
    }
}

void SplashManage::OnClickYes() {
    Answer(true);
}

void SplashManage::OnClickNo() {
    Answer(false);
}

void SplashManage::LoadNextScene() {
    // Checked again here because this can be called by name, apart from the two scheduled calls.
    if (InSplashScene()) {
        Engine::Current().scenes().LoadScene(MainMenuName);
    }
}

}  // namespace furrow
