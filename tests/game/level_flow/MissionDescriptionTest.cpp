// The display of the current level's objective line and reward.

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "tests/game/level_flow/LevelFlowScene.h"

namespace furrow::test {
namespace {

using MissionDisplay = LevelFlowScene;

TEST_F(MissionDisplay, ShowsTheRowOfTheCurrentLevelAndFollowsItsChanges) {
    SceneObject& panel = CreateObject("LevelInfo");
    auto& d = panel.AddComponent<MissionDescription>();
    d.ObjectiveTextFields = &CreateObject("Line").AddComponent<Text>();
    d.reward = &CreateObject("Reward").AddComponent<Text>();

    Level_Manager::levels = 5;
    engine.Step(kFrame);
    EXPECT_EQ(d.ObjectiveTextFields->text, "Harvest the wheat field with the wheat harvester");
    EXPECT_EQ(d.reward->text, "1600") << "what the level pays in all, not only its reward";

    Level_Manager::levels = 0;
    engine.Step(kFrame);
    EXPECT_EQ(d.ObjectiveTextFields->text, "Clear the wheat field with the land clearer");
    EXPECT_EQ(d.reward->text, "0900");

    // An index outside the tables leaves the last row up instead of reading past them.
    Level_Manager::levels = 10;
    engine.Step(kFrame);
    EXPECT_EQ(d.reward->text, "0900");
}

}  // namespace
}  // namespace furrow::test
