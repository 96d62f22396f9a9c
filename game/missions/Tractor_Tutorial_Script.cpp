/*
 * Checks the driven vehicle's machine type against the required one, then the fields, and ends the
 * level when they are met. OpenStep picks the step, so the fields are not tested before the
 * machine has matched.
 */
#include "game/missions/Tractor_Tutorial_Script.h"

namespace furrow {

namespace {
constexpr int kEndScore = 200;
constexpr const char* kFirstLine = "Go And Attached the Required Machinery Part";
}  // namespace

void Tractor_Tutorial_Script::OnStart() {
    InitializeFieldsSoon();
    ObjectiveScene scene = Scene();
    scene.ShowText(kFirstLine, 0);
}

void Tractor_Tutorial_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    const int step = scene.OpenStep(Objectives, kObjectiveCount);
    // Results of -1 (flags missing) and 2 (both met) match neither branch, so the frame does
    // nothing.
    if (step == 0) {
        const std::optional<MachineType> hitched = scene.DrivenMachine();
        if (!hitched) {
            return;
        }
        Objectives[0] = *hitched == _machineType;
        if (Objectives[0]) {
            // Runs once, since the flag just set moves the next frame on to step 1.
            ShowFieldLines(scene, 0);
        }
    } else if (step == 1) {
        const std::optional<bool> met = FieldsMet(scene, kFieldThreshold);
        if (!met) {
            return;
        }
        Objectives[1] = *met;
        if (*met && !levelComplete) {
            EndOnce(scene, kEndScore);
        }
    }
}

}  // namespace furrow
