/*
 * Shows the objective lines at start, prepares the fields half a second later, then tests their
 * progress on each running frame while the first objective is the open step. Meeting the threshold
 * ends the level with a fixed score.
 */
#include "game/missions/Default_Script.h"

#include "engine/core/Log.h"
#include "game/missions/FieldObjective.h"

namespace furrow {

namespace {
constexpr int kEndScore = 200;
}  // namespace

ObjectiveScene Default_Script::Scene() {
    return {"Default_Script", parent, Activities, Objectives_Text, _reported};
}

void Default_Script::OnStart() {
    Invoke("InitializeFields", 0.5f);
    ObjectiveScene scene = Scene();
    FieldObjective::ShowLines(scene, checkWheat, checkCorn, 0);
}

void Default_Script::InitializeFields() {
    ObjectiveScene scene = Scene();
    FieldObjective::SetUp(scene, _wheatField, _wheatCropStatus, _cornField, _cornCropStatus);
}

void Default_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    if (scene.OpenStep(Objectives, 1) != 0) {
        return;
    }
    const std::optional<bool> met = FieldObjective::Met(scene, checkWheat, _wheatField, checkCorn,
                                                        _cornField, FieldObjective::kThreshold);
    // No answer means a checked field is missing, so the objective keeps its last value.
    if (!met) {
        return;
    }
    Objectives[0] = *met;
    if (*met && !levelComplete) {
        Log::Info(ObjectiveScene::kLevelCompleteLine);
        // The flag follows a successful EndLevel, not the attempt, and blocks any second call once
        // set.
        if (scene.EndLevel(kEndScore)) {
            levelComplete = true;
        }
    }
}

Routine Default_Script::Delayed_Objective(float time) {
    return ObjectiveScene::WaitThenMark(time, delayedRunning, delayedDone);
}

}  // namespace furrow
