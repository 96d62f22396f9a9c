/*
 * Shows the field lines at start, then in each running frame stores the field test in the single
 * objective flag and ends the level once it passes.
 */
#include "game/missions/Default_Script.h"

namespace furrow {

namespace {
constexpr int kEndScore = 200;
}  // namespace

void Default_Script::OnStart() {
    InitializeFieldsSoon();
    ObjectiveScene scene = Scene();
    ShowFieldLines(scene, 0);
}

void Default_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    if (scene.OpenStep(Objectives, kObjectiveCount) != 0) {
        return;
    }
    const std::optional<bool> met = FieldsMet(scene, kFieldThreshold);
    // No result differs from a failed test: the flag keeps its value.
    if (!met) {
        return;
    }
    Objectives[0] = *met;
    if (*met && !levelComplete) {
        EndOnce(scene, kEndScore);
    }
}

}  // namespace furrow
