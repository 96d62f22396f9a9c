#pragma once
// PlayerControls: what the player's "Start", "ChangeVehicle" and "Pause" buttons do in a farm
// scene. Keys and the on-screen controls feed these names; this component turns a press into
// the level's operations, so every device takes the same road.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {
class Level_Manager;
class vHUDController;
}  // namespace furrow

namespace furrow::content {

class PlayerControls : public Component {
public:
    Ref<Level_Manager> level;
    // Optional: the change-vehicle button's icon and highlights follow the driven vehicle.
    Ref<vHUDController> hud;

    // Starts or stops the driven vehicle's machine, and tells its start prompt.
    void StartMachine();
    // Hands camera and control to the next vehicle; the other vehicles stay where they are.
    void ChangeVehicle();

    // The level's pause panel; a scene without a level frame (the sandbox) freezes and
    // resumes the game instead.
    void TogglePause();

    void OnUpdate() override;

    FURROW_CALLS(PlayerControls, FURROW_CALL(StartMachine), FURROW_CALL(ChangeVehicle),
                 FURROW_CALL(TogglePause))

private:
    float _resumeScale = 1;
};

}  // namespace furrow::content
