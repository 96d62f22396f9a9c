/*
 * Runs the level as a sequence of polled steps: hitch the trolley, reach zone 1, then reach zone
 * 2. Each running frame handles just the step OpenStep returns and stores the outcome in that
 * step's Objectives flag. Scene calls joined with && run in order and stop at the first that
 * returns false.
 */
#include "game/missions/L10_Script.h"

#include "engine/core/Log.h"

namespace furrow {

namespace {
constexpr int kCoins = 100;
constexpr int kEndScore = 200;
constexpr int kTractor = 0;
}  // namespace

void L10_Script::OnStart() {
    ObjectiveScene scene = Scene();
    // The parked trolley is the last but one of the level manager's tools.
    const std::optional<int> tools = scene.ToolCount();
    // Counted back from the end, so a tool appended to the list moves the highlight: six tools
    // give index 4, seven give 5.
    if (tools) {
        scene.EnableParticle(*tools - 2) && scene.ShowLine(0, 0);
    }
}

void L10_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    switch (scene.OpenStep(Objectives, kObjectiveCount)) {
        case 0: {
            const std::optional<MachineType> hitched = scene.MachineOf(kTractor);
            if (!hitched) {
                return;
            }
            Objectives[0] = *hitched == MachineType::Trolly;
            if (Objectives[0]) {
                _score = kCoins;
                scene.Pay(_score) && scene.ShowLine(1, 0) && scene.Activate(1);
            }
            break;
        }
        case 1: {
            const std::optional<bool> reached = scene.ZoneDone(1);
            if (!reached) {
                return;
            }
            Objectives[1] = *reached;
            if (*reached) {
                _score = kCoins;
                // Object 3 is activated together with zone 2, but the last step polls zone 2
                // alone.
                scene.Pay(_score) && scene.ShowLine(2, 0) && scene.Activate(2) && scene.Activate(3);
            }
            break;
        }
        case 2: {
            const std::optional<bool> reached = scene.ZoneDone(2);
            if (!reached) {
                return;
            }
            Objectives[2] = *reached;
            if (*reached && !levelComplete) {
                if (!scene.ClearLine(0)) {
                    return;
                }
                Log::Info(ObjectiveScene::kLevelCompleteLine);
                _score = kCoins;
                // levelComplete is set only after both calls return true; from then on it keeps
                // this block from paying or ending the level again.
                if (scene.Pay(_score) && scene.EndLevel(kEndScore)) {
                    levelComplete = true;
                }
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace furrow
