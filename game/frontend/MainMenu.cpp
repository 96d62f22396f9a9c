/*
 * Handles the title menu's buttons. Each handler clicks first and then acts: it changes scene,
 * quits, or swaps the menu with the exit dialog through ShowMenu.
 */
#include "game/frontend/MainMenu.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace furrow {

void MainMenu::Click() {
    AudioSource* source = GetComponent<AudioSource>();
    // Without a source only the sound is lost; the caller still carries out its action.
    if (!source) {
        Log::Error("[menu] MainMenu on " + object().name() + " has no audio source to click on");
        return;
    }
    source->PlayOneShot(buttonSound);
}

void MainMenu::LoadNext() {
    SceneManager& scenes = Engine::Current().scenes();
    // Counted from the scene this object belongs to, so the build order decides where play leads.
    scenes.LoadScene(object().scene().buildIndex() + 1);
}

void MainMenu::ShowMenu(bool shown) {
    SetActiveIfAlive(dialogexit, !shown);
    SetActiveIfAlive(play, shown);
    SetActiveIfAlive(feedback, shown);
    SetActiveIfAlive(exitbt, shown);
    SetActiveIfAlive(playerobj1, shown);
}

void MainMenu::Play() {
    Click();
    LoadNext();
}

void MainMenu::Continue() {
    Click();
    // A static, so the cleared value outlives the scene change.
    mainmenufirst = false;
    LoadNext();
}

void MainMenu::FeedBack() {
    Click();
}

void MainMenu::moreapps() {
    Click();
}

void MainMenu::Exit() {
    Click();
    ShowMenu(false);
}

void MainMenu::ButtonYes() {
    Click();
    Application::Quit();
}

void MainMenu::ButtonNo() {
    Click();
    ShowMenu(true);
}

}  // namespace furrow
