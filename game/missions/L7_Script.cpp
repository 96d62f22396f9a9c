/*
 * Takes the player through four steps: work the fields, hitch the trolley, reach zone 5, then
 * reach zone 6. OnUpdate passes the first two to FieldsStep and TrolleyStep, which also switch the
 * guides according to the vehicle being driven. Every step pays through PayRising, so they share
 * one growing _score.
 */
#include "game/missions/L7_Script.h"

#include "engine/core/Log.h"

namespace furrow {

namespace {
constexpr int kCoinStep = 100;
constexpr int kEndScore = 200;
constexpr int kParkedTrolley = 5;
constexpr int kTractor = 3;
constexpr int kFieldVehicle = 2;
// The tractor has two indexes that cannot be swapped: 3 goes to MachineOf, 0 to Driving.
constexpr int kTractorVehicle = 0;
}  // namespace

void L7_Script::OnStart() {
    InitializeFieldsSoon();
    ObjectiveScene scene = Scene();
    if (!scene.Guide(1, true)) {
        return;
    }
    // count serves as both arguments of ShowLine. Starting from 0, wheat takes 0 and corn 1, while
    // corn alone takes 0.
    if (checkWheat) {
        if (!scene.ShowLine(count, count)) {
            return;
        }
        ++count;
    }
    if (checkCorn) {
        scene.ShowLine(count, count);
    }
}

// Pays the running total, not a flat step: from a _score of 0, the four steps pay 100, 200, 300
// and 400 coins, 1000 in all.
bool L7_Script::PayRising(ObjectiveScene& scene) {
    _score += kCoinStep;
    return scene.Pay(_score);
}

void L7_Script::FieldsStep(ObjectiveScene& scene) {
    const std::optional<bool> met = FieldsMet(scene, kFieldThreshold);
    if (!met) {
        return;
    }
    Objectives[0] = *met;
    if (checkCorn) {
        // Guide 2 is switched on in each frame and off again below while vehicle 2 is driven, so
        // it stays on only when the player is elsewhere.
        if (!scene.Guide(2, true)) {
            return;
        }
        const std::optional<bool> driving = scene.Driving(kFieldVehicle);
        if (!driving || !scene.SetFlag(actions, 0, *driving, "actions")) {
            return;
        }
    }
    // Without corn, this step does not write actions[0], so the value already stored there decides
    // whether the guides go off.
    const std::optional<bool> onField = scene.Flag(actions, 0, "actions");
    if (!onField || (*onField && !(scene.Guide(2, false) && scene.Guide(1, false)))) {
        return;
    }
    if (*met) {
        PayRising(scene) && scene.ShowLine(1, 0) && scene.EnableParticle(kParkedTrolley);
    }
}

void L7_Script::TrolleyStep(ObjectiveScene& scene) {
    const std::optional<MachineType> hitched = scene.MachineOf(kTractor);
    if (!hitched) {
        return;
    }
    Objectives[1] = *hitched == MachineType::Trolly;
    // Shown while the player drives another vehicle than the tractor.
    if (!(scene.Guide(1, true) && scene.Guide(4, true))) {
        return;
    }
    const std::optional<bool> driving = scene.Driving(kTractorVehicle);
    if (!driving || !scene.SetFlag(actions, 1, *driving, "actions")) {
        return;
    }
    // The order matters: both guides were just switched on, so this must come after that to leave
    // them off while the tractor is driven.
    if (*driving && !(scene.Guide(1, false) && scene.Guide(4, false))) {
        return;
    }
    if (Objectives[1]) {
        PayRising(scene) && scene.ShowLine(2, 0) && scene.Activate(5);
    }
}

void L7_Script::OnUpdate() {
    if (!ObjectiveScene::Running()) {
        return;
    }
    ObjectiveScene scene = Scene();
    switch (scene.OpenStep(Objectives, kObjectiveCount)) {
        case 0:
            FieldsStep(scene);
            break;
        case 1:
            TrolleyStep(scene);
            break;
        case 2: {
            const std::optional<bool> reached = scene.ZoneDone(5);
            if (!reached) {
                return;
            }
            Objectives[2] = *reached;
            if (*reached) {
                // Object 7 is activated along with zone 6, but the last step polls zone 6 alone.
                PayRising(scene) && scene.ShowLine(3, 0) && scene.Activate(6) && scene.Activate(7);
            }
            break;
        }
        case 3: {
            const std::optional<bool> reached = scene.ZoneDone(6);
            if (!reached) {
                return;
            }
            Objectives[3] = *reached;
            if (*reached && !levelComplete) {
                Log::Info(ObjectiveScene::kLevelCompleteLine);
                if (PayRising(scene) && scene.EndLevel(kEndScore)) {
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
