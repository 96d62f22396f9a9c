// The objective scripts in a real level: field set-up and the shared field task, each
// member's sequence with its coins, lines and guidance, the single level end through the
// level manager and changer, one step per frame, the hold at time scale 0, and scene
// errors that must neither crash nor flood the log.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/level/Level_Changer.h"
#include "game/missions/Default_Script.h"
#include "game/missions/L10_Script.h"
#include "game/missions/L1_Script.h"
#include "game/missions/L2_Script.h"
#include "game/missions/L7_Script.h"
#include "game/missions/Tractor_Tutorial_Script.h"
#include "game/missions/Tutorial_Script.h"
#include "tests/game/missions/MissionScene.h"

namespace furrow::test {
namespace {

// Built into the script: the test fills Objectives_Text with other lines, and this one still has
// to appear first, letter for letter.
constexpr const char* kFirstTractorLine = "Go And Attached the Required Machinery Part";

// A test that plays several levels in a loop keeps one fixture, so coins and log lines carry over
// from pass to pass. Loops that check totals or level ends therefore reset "money" and the log
// before Open.
class ObjectiveScripts : public MissionScene {
protected:
    // Wires both fields into a member with the field task.
    template <class Script>
    void GiveFields(Script& s, bool withWheat, bool withCorn) {
        // Both fields are wired whatever the flags say, so a test can tell a field that is set up
        // from one that counts for the task. The two target statuses differ from each other and
        // from Plained, which exposes a missed or swapped set-up.
        s.checkWheat = withWheat;
        s.checkCorn = withCorn;
        s._wheatField = &Wheat();
        s._cornField = &Corn();
        s._wheatCropStatus = CropStatus::Plowed;
        s._cornCropStatus = CropStatus::Riped;
    }
    // Ends are paid two seconds after they are asked for; the result panel shows them.
    void ExpectCompletedWith(int endScore, int coinsDuringPlay) {
        // A tenth of a second more than the two-second wait. The total is then what was earned in
        // play plus the end score and the level's reward: 200 in play, a score of 500 and a reward
        // of 50 would give 750. This holds only if the balance was 0 at the start. Counting the
        // ends after the wait also catches a script that asks again while its task stays met.
        Run(2.1f);
        EXPECT_TRUE(CompletePanelShown());
        EXPECT_EQ(Coins(), coinsDuringPlay + std::stoi(WonText(endScore)));
        EXPECT_EQ(std::stoi(ScoreText().text), Coins()) << "the HUD's counter is the balance";
        EXPECT_EQ(LevelEndsStarted(), 1);
    }
    // Waits as long as a real end takes to reach the panel, so an end asked for by mistake would
    // show up here too.
    void ExpectStillRunning() {
        Run(2.1f);
        EXPECT_EQ(LevelEndsStarted(), 0);
        EXPECT_FALSE(CompletePanelShown());
    }
    // Banner lines land a second after they are set.
    void WaitForLines() { Run(1.1f); }
};

// --- Field set-up and the field task -------------------------------------------------------

TEST_F(ObjectiveScripts, FieldsAreSetUpHalfASecondIntoRunningTimeAndNeverBehindThePanel) {
    // The script types differ, so each row hides its AddScript call in a function. It runs inside
    // the loop, after Open, because the fields it wires do not exist before that.
    struct Case {
        const char* member;
        std::function<void()> add;
        bool setsUp;
    };
    const std::vector<Case> cases = {
        {"Default_Script",
         [&] {
             AddScript<Default_Script>([&](auto& s) {
                 s.Objectives_Text = {"Work the wheat"};
                 GiveFields(s, true, false);
             });
         },
         true},
        {"Tutorial_Script",
         [&] { AddScript<Tutorial_Script>([&](auto& s) { GiveFields(s, true, false); }); }, true},
        {"Tractor_Tutorial_Script",
         [&] { AddScript<Tractor_Tutorial_Script>([&](auto& s) { GiveFields(s, true, false); }); },
         true},
        {"L1_Script", [&] { AddScript<L1_Script>([&](auto& s) { GiveFields(s, true, false); }); },
         true},
        {"L7_Script", [&] { AddScript<L7_Script>([&](auto& s) { GiveFields(s, true, false); }); },
         true},
        {"L10_Script (declares the fields, uses none)",
         [&] { AddScript<L10_Script>([&](auto& s) { GiveFields(s, true, false); }); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Open();
        c.add();
        // Five seconds at time scale 0 is ten times the set-up delay, so a delay counted in real
        // time would be caught.
        Run(5);
        EXPECT_EQ(Wheat().cropStatus, CropStatus::Plained) << "held behind the objective panel";
        EXPECT_EQ(Corn().cropStatus, CropStatus::Plained);

        Confirm();
        // This wait and the next enclose the half second: still untouched at about 0.4, set up by
        // about 0.6.
        Run(0.4f);
        EXPECT_EQ(Wheat().cropStatus, CropStatus::Plained);
        Run(0.2f);
        // Both fields, although only the wheat counts for the task.
        EXPECT_EQ(Wheat().cropStatus, c.setsUp ? CropStatus::Plowed : CropStatus::Plained);
        EXPECT_EQ(Corn().cropStatus, c.setsUp ? CropStatus::Riped : CropStatus::Plained);
        // The status alone would also pass if the tiles had not been redrawn, so the look of the
        // first one is compared as well.
        EXPECT_EQ(TileLook(Wheat(), 0), c.setsUp ? "PlowedLook" : "ClearedLook");
    }
}

// The wheat reference is left out and no check flag is set, so the gap is passed over without an
// error. A missing field that is checked does get reported, as the "no _cornField" row further
// down shows.
TEST_F(ObjectiveScripts, AFieldTheSceneLeavesEmptyIsSkippedAtSetUp) {
    Open();
    AddScript<Default_Script>([&](auto& s) {
        s.Objectives = {false};
        s._cornField = &Corn();
        s._cornCropStatus = CropStatus::SowedSeeds;
    });
    Confirm();
    Run(1);
    EXPECT_EQ(Corn().cropStatus, CropStatus::SowedSeeds);
    EXPECT_EQ(Wheat().cropStatus, CropStatus::Plained);
    EXPECT_TRUE(MissionErrors().empty());
}

// With ten tiles progress moves in steps of 10 percent, so the limit of 71.2 falls between 7 tiles
// (70) and 8 tiles (80).
TEST_F(ObjectiveScripts, FieldTaskNeedsEveryCheckedFieldAtSeventyOnePointTwoPercent) {
    struct Case {
        const char* what;
        bool checkWheat;
        bool checkCorn;
        int wheatTiles;
        int cornTiles;
        bool ends;
    };
    // In the rows with one checked field that end badly, the unchecked field is finished
    // completely, which shows that it cannot stand in for the checked one. In the rows that end
    // the level, the unchecked field has no tile worked, so it cannot hold the end back either.
    const Case cases[] = {
        {"wheat 7 of 10 is 70", true, false, 7, 10, false},
        {"wheat 8 of 10", true, false, 8, 0, true},
        {"corn alone decides", false, true, 0, 8, true},
        {"corn 7 of 10", false, true, 10, 7, false},
        {"both: corn short", true, true, 10, 7, false},
        {"both: wheat short", true, true, 7, 10, false},
        {"both at 8 of 10", true, true, 8, 8, true},
        {"neither checked", false, false, 10, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pass that ends its level leaves coins in the balance and an end line in the log; both
        // would spoil the exact totals of the next pass.
        Prefs::SetInt("money", 0);
        log.Clear();
        Open();
        AddScript<Default_Script>([&](Default_Script& s) {
            s.Objectives = {false};
            s.Objectives_Text = {"Work the wheat", "Work the corn"};
            GiveFields(s, c.checkWheat, c.checkCorn);
        });
        Confirm();
        // Lets the half-second set-up finish, so the tiles are worked from the status it gives the
        // field.
        Run(1);
        Work(Wheat(), c.wheatTiles);
        Work(Corn(), c.cornTiles);
        // One frame must be enough: the end is asked for in the same frame that finds the share
        // reached.
        Frame();
        EXPECT_EQ(LevelEndsStarted(), c.ends ? 1 : 0);
        if (c.ends) {
            // This script pays nothing along the way, so the total is just the end score of 200
            // and the reward.
            ExpectCompletedWith(200, 0);
        } else {
            ExpectStillRunning();
        }
        EXPECT_TRUE(MissionErrors().empty());
    }
}

TEST_F(ObjectiveScripts, DefaultScriptPutsTheCornLineInTheNextTextAndSlot) {
    struct Case {
        bool wheat;
        bool corn;
        const char* slot0;
        const char* slot1;
    };
    // Lines go by position, not by crop: the first checked field takes text 0 and slot 0. With
    // corn alone that is "Work the wheat", so a scene must list texts for its checked fields only,
    // in order.
    for (const Case& c :
         {Case{true, true, "Work the wheat", "Work the corn"},
          Case{true, false, "Work the wheat", ""}, Case{false, true, "Work the wheat", ""}}) {
        SCOPED_TRACE(std::string(c.wheat ? "wheat " : "") + (c.corn ? "corn" : ""));
        Open();
        AddScript<Default_Script>([&](Default_Script& s) {
            s.Objectives = {false};
            s.Objectives_Text = {"Work the wheat", "Work the corn"};
            GiveFields(s, c.wheat, c.corn);
        });
        Confirm();
        WaitForLines();
        EXPECT_EQ(BannerText(0), c.slot0);
        EXPECT_EQ(BannerText(1), c.slot1);
    }
}

// --- The members' sequences ----------------------------------------------------------------

TEST_F(ObjectiveScripts, TractorTutorialWaitsForTheRightMachineThenForEveryTile) {
    Open();
    // Two objectives, the hitch and then the fields. The texts belong to the second step, as the
    // first brings its own line.
    auto& script = AddScript<Tractor_Tutorial_Script>([&](Tractor_Tutorial_Script& s) {
        s.Objectives = {false, false};
        s.Objectives_Text = {"Sow the wheat", "Sow the corn"};
        s._machineType = MachineType::Seeding_Machine;
        GiveFields(s, true, true);
    });
    Confirm();
    WaitForLines();
    EXPECT_EQ(BannerText(0), kFirstTractorLine);

    // Nine of ten is 90 percent, well over the 71.2 that is enough for Default_Script. Doing it
    // before the hitch means the field step opens with that share already reached and must still
    // refuse to end.
    Work(Wheat(), 9);
    Work(Corn(), 9);
    Hitch(0, MachineType::Plowing_Machine);
    // Long enough for a wrongly set banner line to land, since lines take a second to appear.
    Run(2);
    EXPECT_FALSE(script.Objectives[0]) << "the plough is not the machine asked for";
    EXPECT_EQ(BannerText(0), kFirstTractorLine);

    Hitch(0, MachineType::Seeding_Machine);
    Frame();
    EXPECT_TRUE(script.Objectives[0]);
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Sow the wheat");
    EXPECT_EQ(BannerText(1), "Sow the corn");
    EXPECT_EQ(LevelEndsStarted(), 0) << "90 percent is not every tile";

    // The fields are finished one after the other, so an end that looked at the wheat alone would
    // be caught in between.
    Work(Wheat(), 1);
    Run(1);
    EXPECT_EQ(LevelEndsStarted(), 0) << "the corn field still has a tile";
    Work(Corn(), 1);
    Frame();
    EXPECT_EQ(LevelEndsStarted(), 1);
    // The end has been asked for but not paid: the end score arrives with the result two seconds
    // later.
    EXPECT_EQ(Coins(), 0);
    ExpectCompletedWith(200, 0);
    EXPECT_TRUE(MissionErrors().empty());
}

TEST_F(ObjectiveScripts, L1HighlightsTheMachinePaysForTheHitchAndForTheFields) {
    Open();
    auto& script = AddScript<L1_Script>([&](L1_Script& s) {
        s.Objectives = {false, false};
        s.Objectives_Text = {"Fetch the seeder", "Sow the wheat", "Sow the corn"};
        s._machineType = MachineType::Seeding_Machine;
        GiveFields(s, true, false);
    });
    // The highlight is expected before Confirm, so it belongs to the script's start and not to its
    // first running step.
    Frame();
    // The seeder has type value 6, which gives tool 4. Checking all six also catches a highlight
    // on a neighbour.
    for (int tool = 0; tool < kTools; ++tool) {
        EXPECT_EQ(Highlighted(tool), tool == 4) << "tool " << tool;
    }
    Confirm();
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Fetch the seeder");

    Hitch(0, MachineType::Plowing_Machine);
    Run(1);
    EXPECT_EQ(Coins(), 0);
    Hitch(0, MachineType::Seeding_Machine);
    Frame();
    // The hitch pays 100 in the frame that sees it; the plough before it paid nothing.
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(script.Objectives[0]);
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Sow the wheat");

    // Seven tiles are 70 percent and change nothing. The eighth makes 80, which pays the second
    // 100 and asks for the end in the same frame.
    Work(Wheat(), 7);
    Run(1);
    EXPECT_EQ(Coins(), 100);
    Work(Wheat(), 1);
    Frame();
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(LevelEndsStarted(), 1);
    // The end score is 500 here, against 200 for Default_Script, on top of the 200 already earned.
    ExpectCompletedWith(500, 200);
    EXPECT_TRUE(MissionErrors().empty());
}

TEST_F(ObjectiveScripts, L1CornLinesAndTheCornMarker) {
    struct Case {
        bool wheat;
        const char* slot0;
        const char* slot1;
    };
    // Text 0 is the fetch line, so the field lines start at text 1. With corn alone that text goes
    // to slot 0, and slot 1 stays empty.
    for (const Case& c :
         {Case{true, "Sow the wheat", "Sow the corn"}, Case{false, "Sow the wheat", ""}}) {
        SCOPED_TRACE(c.wheat ? "wheat and corn" : "corn only");
        Open();
        SceneObject& marker = CreateObject("CornMarker");
        marker.SetActive(false);
        AddScript<L1_Script>([&](L1_Script& s) {
            s.Objectives = {false, false};
            s.Objectives_Text = {"Fetch the seeder", "Sow the wheat", "Sow the corn"};
            s.Activities = {&marker};
            s._machineType = MachineType::Seeding_Machine;
            GiveFields(s, c.wheat, true);
        });
        Confirm();
        // The hitch is already met when the first frame runs, but that frame takes only the hitch
        // step. The field step, which shows the marker, comes with the second frame.
        Hitch(0, MachineType::Seeding_Machine);
        Frame();
        EXPECT_FALSE(marker.activeSelf()) << "the marker belongs to the field step";
        Frame();
        EXPECT_TRUE(marker.activeSelf());
        WaitForLines();
        EXPECT_EQ(BannerText(0), c.slot0);
        EXPECT_EQ(BannerText(1), c.slot1);
    }
}

TEST_F(ObjectiveScripts, TutorialWalksItsFourStepsWithGuidanceAndEndsOnTheFields) {
    Open();
    SceneObject& gate = AddGate();
    SceneObject& toGate = AddGuide("ToGate");
    SceneObject& toHarvester = AddGuide("ToHarvester");
    SceneObject& toStart = AddGuide("ToStart");
    DetectTriggerTag& zone = AddZone("Zone");
    auto& script = AddScript<Tutorial_Script>([&](Tutorial_Script& s) {
        // The script finds its helpers by position in Activities: the gate at 0, the guides for
        // the first three steps at 1 to 3 and the zone at 4. Changing the order would give a step
        // the wrong object.
        s.Objectives = {false, false, false, false, false};
        s.Activities = {&gate, &toGate, &toHarvester, &toStart, &zone.object()};
        s.Objectives_Text = {"Open the gate", "Take the harvester", "Start it", "Drive to the zone",
                             "Harvest the wheat"};
        GiveFields(s, true, false);
    });
    // The first guide plays behind the objective panel, before any step is tested.
    Frame();
    EXPECT_TRUE(Guided(toGate));
    Confirm();
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Open the gate");
    EXPECT_EQ(Coins(), 0);

    // Each of the first two steps pays 100, stops its own guide and starts the next one, so the
    // guides are checked in pairs.
    OpenGate(gate);
    Frame();
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(Guided(toGate));
    EXPECT_TRUE(Guided(toHarvester));
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Take the harvester");

    // Vehicle 1 is the wheat harvester. Driving it meets the second step but not the third, which
    // waits for ActivateMachine.
    Drive(1);
    Frame();
    EXPECT_EQ(Coins(), 200);
    EXPECT_FALSE(Guided(toHarvester));
    EXPECT_TRUE(Guided(toStart));

    Run(1);
    EXPECT_EQ(Coins(), 200) << "the harvester is not started yet";
    Manager().ActivateMachine();
    Frame();
    EXPECT_EQ(Coins(), 300);
    EXPECT_FALSE(Guided(toStart));
    // Zones are made inactive, so this one was switched on by the step just met.
    EXPECT_TRUE(zone.object().activeSelf());

    // Stands in for driving into the zone; the script notices in the next frame and pays the
    // fourth 100.
    zone.Check_Completed();
    Frame();
    EXPECT_EQ(Coins(), 400);
    EXPECT_TRUE(script.Objectives[3]);
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Harvest the wheat");
    EXPECT_EQ(LevelEndsStarted(), 0);

    // The field task adds the last 100 at 8 of 10 tiles. With the end score of 500 the level
    // brings 1000 plus its reward.
    Work(Wheat(), 8);
    Frame();
    EXPECT_EQ(Coins(), 500);
    ExpectCompletedWith(500, 500);
    EXPECT_TRUE(MissionErrors().empty());
}

// The field task is tested beside the chain, not after it: the gate stays closed, so the chain
// remains at its first step while the wheat ends the level.
TEST_F(ObjectiveScripts, TutorialFieldTaskCanEndTheLevelBeforeTheChainAndOnlyOnce) {
    Open();
    SceneObject& gate = AddGate();
    auto& script = AddScript<Tutorial_Script>([&](Tutorial_Script& s) {
        s.Objectives = {false, false, false, false, false};
        s.Activities = {&gate, &AddGuide("G1"), &AddGuide("G2"), &AddGuide("G3"),
                        &AddZone("Zone").object()};
        s.Objectives_Text = {"a", "b", "c", "d", "e"};
        GiveFields(s, true, false);
    });
    Confirm();
    Run(1);
    Work(Wheat(), 8);
    Frame();
    EXPECT_EQ(LevelEndsStarted(), 1);
    // Just the payment of the field task; no step of the chain has been met.
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(script.Objectives[0]);

    // The field task stays met through the wait before the result and after it.
    ExpectCompletedWith(500, 100);
    // Time runs again at normal speed with the task still met, so the script has three more
    // seconds in which a second end would show.
    Time::timeScale = 1;
    Run(3);
    EXPECT_EQ(LevelEndsStarted(), 1);
    EXPECT_EQ(log.Count("Level Ended"), 1);
}

TEST_F(ObjectiveScripts, L7PaysRisingRewardsAndMovesTheGuidanceWithTheDrivenVehicle) {
    Open();
    SceneObject& guide1 = AddGuide("ToHarvester");
    SceneObject& guide2 = AddGuide("ToCornHarvester");
    SceneObject& guide4 = AddGuide("ToTractor");
    DetectTriggerTag& zoneA = AddZone("Market");
    DetectTriggerTag& zoneB = AddZone("Farm");
    SceneObject& unloader = CreateObject("Unloader");
    unloader.SetActive(false);
    // Positions in Activities decide the roles: guides at 1, 2 and 4, the tractor at 3, the two
    // zones at 5 and 6 and the unloader at 7. Entry 0 is a filler that keeps the others in place.
    // The steps pay 100, 200, 300 and 400, so the balance reads 100, 300, 600 and 1000.
    AddScript<L7_Script>([&](L7_Script& s) {
        s.Objectives = {false, false, false, false};
        s.Activities = {&CreateObject("Unused"), &guide1,         &guide2,  &Vehicle(0), &guide4,
                        &zoneA.object(),         &zoneB.object(), &unloader};
        s.Objectives_Text = {"Work the wheat", "Work the corn", "Fetch the trolley", "To market",
                             "To the farm"};
        GiveFields(s, true, true);
    });
    Frame();
    EXPECT_TRUE(Guided(guide1));
    Confirm();
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Work the wheat");
    EXPECT_EQ(BannerText(1), "Work the corn");

    // Step 1: the corn harvester's guide plays until the player drives it.
    EXPECT_TRUE(Guided(guide2));
    Drive(2);
    Frame();
    EXPECT_FALSE(Guided(guide2));
    EXPECT_FALSE(Guided(guide1));
    // Going back to the tractor tells the two guides apart: the corn guide follows the driven
    // vehicle and returns, the first one stays off for the rest of this step.
    Drive(0);
    Frame();
    EXPECT_TRUE(Guided(guide2));
    EXPECT_FALSE(Guided(guide1)) << "switched off for good";

    // Both fields are checked, so both need their eighth tile before the step pays 100 and lights
    // the trolley, tool 5.
    Work(Wheat(), 8);
    Work(Corn(), 8);
    Frame();
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Highlighted(5));
    WaitForLines();
    // From here the line goes by step number: step 2 shows text 1 and step 3 shows text 2, even
    // though the two field lines already used texts 0 and 1.
    EXPECT_EQ(BannerText(0), "Work the corn");

    // Step 2: the guides to the tractor play only while another vehicle is driven.
    EXPECT_FALSE(Guided(guide1));
    EXPECT_FALSE(Guided(guide4));
    // The tractor was being driven when the step began, so both guides were off. The first guide
    // serves a second time here, now together with the one at index 4.
    Drive(1);
    Frame();
    EXPECT_TRUE(Guided(guide1));
    EXPECT_TRUE(Guided(guide4));
    Drive(0);
    Frame();
    EXPECT_FALSE(Guided(guide4));

    Hitch(0, MachineType::Trolly);
    Frame();
    EXPECT_EQ(Coins(), 300);
    EXPECT_TRUE(zoneA.object().activeSelf());
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Fetch the trolley");

    // Completing the first zone opens the second one and the unloader together, and pays 300.
    zoneA.Check_Completed();
    Frame();
    EXPECT_EQ(Coins(), 600);
    EXPECT_TRUE(zoneB.object().activeSelf());
    EXPECT_TRUE(unloader.activeSelf());

    zoneB.Check_Completed();
    Frame();
    EXPECT_EQ(Coins(), 1000);
    // The end score falls back to 200, so the level brings 1200 plus its reward.
    ExpectCompletedWith(200, 1000);
    EXPECT_TRUE(MissionErrors().empty());
}

TEST_F(ObjectiveScripts, L10ClearsTheBannerBeforeTheEnd) {
    Open();
    AddTool("Pen");  // seven tools: the trolley (index 5) is the last but one
    DetectTriggerTag& zone1 = AddZone("Market");
    DetectTriggerTag& zone2 = AddZone("Farm");
    SceneObject& gate = CreateObject("FarmGate");
    gate.SetActive(false);
    AddScript<L10_Script>([&](L10_Script& s) {
        s.Objectives = {false, false, false};
        s.Activities = {&Vehicle(0), &zone1.object(), &zone2.object(), &gate};
        s.Objectives_Text = {"Fetch the trolley", "To market", "To the farm"};
    });
    Frame();
    // With six entries the last but one would be index 4; with the added tool it is 5. Checking
    // both pins down which one is lit.
    EXPECT_TRUE(Highlighted(5));
    EXPECT_FALSE(Highlighted(4));
    Confirm();
    WaitForLines();
    EXPECT_EQ(BannerText(0), "Fetch the trolley");

    Hitch(0, MachineType::Trolly);
    Frame();
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(zone1.object().activeSelf());

    // Opens the second zone and the gate in the same frame. The line that follows is text 2, as
    // this is the third step.
    zone1.Check_Completed();
    Frame();
    EXPECT_EQ(Coins(), 200);
    EXPECT_TRUE(zone2.object().activeSelf());
    EXPECT_TRUE(gate.activeSelf());
    WaitForLines();
    EXPECT_EQ(BannerText(0), "To the farm");
    EXPECT_TRUE(BannerShown(0));

    zone2.Check_Completed();
    Frame();
    EXPECT_EQ(Coins(), 300);
    // Read right after the frame, without WaitForLines: "DONE" replaces the text at once and the
    // banner slides out, while ordinary lines take a second to land.
    EXPECT_EQ(BannerText(0), "DONE");
    EXPECT_FALSE(BannerShown(0));
    ExpectCompletedWith(200, 300);
    EXPECT_TRUE(MissionErrors().empty());
}

TEST_F(ObjectiveScripts, L2EndsTheLevelOrHandsOverToNextCheck) {
    // The same two steps are played both ways, because NextCheck alone decides whether the level
    // ends or another object takes over.
    for (bool withNext : {false, true}) {
        SCOPED_TRACE(withNext ? "NextCheck set" : "no NextCheck");
        Prefs::SetInt("money", 0);
        log.Clear();
        Open();
        DetectTriggerTag& zone = AddZone("Yard");
        SceneObject& next = CreateObject("NextMission");
        next.SetActive(false);
        AddScript<L2_Script>([&](L2_Script& s) {
            // One text for two objectives is enough: the zone step sets no line, and the check for
            // errors at the end confirms that none is missed.
            s.Objectives = {false, false};
            s.Activities = {&Vehicle(0), &zone.object()};
            s.Objectives_Text = {"Hitch the trolley"};
            if (withNext) {
                s.NextCheck = &next;
            }
        });
        Confirm();
        WaitForLines();
        EXPECT_EQ(BannerText(0), "Hitch the trolley");
        Hitch(0, MachineType::Trolly);
        Frame();
        EXPECT_TRUE(zone.object().activeSelf());
        zone.Check_Completed();
        Frame();
        EXPECT_EQ(Coins(), 0);
        // The follow-up object starts inactive, so being active means the script switched it on.
        EXPECT_EQ(next.activeSelf(), withNext);
        if (withNext) {
            // More than twice the two-second wait, so an end asked for in addition to the
            // hand-over would have reached the panel.
            Run(5);
            EXPECT_EQ(LevelEndsStarted(), 0);
            EXPECT_FALSE(CompletePanelShown());
        } else {
            ExpectCompletedWith(200, 0);
        }
        EXPECT_TRUE(MissionErrors().empty());
    }
}

// --- The frame ------------------------------------------------------------------------------

// Every objective already met before the level runs: the chain still takes one per frame.
TEST_F(ObjectiveScripts, OneStepPerFrameEvenWhenLaterStepsAreAlreadyMet) {
    struct Case {
        const char* member;
        std::function<void()> build;
        std::vector<int> coinsPerFrame;
        bool ends;
    };
    // The coins are the balance after each running frame. The last value is repeated to show that
    // nothing more is paid once the chain is through.
    const std::vector<Case> cases = {
        {"Tutorial_Script",
         [&] {
             // Gate, zone and harvester are all settled before the script exists, so only the
             // one-step rule can spread the payments over four frames. No fields are given, so the
             // fifth objective stays open and the level does not end.
             SceneObject& gate = AddGate();
             OpenGate(gate);
             DetectTriggerTag& zone = AddZone("Zone");
             zone.Check_Completed();
             Drive(1);
             Manager().ActivateMachine();
             AddScript<Tutorial_Script>([&](Tutorial_Script& s) {
                 s.Objectives = {false, false, false, false, false};
                 s.Activities = {&gate, &AddGuide("G1"), &AddGuide("G2"), &AddGuide("G3"),
                                 &zone.object()};
                 s.Objectives_Text = {"a", "b", "c", "d", "e"};
             });
         },
         {100, 200, 300, 400, 400},
         false},
        {"L7_Script",
         [&] {
             // Eight tiles meet the field step and the trolley is hitched, so all four steps are
             // ready. The sums 100, 300, 600 and 1000 show them being taken in order.
             Work(Wheat(), 8);
             Hitch(0, MachineType::Trolly);
             DetectTriggerTag& a = AddZone("A");
             DetectTriggerTag& b = AddZone("B");
             a.Check_Completed();
             b.Check_Completed();
             AddScript<L7_Script>([&](L7_Script& s) {
                 s.Objectives = {false, false, false, false};
                 s.Activities = {&CreateObject("Unused"),
                                 &AddGuide("G1"),
                                 &AddGuide("G2"),
                                 &Vehicle(0),
                                 &AddGuide("G4"),
                                 &a.object(),
                                 &b.object(),
                                 &CreateObject("Extra")};
                 s.Objectives_Text = {"a", "b", "c", "d"};
                 GiveFields(s, true, false);
             });
         },
         {100, 300, 600, 1000, 1000},
         true},
        {"L10_Script",
         [&] {
             Hitch(0, MachineType::Trolly);
             DetectTriggerTag& a = AddZone("A");
             DetectTriggerTag& b = AddZone("B");
             a.Check_Completed();
             b.Check_Completed();
             AddScript<L10_Script>([&](L10_Script& s) {
                 s.Objectives = {false, false, false};
                 s.Activities = {&Vehicle(0), &a.object(), &b.object(), &CreateObject("Extra")};
                 s.Objectives_Text = {"a", "b", "c"};
             });
         },
         {100, 200, 300, 300},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Prefs::SetInt("money", 0);
        log.Clear();
        Open();
        c.build();
        // Everything is met during these three seconds, yet at time scale 0 no step may be taken.
        Run(3);
        EXPECT_EQ(Coins(), 0) << "nothing is tested behind the objective panel";

        Confirm();  // the first running frame
        // Frame 0 is read without a step, because Confirm has already run it; another Frame here
        // would skip the first payment.
        for (size_t f = 0; f < c.coinsPerFrame.size(); ++f) {
            if (f > 0) {
                Frame();
            }
            EXPECT_EQ(Coins(), c.coinsPerFrame[f]) << "frame " << f;
            const bool lastStep = f + 2 == c.coinsPerFrame.size();
            // The end belongs to the last but one entry, where the last step is paid: with five
            // entries from index 3, with four from index 2. The entry after it checks that the
            // count stays at 1.
            EXPECT_EQ(LevelEndsStarted(), c.ends && f >= c.coinsPerFrame.size() - 2 ? 1 : 0)
                << "frame " << f << (lastStep ? " (last step)" : "");
        }
        EXPECT_TRUE(MissionErrors().empty());
    }
}

// The zone is completed during the pause, so the step is ready the whole time and time scale alone
// holds it back.
TEST_F(ObjectiveScripts, PauseHoldsTheChain) {
    Open();
    DetectTriggerTag& zone = AddZone("Market");
    AddScript<L10_Script>([&](L10_Script& s) {
        s.Objectives = {false, false, false};
        s.Activities = {&Vehicle(0), &zone.object(), &AddZone("Farm").object(),
                        &CreateObject("Extra")};
        s.Objectives_Text = {"a", "b", "c"};
    });
    Confirm();
    Hitch(0, MachineType::Trolly);
    Frame();
    EXPECT_EQ(Coins(), 100);

    Press([this] { Changer().OnPauseClick(); });
    // Stops the test if the pause did not take hold, as the checks below would then prove nothing.
    ASSERT_EQ(Time::timeScale, 0);
    zone.Check_Completed();
    Run(2);
    EXPECT_EQ(Coins(), 100);
    Press([this] { Changer().OnResumeClick(); });
    // No Frame in between: the press that resumes the level also gives the script the frame in
    // which it sees the zone.
    EXPECT_EQ(Coins(), 200);
}

// --- Scene errors --------------------------------------------------------------------------

TEST_F(ObjectiveScripts, MissingReferencesAreReportedOnceAndStopOnlyTheirStep) {
    // `build` sets up a script with one thing missing, `play` does what leads to it, and `expect`
    // checks what must still have happened. `error` is the one line the log may hold.
    struct Case {
        const char* error;
        std::function<void()> build;
        std::function<void()> play;
        std::function<void()> expect;
    };
    // Filled by `build` and read later by `play` and `expect`. The lambdas capture them by
    // reference, so they see the values set after the table was made.
    Tutorial_Script* tutorial = nullptr;
    SceneObject* gate = nullptr;
    const std::vector<Case> cases = {
        {"[missions] Default_Script: no Objectives[0]",
         [&] {
             // Objectives is left empty. Even a fully worked field must not end the level, because
             // the script has no entry to mark as done.
             AddScript<Default_Script>([&](auto& s) {
                 s.Objectives_Text = {"Work the wheat"};
                 GiveFields(s, true, false);
             });
         },
         [&] { Work(Wheat(), 10); }, [] {}},
        {"[missions] Default_Script: no _cornField",
         [&] {
             // The check flag makes the field necessary, which turns the silent gap of the set-up
             // into a reported error.
             AddScript<Default_Script>([&](auto& s) {
                 s.Objectives = {false};
                 s.Objectives_Text = {"Work the corn"};
                 s.checkCorn = true;
             });
         },
         [] {}, [] {}},
        {"[missions] Tutorial_Script: no Activities[2]",
         [&] {
             // Two entries carry the script through its start. Opening the gate then needs the
             // guide at index 2, so the step has paid, marked itself done and set its line before
             // it meets the gap.
             gate = &AddGate();
             tutorial = &AddScript<Tutorial_Script>([&](auto& s) {
                 s.Objectives = {false, false, false, false, false};
                 s.Activities = {gate, &AddGuide("G1")};
                 s.Objectives_Text = {"a", "b"};
             });
         },
         [&] { OpenGate(*gate); },
         [&] {
             // What the step did before the missing guide stays done.
             EXPECT_TRUE(tutorial->Objectives[0]);
             EXPECT_EQ(Coins(), 100);
             EXPECT_EQ(BannerText(0), "b");
         }},
        {"[missions] Tractor_Tutorial_Script: no parent",
         [&] {
             AddScript<Tractor_Tutorial_Script>([&](auto& s) {
                 // AddScript has already set the manager when this runs, so it has to be taken
                 // away again.
                 s.parent = nullptr;
                 s.Objectives = {false, false};
             });
         },
         [] {}, [] {}},
        {"[missions] L1_Script: no playerTools[-2]",
         [&] {
             // The wheat harvester has type value 0 and no parked machine, so the index becomes 0
             // - 2 = -2. The empty banner shows that the script stopped before setting its first
             // line.
             AddScript<L1_Script>([&](auto& s) {
                 s.Objectives = {false, false};
                 s.Objectives_Text = {"Fetch"};
                 s._machineType = MachineType::Harvestor_Wheat;
             });
         },
         [] {}, [&] { EXPECT_EQ(BannerText(0), ""); }},
        {"[missions] L2_Script: Activities[0] has no FarmingMachinery",
         [&] {
             // The entry exists but is the wrong kind of object, so the report names the missing
             // component and not a missing entry.
             AddScript<L2_Script>([&](auto& s) {
                 s.Objectives = {false, false};
                 s.Activities = {&AddGuide("NotATractor")};
                 s.Objectives_Text = {"Hitch the trolley"};
             });
         },
         [] {}, [] {}},
        {"[missions] L7_Script: no actions[0]",
         [&] {
             AddScript<L7_Script>([&](auto& s) {
                 s.Objectives = {false, false, false, false};
                 s.Activities = {&CreateObject("Unused"), &AddGuide("G1")};
                 s.Objectives_Text = {"Work the wheat"};
                 // The list is emptied on purpose, to leave the script without its first action.
                 s.actions.clear();
                 GiveFields(s, true, false);
             });
         },
         [] {}, [] {}},
        {"[missions] L10_Script: no Objectives_Text[1]",
         [&] {
             // The hitch step can begin and pays its 100, and then asks for the text of the next
             // step, which the list does not have.
             AddScript<L10_Script>([&](auto& s) {
                 s.Objectives = {false, false, false};
                 s.Activities = {&Vehicle(0), &AddZone("Zone").object()};
                 s.Objectives_Text = {"a"};
             });
         },
         [&] { Hitch(0, MachineType::Trolly); },
         [&] {
             EXPECT_EQ(Coins(), 100);
             EXPECT_FALSE(Manager().playerTools.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Prefs::SetInt("money", 0);
        log.Clear();
        Open();
        c.build();
        Confirm();
        // The script starts and runs for half a second first, so errors from its start are already
        // logged when `play` acts.
        Run(0.5f);
        c.play();
        Run(2);
        // Many frames have passed since the error, so a report repeated per frame would make the
        // list longer. Comparing with a list of one also catches a second, different error.
        EXPECT_EQ(MissionErrors(), std::vector<std::string>{c.error});
        // A broken step must not count as done, so in none of the rows may the level end.
        EXPECT_EQ(LevelEndsStarted(), 0);
        c.expect();
    }
}

}  // namespace
}  // namespace furrow::test
