#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/level/Level_Manager.h"

namespace furrow {

class Collider;

// Draws the eye to the connect and start-machine controls by switching their scale pulse,
// as the carrier enters and leaves places tagged "connect", "startMachine" and "offMachine".
class tigger_objects : public Component {
public:
    Ref<Level_Manager> checkLevel;
    Ref<SceneObject> connectButton;
    Ref<SceneObject> startMachineButton;

private:
    bool connects = false;
    // The machine was started: the start prompt is not needed.
    bool machineStarts = false;
    // The machine is started. On a carrier with FarmingMachinery it follows the machine
    // itself; on any other carrier, strtMachine pressed an odd number of times.
    bool checkMachine = false;

public:
    std::vector<Ref<SceneObject>> particles;

    // Bound to the start-machine control, after the press reached the machine.
    void strtMachine();
    void connecting();
    void checkAnimation();

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void FollowMachine(bool started);

    // The connect places the carrier stands in. A place that is hidden (a parked machine
    // hitched onto the tractor) sends no exit, so the pulse also stops once none is left.
    std::vector<Ref<Collider>> _connectPlaces;
};

}  // namespace furrow
