#include "game/controls/PlayerControls.h"

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/ui/UiNavigator.h"
#include "game/controls/PlayerSettings.h"
#include "game/controls/SettingsPanel.h"
#include "game/farming/tigger_objects.h"
#include "game/hud/PauseMenu.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void PlayerControls::OnStart() {
    PlayerSettings::Load().ApplyToGame();
}

SettingsPanel* PlayerControls::OpenSettings() const {
    // Only an open (active) panel is found.
    const std::vector<SettingsPanel*> open = FindObjectsOfType<SettingsPanel>();
    return open.empty() ? nullptr : open.front();
}

void PlayerControls::OnUpdate() {
    // While the game is held (a panel up, the level over) only the panel's controls act,
    // and the keys and the pad move through them.
    const bool held = Time::timeScale <= 0;
    if (UiNavigator* keys = panelKeys.Get()) {
        // A remap waiting for its key takes that key alone: Enter or E must not press the
        // focused control as well.
        const SettingsPanel* settings = held ? OpenSettings() : nullptr;
        const bool navigate = held && !(settings && settings->remapping());
        if (keys->enabled() != navigate) {
            keys->SetEnabled(navigate);
        }
    }
    if (!held && Input::GetButtonDown(ActionNames::Start)) {
        StartMachine();
    }
    if (!held && Input::GetButtonDown(ActionNames::ChangeVehicle)) {
        ChangeVehicle();
    }
    if (Input::GetButtonDown(ActionNames::Pause)) {
        TogglePause();
    }
}

void PlayerControls::TogglePause() {
    // "Pause" on the quit question is its safe answer.
    for (QuitConfirm* question : FindObjectsOfType<QuitConfirm>()) {
        if (question->asking()) {
            question->Stay();
            return;
        }
    }
    if (SettingsPanel* settings = OpenSettings()) {
        // A remap takes the key or button itself; otherwise back to the pause panel.
        if (!settings->remapping()) {
            settings->object().transform().root().object().SetActive(false);
        }
        return;
    }
    if (Level_Changer* changer = Level_Changer::instance()) {
        changer->OnPauseClick();
        return;
    }
    if (PauseMenu* menu = pauseMenu.Get()) {
        menu->Toggle();
    }
}

void PlayerControls::StartMachine() {
    Level_Manager* manager = level.Get();
    if (!manager) {
        return;
    }
    manager->ActivateMachine();
    const int driven = Level_Manager::vehicle;
    if (driven >= 0 && driven < static_cast<int>(manager->playerVehicles.size())) {
        SceneObject* vehicle = manager->playerVehicles[static_cast<size_t>(driven)].Get();
        if (auto* prompts = vehicle ? vehicle->GetComponent<tigger_objects>() : nullptr) {
            prompts->strtMachine();
        }
    }
}

void PlayerControls::ChangeVehicle() {
    Level_Manager* manager = level.Get();
    const int count = manager ? static_cast<int>(manager->playerVehicles.size()) : 0;
    if (count == 0) {
        return;
    }
    // Level_Manager's own next-vehicle form hides the others and leaves the controls where
    // they were; the player needs the controls and the camera to move instead.
    const int next = (Level_Manager::vehicle + 1) % count;
    manager->CycleVehicles(next);
    if (vHUDController* h = hud.Get()) {
        h->VehicleSelection_Pressed(next);
    }
}

}  // namespace furrow
