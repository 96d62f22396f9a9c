/*
 * Teaches one machine and one field task: hitch the required machine to the driven vehicle, then
 * work the chosen fields to end the level. Objectives selects the step, FieldObjective handles the
 * fields, and no coins are paid by this script.
 */
#include "game/missions/Tractor_Tutorial_Script.h"

#include "engine/core/Log.h"
#include "game/missions/FieldObjective.h"

namespace furrow {

namespace {
constexpr int kSteps = 2;
constexpr int kEndScore = 200;
constexpr const char* kFirstLine = "Go And Attached the Required Machinery Part";
}  // namespace

ObjectiveScene Tractor_Tutorial_Script::Scene() {
    return {"Tractor_Tutorial_Script", parent, Activities, Objectives_Text, _reported};
}

void Tractor_Tutorial_Script::OnStart() {
    Invoke("InitializeFields", 0.5f);
    ObjectiveScene scene = Scene();
    // This text is a constant, so it shows even when Objectives_Text is empty.
    scene.ShowText(kFirstLine, 0);
}

void Tractor_Tutorial_Script::InitializeFields() {
    ObjectiveScene scene = Scene();
    FieldObjective::SetUp(scene, _wheatField, _wheatCropStatus, _cornField, _cornCropStatus);
}

void Tractor_Tutorial_Script::OnUpdate() {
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
        Objectives[0] = *hitched == _machineType;
        if (Objectives[0]) {
            // The flag is already set, so these lines are requested once, on the frame the machine
            // matches.
            FieldObjective::ShowLines(scene, checkWheat, checkCorn, 0);
        }
    } else if (step == 1) {
        // Met gets kEveryTile here, where the other field levels pass kThreshold.
        const std::optional<bool> met = FieldObjective::Met(
            scene, checkWheat, _wheatField, checkCorn, _cornField, FieldObjective::kEveryTile);
        if (!met) {
            return;
        }
        Objectives[1] = *met;
        if (*met && !levelComplete) {
            Log::Info(ObjectiveScene::kLevelCompleteLine);
            if (scene.EndLevel(kEndScore)) {
                // Stays false if EndLevel finds no level manager.
                levelComplete = true;
            }
        }
    }
}

Routine Tractor_Tutorial_Script::Delayed_Objective(float time) {
    return ObjectiveScene::WaitThenMark(time, delayedRunning, delayedDone);
}

}  // namespace furrow
