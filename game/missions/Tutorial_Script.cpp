/*
 * Polls two goals that share the Objectives flags: slots 0 to 3 belong to a chain taken one step
 * at a time, slot 4 to the field task. Each frame StepChain tests the open step, stores the answer
 * and, once it is met, pays and moves the guidance on. Only if that reports no failure does
 * OnUpdate look at the fields, whose completion pays and ends the level whatever step the chain is
 * on.
 */
#include "game/missions/Tutorial_Script.h"

#include "engine/core/Log.h"
#include "game/keys/AnimatorParameters.h"

namespace furrow {

namespace {
constexpr int kSteps = 4;
constexpr int kFieldFlag = 4;
constexpr int kStepCoins = 100;
constexpr int kEndScore = 500;
constexpr int kVehicle = 1;
}  // namespace

void Tutorial_Script::OnStart() {
    InitializeFieldsSoon();
    ObjectiveScene scene = Scene();
    // The && is control flow: the opening line is shown only if the guide could be switched on.
    scene.Guide(1, true) && scene.ShowLine(0, 0);
}

void Tutorial_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    if (!StepChain(scene)) {
        return;
    }

    // The field task runs beside the chain from the first running frame.
    const std::optional<bool> fieldsDone = scene.Flag(Objectives, kFieldFlag, "Objectives");
    if (!fieldsDone || *fieldsDone) {
        return;
    }
    const std::optional<bool> met = FieldsMet(scene, kFieldThreshold);
    if (!met) {
        return;
    }
    Objectives[kFieldFlag] = *met;
    if (*met && !levelComplete) {
        Log::Info(ObjectiveScene::kLevelCompleteLine);
        _score = kStepCoins;
        if (scene.Pay(_score) && scene.EndLevel(kEndScore)) {
            levelComplete = true;
        }
    }
}

bool Tutorial_Script::StepChain(ObjectiveScene& scene) {
    const int step = scene.OpenStep(Objectives, kSteps);
    std::optional<bool> met;
    switch (step) {
        case 0:
            met = scene.AnimatorBool(0, AnimatorParameters::open);
            break;
        case 1:
            met = scene.Driving(kVehicle);
            break;
        case 2:
            met = scene.MachineStarted(kVehicle);
            break;
        case 3:
            met = scene.ZoneDone(4);
            break;
        default:
            // A result of 4 means no step is left to poll, and true lets the field task go on; any
            // other value outside 0 to 3 stops the frame.
            return step == kSteps;
    }
    // An empty answer stops the frame, while a plain false below means "not yet" and still returns
    // true, so the fields are checked.
    if (!met) {
        return false;
    }
    Objectives[static_cast<size_t>(step)] = *met;
    if (!*met) {
        return true;
    }
    _score = kStepCoins;
    switch (step) {
        case 0:
            // The calls run left to right and the first false skips the rest.
            return scene.ShowLine(1, 0) && scene.Pay(_score) && scene.Guide(1, false) &&
                   scene.Guide(2, true);
        case 1:
            return scene.ShowLine(2, 0) && scene.Pay(_score) && scene.Guide(2, false) &&
                   scene.Guide(3, true);
        case 2:
            return scene.ShowLine(3, 0) && scene.Pay(_score) && scene.Guide(3, false) &&
                   scene.Activate(4);
        default:
            return scene.ShowLine(4, 0) && scene.Pay(_score);
    }
}

}  // namespace furrow
