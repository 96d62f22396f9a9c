/*
 * Waits for the driven vehicle to report the required machine, then for the checked fields to pass
 * the threshold, paying at both points before the level ends. The Objectives flags carry the
 * progress from frame to frame.
 */
#include "game/missions/L1_Script.h"

namespace furrow {

namespace {
constexpr int kCoins = 100;
constexpr int kEndScore = 500;
}  // namespace

void L1_Script::OnStart() {
    InitializeFieldsSoon();
    ObjectiveScene scene = Scene();
    // _machineType picks the highlighted tool here and is also the machine the first step waits
    // for.
    scene.EnableParticle(ToolIndex(_machineType)) && scene.ShowLine(0, 0);
}

void L1_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    const int step = scene.OpenStep(Objectives, kObjectiveCount);
    if (step == 0) {
        const std::optional<MachineType> hitched = scene.DrivenMachine();
        if (!hitched) {
            return;
        }
        Objectives[0] = *hitched == _machineType;
        if (Objectives[0]) {
            _score = kCoins;
            scene.Pay(_score) && ShowFieldLines(scene, 1);
        }
    } else if (step == 1) {
        // Repeated in each frame of this step, ahead of the field test, so with corn checked the
        // step cannot finish while Activate returns false.
        if (checkCorn && !scene.Activate(0)) {
            return;
        }
        const std::optional<bool> met = FieldsMet(scene, kFieldThreshold);
        if (!met) {
            return;
        }
        Objectives[1] = *met;
        if (*met && !levelComplete) {
            _score = kCoins;
            if (!scene.Pay(_score)) {
                return;
            }
            EndOnce(scene, kEndScore);
        }
    }
}

}  // namespace furrow
