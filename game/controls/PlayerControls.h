#pragma once
// PlayerControls: what the player's "Start", "ChangeVehicle" and "Pause" buttons do in a farm
// scene. Keys and the on-screen controls feed these names; this component turns a press into
// the level's operations, so every device takes the same road.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {
class Level_Manager;
class UiNavigator;
class vHUDController;
}  // namespace furrow

namespace furrow {

class PauseMenu;
class SettingsPanel;

class PlayerControls : public Component {
public:
    Ref<Level_Manager> level;
    // The overlay of a scene without a level frame.
    Ref<PauseMenu> pauseMenu;
    // Optional: the change-vehicle button's icon and highlights follow the driven vehicle.
    Ref<vHUDController> hud;
    // Keys and pad on the panels: on only while the game is held, so driving never moves a
    // focus or presses a button, and off while a remap waits for its key.
    Ref<UiNavigator> panelKeys;

    // Starts or stops the driven vehicle's machine, and tells its start prompt.
    void StartMachine();
    // Hands camera and control to the next vehicle; the other vehicles stay where they are.
    void ChangeVehicle();

    // The level's pause panel, or the pause overlay of a scene without a level frame (the
    // sandbox). With the settings open, "Pause" closes them first.
    void TogglePause();

    // The player's saved settings reach the scene's camera, vehicles and controls.
    void OnStart() override;
    void OnUpdate() override;

    FURROW_CALLS(PlayerControls, FURROW_CALL(StartMachine), FURROW_CALL(ChangeVehicle),
                 FURROW_CALL(TogglePause))

private:
    SettingsPanel* OpenSettings() const;
};

}  // namespace furrow
