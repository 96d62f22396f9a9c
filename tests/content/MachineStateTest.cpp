// What the tractor's machine state is after each move a player makes on the farm: a machine
// put down while working stops, the START prompt follows what START did, the hitch zones
// forget the tractor when it leaves or the machine goes, and only a working machine works
// the ground.

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/ui/ScalePulse.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

// Where the farm's places are (see the layout in FarmSceneBuilder.h).
constexpr Vec3 kPloughZone{0, 0, 5};
constexpr Vec3 kTrolleyZone{24, 0, 5};
constexpr Vec3 kOnTheWheatField{0, 0, 24};
constexpr Vec3 kInTheYard{0, 0, 8};
constexpr Vec3 kAwayFromEverything{-44, 0, 0};

class MachineState : public FarmTest {
protected:
    void MoveTo(Vec3 at) {
        farm.tractor.object->transform().SetPosition(at);
        Step(2);
    }
    bool StartPulsing() { return farm.touch.start->GetComponent<ScalePulse>()->enabled(); }
    bool WorkingShown() { return farm.hud->machineReady->activeSelf(); }
    bool HitchedShown() { return farm.hud->machineMounted->activeSelf(); }
    FarmingMachinery& Tractor() { return *farm.tractor.machinery; }
};

TEST_F(MachineState, UnhitchingAWorkingMachineStopsItAndTheNextStartsAtOnePress) {
    Open();
    FarmingMachineryPart& plough = *farm.parked[2];
    ASSERT_TRUE(DriveUntil(farm.tractor, [&] { return plough.inTrigger; }));
    Press("Mount");
    Press("Start");
    ASSERT_TRUE(Tractor().isReady);
    ASSERT_TRUE(WorkingShown());

    Press("Mount");
    ASSERT_FALSE(Tractor().isMounted);
    EXPECT_FALSE(Tractor().isReady);
    EXPECT_FALSE(WorkingShown()) << "nothing hitched, nothing working";
    EXPECT_FALSE(HitchedShown());
    EXPECT_FALSE(Tractor().PlowingMachine.InteractingObject->activeSelf());

    // The plough stands again where it was put down, with the tractor in its zone.
    Step(2);
    ASSERT_TRUE(plough.inTrigger);
    Press("Mount");
    ASSERT_EQ(Tractor()._machineType, MachineType::Plowing_Machine);
    EXPECT_FALSE(WorkingShown());
    Press("Start");
    EXPECT_TRUE(Tractor().isReady) << "one press starts the machine hitched next";
    EXPECT_TRUE(WorkingShown());
    EXPECT_TRUE(Tractor().PlowingMachine.InteractingObject->activeSelf());
}

TEST_F(MachineState, TheStartPromptFollowsWhatStartDid) {
    Open();
    // START with nothing hitched starts nothing: the prompt keeps asking.
    MoveTo(kOnTheWheatField);
    ASSERT_TRUE(StartPulsing());
    Press("Start");
    ASSERT_FALSE(Tractor().isReady);
    EXPECT_TRUE(StartPulsing()) << "nothing was started";
    MoveTo(kInTheYard);
    EXPECT_FALSE(StartPulsing());

    // With the plough hitched the field asks again, and stops asking once it works.
    MoveTo(kPloughZone);
    Press("Mount");
    ASSERT_TRUE(Tractor().isMounted);
    MoveTo(kOnTheWheatField);
    EXPECT_TRUE(StartPulsing()) << "a machine never started is asked for";
    Press("Start");
    ASSERT_TRUE(Tractor().isReady);
    EXPECT_FALSE(StartPulsing());
    MoveTo(kInTheYard);
    MoveTo(kOnTheWheatField);
    EXPECT_FALSE(StartPulsing()) << "a working machine is not asked for";

    // Put down while working, it is stopped: the next field asks again.
    Press("Mount");
    ASSERT_FALSE(Tractor().isReady);
    MoveTo(kInTheYard);
    MoveTo(kOnTheWheatField);
    EXPECT_TRUE(StartPulsing());
}

TEST_F(MachineState, AHitchZoneForgetsTheTractorWhenItLeavesOrTheMachineIsHidden) {
    struct Case {
        const char* name;
        bool hideTheMachine;  // otherwise the tractor drives off
    };
    for (const Case& k : {Case{"the tractor leaves", false}, Case{"the machine is hidden", true}}) {
        SCOPED_TRACE(k.name);
        Open();
        FarmingMachineryPart& plough = *farm.parked[2];
        MoveTo(kPloughZone);
        ASSERT_TRUE(plough.inTrigger);
        ASSERT_EQ(plough.enterTransfrom.Get(), farm.tractor.object.Get());

        if (k.hideTheMachine) {
            plough.object().SetActive(false);
            Step(2);
            EXPECT_FALSE(plough.inTrigger);
            // Back where it stood once the tractor has gone: the old visit hitches nothing.
            MoveTo(kAwayFromEverything);
            plough.object().SetActive(true);
            Step(2);
        } else {
            MoveTo(kAwayFromEverything);
            EXPECT_FALSE(plough.inTrigger);
            EXPECT_TRUE(plough.enterTransfrom.IsEmpty());
        }
        Press("Mount");
        EXPECT_FALSE(Tractor().isMounted);
        EXPECT_TRUE(plough.object().activeSelf());
    }
}

TEST_F(MachineState, OnlyAStartedWorkingMachineWorksTheGround) {
    struct Case {
        const char* name;
        std::optional<Vec3> hitchAt;  // the zone of the machine to hitch, or none
        bool works;
    };
    for (const Case& k :
         {Case{"bare tractor", std::nullopt, false}, Case{"trolley", kTrolleyZone, false},
          Case{"plough", kPloughZone, true}}) {
        SCOPED_TRACE(k.name);
        Open();
        Field_Manager& wheat = *farm.Field("WheatField");
        if (k.hitchAt) {
            MoveTo(*k.hitchAt);
            Press("Mount");
            ASSERT_TRUE(Tractor().isMounted);
        }
        MoveTo({0, 0, 12});
        Press("Start");
        EXPECT_EQ(Tractor().isReady, k.works);
        DriveUntil(farm.tractor, [&] { return Z(farm.tractor) > 33; });
        ASSERT_GT(Z(farm.tractor), 33) << "it crossed the field";
        const std::vector<Crop_Entity*> tiles = Tiles(wheat);
        const auto worked = std::count_if(tiles.begin(), tiles.end(),
                                          [](const Crop_Entity* t) { return t->Interacted; });
        if (k.works) {
            EXPECT_GT(wheat.CurrentProgress, 0);
            EXPECT_GT(worked, 0);
        } else {
            EXPECT_EQ(wheat.CurrentProgress, 0);
            EXPECT_EQ(worked, 0);
        }
    }
}

}  // namespace
}  // namespace furrow::content::test
