/*
 * Waits for the tractor to report the trolley, then for the zone to be reached, and finishes
 * either by activating NextCheck or by ending the level itself. The zone is activated only after
 * the hitch.
 */
#include "game/missions/L2_Script.h"

#include "engine/core/Log.h"

namespace furrow {

namespace {
constexpr int kEndScore = 200;
constexpr int kTractor = 0;
constexpr int kZone = 1;
}  // namespace

void L2_Script::OnStart() {
    ObjectiveScene scene = Scene();
    scene.ShowLine(0, 0);
}

void L2_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    const int step = scene.OpenStep(Objectives, kObjectiveCount);
    if (step == 0) {
        const std::optional<MachineType> hitched = scene.MachineOf(kTractor);
        if (!hitched) {
            return;
        }
        Objectives[0] = *hitched == MachineType::Trolly;
        if (Objectives[0]) {
            scene.Activate(kZone);
        }
    } else if (step == 1) {
        const std::optional<bool> reached = scene.ZoneDone(kZone);
        if (!reached) {
            return;
        }
        Objectives[1] = *reached;
        if (!*reached || levelComplete) {
            return;
        }
        // An unset NextCheck is a valid set-up and ends the level here. One that was set but no
        // longer resolves is reported as missing instead, and the level does not end.
        if (!NextCheck.IsEmpty()) {
            // The object shown takes the level on from here; this script is finished.
            SceneObject* next = NextCheck.Get();
            if (!next) {
                scene.Missing("NextCheck was destroyed");
                return;
            }
            next->SetActive(true);
        } else {
            Log::Info(ObjectiveScene::kLevelCompleteLine);
            if (!scene.EndLevel(kEndScore)) {
                return;
            }
        }
        // Reached by both the handover and the level end; the early returns above leave it false.
        levelComplete = true;
    }
}

}  // namespace furrow
