/*
 * Runs a level in two steps: the driven vehicle must carry the required machine, then the chosen
 * fields must be worked. OnUpdate moves through the steps by the flags in Objectives, while
 * FieldObjective does the field setup, the HUD lines and the field test. The setup is scheduled
 * from OnStart with a short delay.
 */
#include "game/missions/L1_Script.h"

#include "engine/core/Log.h"
#include "game/missions/FieldObjective.h"

namespace furrow {

namespace {
constexpr int kSteps = 2;
constexpr int kCoins = 100;
constexpr int kEndScore = 500;
}  // namespace

ObjectiveScene L1_Script::Scene() {
    return {"L1_Script", parent, Activities, Objectives_Text, _reported};
}

void L1_Script::OnStart() {
    Invoke("InitializeFields", 0.5f);
    ObjectiveScene scene = Scene();
    scene.EnableParticle(ToolIndex(_machineType)) && scene.ShowLine(0, 0);
}

void L1_Script::InitializeFields() {
    ObjectiveScene scene = Scene();
    FieldObjective::SetUp(scene, _wheatField, _wheatCropStatus, _cornField, _cornCropStatus);
}

void L1_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    const int step = scene.OpenStep(Objectives, kSteps);
    if (step == 0) {
        const std::optional<MachineType> hitched = scene.DrivenMachine();
        if (!hitched) {
            return;
        }
        // DrivenMachine follows the vehicle selected at this moment, so switching vehicles can
        // meet the step. Once true, the flag is not tested again.
        Objectives[0] = *hitched == _machineType;
        if (Objectives[0]) {
            _score = kCoins;
            scene.Pay(_score) && FieldObjective::ShowLines(scene, checkWheat, checkCorn, 1);
        }
    } else if (step == 1) {
        // Repeated on each frame of this step. With checkCorn set, object 0 must exist or the
        // fields are not tested.
        if (checkCorn && !scene.Activate(0)) {
            return;
        }
        const std::optional<bool> met = FieldObjective::Met(
            scene, checkWheat, _wheatField, checkCorn, _cornField, FieldObjective::kThreshold);
        if (!met) {
            return;
        }
        Objectives[1] = *met;
        if (*met && !levelComplete) {
            _score = kCoins;
            if (!scene.Pay(_score)) {
                return;
            }
            Log::Info(ObjectiveScene::kLevelCompleteLine);
            if (scene.EndLevel(kEndScore)) {
                levelComplete = true;
            }
        }
    }
}

Routine L1_Script::Delayed_Objective(float time) {
    return ObjectiveScene::WaitThenMark(time, delayedRunning, delayedDone);
}

}  // namespace furrow
