// Working zones driven over fields: the crop cycle machine by machine, what a machine may
// not work, re-entry, and the work effect's timer.

#include <optional>
#include <ostream>

#include "tests/game/farming/FarmingFixture.h"

namespace furrow::test {
namespace {

using Names = std::vector<std::string>;

constexpr float kFieldStart = 10;  // z of the first tile; ten tiles reach to 28.8
// At 33 the zone sits at z = 30, beyond the 28.8 where the tiles end. A shorter drive could stop
// with the last tile not yet worked.
constexpr float kPastField = 33;   // tractor origin once its zone (3 m behind) has left them

// One scene serves all the stages. For each row the driver gets its machine and is started, the
// row's field is set to the wanted status, the lane is driven once, and then progress, visuals and
// ground are compared with the row before the machine is stopped again.
TEST_F(FarmingTest, TheWholeCropCycleMachineAfterMachine) {
    struct Stage {
        CropStatus status;  // what the field is set to for this machine
        MachineType machine;
        // Empty means that the worked tile shows no visual whatever, which the check turns into an
        // empty name list.
        std::optional<CropStatus> visualAfter;  // the template the worked tile shows
        CropStatus groundAfter;                 // the record whose material it shows
    };
    const Stage cycle[] = {
        {CropStatus::Cultivated, MachineType::Plaining_Machine, {}, CropStatus::Plained},
        {CropStatus::Plained, MachineType::Plowing_Machine, {}, CropStatus::Plowed},
        {CropStatus::Plowed, MachineType::Seeding_Machine, CropStatus::SowedSeeds,
         CropStatus::SowedSeeds},
        {CropStatus::SowedSeeds, MachineType::Watering_Machine, CropStatus::Waterd,
         CropStatus::Waterd},
        // Spraying and harvesting keep the ground of the stage before.
        {CropStatus::Waterd, MachineType::Spraying_Machine, CropStatus::Pesticide_Sprayed,
         CropStatus::Waterd},
        {CropStatus::Riped, MachineType::Harvestor_Wheat, CropStatus::Cultivated,
         CropStatus::Riped},
    };
    // Each field is worked once per level, so every stage has a lane of ten tiles of its own;
    // the tractor fetches each machine from the head of its lane, swapping out the last one.
    Vehicle tractor, harvester;
    std::vector<Field_Manager*> fields;
    Open([&](Scene& s) {
        std::vector<FarmingMachineryPart*> parked;
        for (size_t k = 0; k < std::size(cycle); ++k) {
            const float x = 12.0f * static_cast<float>(k);
            // The status given here is a placeholder for the rows that need another one; SetStatus
            // gives the field its stage just before the drive. The lane's x is 12 times the row's
            // index, and the parked machine and the driver use the same formula.
            fields.push_back(&AddField(s, "Field" + std::to_string(k), {x, 0, kFieldStart}, 10,
                                       CropStatus::Plained, false));
            if (IsAttachable(cycle[k].machine)) {
                parked.push_back(&AddParked(s, cycle[k].machine, {x, 0, -10}));
            }
        }
        tractor = AddTractor(s, {-20, 0, -10});
        // Lane 5 is written out because the harvester is the last of the six rows. Reordering the
        // rows or adding one before it means moving this start position too.
        harvester = AddHarvester(s, MachineType::Harvestor_Wheat, {12.0f * 5, 0, -10});
        AddLevel(s, {tractor.body, harvester.body}, parked);
    });
    Step();

    for (size_t k = 0; k < std::size(cycle); ++k) {
        const Stage& stage = cycle[k];
        SCOPED_TRACE(MachineName(stage.machine));
        Field_Manager& field = *fields[k];
        const float x = 12.0f * static_cast<float>(k);
        Vehicle driver = tractor;
        if (IsAttachable(stage.machine)) {
            // The tractor is put where the lane's machine is parked and gets two frames there
            // before the mount press. From the second row on, the same press also sets down the
            // machine hitched before.
            Place(tractor, {x, 0, -10});
            Step(2);
            PressMount();
            ASSERT_EQ(tractor.machinery->_machineType, stage.machine);
        } else {
            // Handing the controls over, as the level manager does.
            tractor.car->canControl = false;
            harvester.car->canControl = true;
            driver = harvester;
        }
        // StartStop is a toggle. The call at the end of the pass stops the machine again, so every
        // pass begins with a stopped one and this call starts it.
        StartStop(driver);
        ASSERT_TRUE(driver.machinery->isReady);

        field.SetStatus(stage.status);
        for (Crop_Entity* tile : Tiles(field)) {
            // Pins down the ground before the drive. In the ploughing row it goes from Plained to
            // Plowed, so the later check sees a real change; in the spraying row it is Waterd both
            // times, and this shows that it was there to be kept.
            ASSERT_EQ(GroundOf(*tile), Ground(stage.status));
        }
        DriveTo(driver, kPastField);
        Step();

        EXPECT_FLOAT_EQ(field.CurrentProgress, 100);
        EXPECT_EQ(field.cropStatus, stage.status) << "working tiles leaves the field's status";
        const Names visual = stage.visualAfter ? Names{LookName(*stage.visualAfter)} : Names{};
        for (Crop_Entity* tile : Tiles(field)) {
            SCOPED_TRACE(tile->name());
            EXPECT_TRUE(Dormant(*tile));
            // The whole list is compared, so a visual left over from an earlier stage fails as
            // surely as a missing one.
            EXPECT_EQ(Visuals(*tile), visual);
            EXPECT_EQ(GroundOf(*tile), Ground(stage.groundAfter));
        }
        StartStop(driver);
        EXPECT_FALSE(driver.machinery->isReady);
    }
    // Each swap put the machine before down: only the sprayer is still hitched.
    for (MachineType m : {MachineType::Plaining_Machine, MachineType::Plowing_Machine,
                          MachineType::Seeding_Machine, MachineType::Watering_Machine}) {
        EXPECT_TRUE(FindObject(MachineName(m) + "Parked")) << MachineName(m);
    }
    EXPECT_EQ(tractor.machinery->_machineType, MachineType::Spraying_Machine);
}

// One case per row, with a single thing wrong in it: the crop, the field's status, or a machine
// that was not started. In the last row plough and field do fit, so started is all that keeps the
// tiles unworked.
struct Mismatch {
    const char* name;
    MachineType machine;
    CropStatus status;
    FarmType crop;
    bool started;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const Mismatch& m, std::ostream* os) {
    *os << m.name;
}

class MachineMismatch : public FarmingTest, public ::testing::WithParamInterface<Mismatch> {};

TEST_P(MachineMismatch, WorksNothingAndShowsNoEffect) {
    const Mismatch& c = GetParam();
    Vehicle v;
    Field_Manager* field = nullptr;
    Open([&](Scene& s) {
        field = &AddField(s, "Field", {0, 0, kFieldStart}, 10, c.status, true, c.crop);
        // Either vehicle starts short of the field at z = 10, so the zone has to cross every tile
        // on the way.
        v = IsAttachable(c.machine) ? AddTractor(s, {0, 0, 0})
                                    : AddHarvester(s, c.machine, {0, 0, -6});
        v.car->canControl = true;
    });
    Step();
    if (IsAttachable(c.machine)) {
        SendCall(*v.body, "SwitchMachines", c.machine, Receiver::Required);
    }
    if (c.started) {
        StartStop(v);
    }
    // A hitched machine has a working object of its own under the tractor's machinery, while a
    // harvester carries it directly.
    SceneObject& working = IsAttachable(c.machine)
                               ? *Equipment(*v.machinery, c.machine).InteractingObject
                               : *v.machinery->InteractingObject;
    SceneObject* effect = EffectOf(working);
    ASSERT_NE(effect, nullptr);
    bool effectSeen = false;
    Throttle(1);
    // Driven frame by frame instead of with DriveTo, because an effect that flashed up for a few
    // frames over the field would be gone again by the end of the drive.
    while (v.body->transform().position().z < kPastField) {
        Step();
        effectSeen = effectSeen || effect->activeSelf();
    }
    EXPECT_FALSE(effectSeen);
    EXPECT_FLOAT_EQ(field->CurrentProgress, 0);
    for (Crop_Entity* tile : Tiles(*field)) {
        EXPECT_TRUE(tile->enabled() && tile->GetComponent<BoxCollider>()->enabled())
            << "still workable by the right machine";
        EXPECT_FALSE(tile->Interacted);
        EXPECT_EQ(Visuals(*tile), Names{LookName(c.status)});
    }
}

// The first argument, the prefix, is left empty, so the tests are named by suite and case alone.
// The generator's names have to be unique and made of letters, digits and underscores, which
// GoogleTest demands of them.
INSTANTIATE_TEST_SUITE_P(
    , MachineMismatch,
    ::testing::Values(Mismatch{"WheatHarvesterOverRipeCorn", MachineType::Harvestor_Wheat,
                               CropStatus::Riped, FarmType::Corn, true},
                      Mismatch{"CornHarvesterOverRipeWheat", MachineType::Harvestor_Corn,
                               CropStatus::Riped, FarmType::Wheat, true},
                      Mismatch{"PloughOverAPloughedField", MachineType::Plowing_Machine,
                               CropStatus::Plowed, FarmType::Wheat, true},
                      Mismatch{"PloughNotStarted", MachineType::Plowing_Machine,
                               CropStatus::Plained, FarmType::Wheat, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(FarmingTest, ATileEnteredAgainByTheSameZoneCountsOnce) {
    Vehicle v;
    Field_Manager* field = nullptr;
    Open([&](Scene& s) {
        field = &AddField(s, "Field", {0, 0, kFieldStart}, 3, CropStatus::Plowed, true);
        v = AddTractor(s, {0, 0, 0});
    });
    Step();
    SendCall(*v.body, "SwitchMachines", MachineType::Seeding_Machine, Receiver::Required);
    // The hitched zone trails the tractor by the offset, so the tractor's z is chosen to bring the
    // zone, not the tractor, over the first tile.
    const float overTile0 = kFieldStart - kHitchOffset;
    Place(v, {0, 0, overTile0});
    Step();
    LogCapture log;
    // The zone is already over the tile when the machine starts, so the tile has to be worked
    // without a fresh entry.
    StartStop(v);
    Step();
    ASSERT_FLOAT_EQ(field->CurrentProgress, 100.0f / 3.0f) << "worked where it was started";
    // Out, in, out, in: five units back puts the zone at z = 5, clear of the field at 10. With
    // three tiles, counting a return would raise the progress from 33.3 to 66.7.
    for (float z : {overTile0 - 5, overTile0, overTile0 - 5, overTile0}) {
        Place(v, {0, 0, z});
        Step();
    }
    EXPECT_FLOAT_EQ(field->CurrentProgress, 100.0f / 3.0f);
    EXPECT_EQ(log.Count("trigger1"), 1);
    EXPECT_FALSE(log.Contains("trigger2"));
    EXPECT_EQ(Visuals(*Tiles(*field)[0]), Names{LookName(CropStatus::SowedSeeds)});
}

TEST_F(FarmingTest, TilesThatAreCellsOfTheFieldsGridAreWorkedOnceEach) {
    // Has to be set ahead of Open, whose callback builds the field.
    gridTiles = true;
    Vehicle v;
    Field_Manager* field = nullptr;
    Open([&](Scene& s) {
        field = &AddField(s, "Field", {0, 0, kFieldStart}, 10, CropStatus::Plained, true);
        v = AddTractor(s, {0, 0, -10});
        v.car->canControl = true;
    });
    Step();
    // Makes sure that the ten tiles really became cells; otherwise the drive would test separate
    // tiles once more.
    ASSERT_EQ(field->GetComponent<TriggerGrid>()->cellCount(), 10);
    SendCall(*v.body, "SwitchMachines", MachineType::Plowing_Machine, Receiver::Required);
    StartStop(v);
    LogCapture log;
    DriveTo(v, kPastField);
    EXPECT_FLOAT_EQ(field->CurrentProgress, 100);
    for (Crop_Entity* tile : Tiles(*field)) {
        SCOPED_TRACE(tile->name());
        EXPECT_TRUE(Dormant(*tile));
        EXPECT_EQ(GroundOf(*tile), Ground(CropStatus::Plowed));
    }
    for (int n = 1; n <= 10; ++n) {
        // Tiles are logged with a running number, so each number from 1 to 10 must turn up once.
        // For n = 1 this relies on Count comparing whole lines, since trigger10 begins with
        // trigger1 as well.
        EXPECT_EQ(log.Count("trigger" + std::to_string(n)), 1);
    }
    // Back over the worked field: nothing counts again.
    Place(v, {0, 0, -10});
    Step();
    DriveTo(v, kPastField);
    EXPECT_FALSE(log.Contains("trigger11"));
}

TEST_F(FarmingTest, TheWorkEffectStaysOnUntilDisableTimeAfterTheLastTile) {
    Vehicle v;
    Field_Manager* field = nullptr;
    Open([&](Scene& s) {
        field = &AddField(s, "Field", {0, 0, kFieldStart}, 10, CropStatus::Plained, true);
        v = AddTractor(s, {0, 0, -10});
        v.car->canControl = true;
    });
    Step();
    SendCall(*v.body, "SwitchMachines", MachineType::Plowing_Machine, Receiver::Required);
    StartStop(v);
    SceneObject& working = *v.machinery->PlowingMachine.InteractingObject;
    FarmingTrigger& zone = ZoneOf(working);
    // A known hold time, set before the first tile is reached, from which the frame limits at the
    // end are worked out.
    zone.DisableTime = 0.5f;
    SceneObject& effect = *zone.particle;

    // Frame by frame: how many tiles were worked, and whether the effect showed.
    std::vector<float> progress;
    std::vector<bool> shown;
    Throttle(1);
    for (int frame = 0; frame < 10 * 60; ++frame) {
        Step();
        progress.push_back(field->CurrentProgress);
        shown.push_back(effect.activeSelf());
    }
    // The two searches below rely on this: they have no bound of their own and stop at the first
    // frame above 0 and at the first one that reaches 100.
    ASSERT_FLOAT_EQ(progress.back(), 100);
    size_t first = 0;
    while (progress[first] == 0) {
        ++first;
    }
    size_t last = first;
    while (progress[last] < 100) {
        ++last;
    }
    // Were the tiles worked almost at once, the stretch from first to last would say nothing about
    // the effect lasting from one tile to the next.
    ASSERT_GT(last - first, 10u) << "the tiles came one after another";
    for (size_t f = 0; f < first; ++f) {
        ASSERT_FALSE(shown[f]) << "frame " << f << ", before the first tile";
    }
    const size_t holdFrames = static_cast<size_t>(0.5f / kFrame);
    // Leaves slack for the frame on which the timer runs out. With a hold of 32 frames the effect
    // must show up to frame 29 after the last tile and be gone from frame 33; the three between
    // are not judged. Adding 2 on the left avoids subtracting from an unsigned sum.
    for (size_t f = first; f + 2 < last + holdFrames; ++f) {
        ASSERT_TRUE(shown[f]) << "frame " << f - last << " after the last tile";
    }
    for (size_t f = last + holdFrames + 1; f < shown.size(); ++f) {
        ASSERT_FALSE(shown[f]) << "frame " << f - last << " after the last tile";
    }
}

}  // namespace
}  // namespace furrow::test
