// The "Farm" sandbox: every machine finds a field to work straight ahead of where it stands.

#include "content/scenes/Scenes.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

// One row of the table at the end of this test: a machine and the scene name of the one field it
// must finish. The name also becomes the test's suffix, so it has to be unique among the rows.
struct SandboxCase {
    MachineType machine;
    const char* field;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace; a
// failure then prints the field name instead of raw bytes.
void PrintTo(const SandboxCase& c, std::ostream* os) {
    *os << c.field;
}

class SandboxTest : public FarmTest, public ::testing::WithParamInterface<SandboxCase> {};

TEST_P(SandboxTest, TheMachineWorksItsFieldAndNoOther) {
    Level_Manager& level = OpenSandbox();
    EXPECT_EQ(Time::timeScale, 1) << "the sandbox waits behind no panel";
    const SandboxCase& c = GetParam();
    FarmVehicle tractor = VehicleOf(*level.playerVehicles[0]);
    // Stays the tractor for towed machines; only the harvester branch swaps in another vehicle.
    FarmVehicle driven = tractor;

    if (IsAttachable(c.machine)) {
        // The tool's slot is its enum value less 2, so value 2 is slot 0. Reordering either the
        // enum or playerTools breaks this lookup.
        auto& parked = *level.playerTools[static_cast<size_t>(c.machine) - 2]
                            ->GetComponent<FarmingMachineryPart>();
        // From just south of the machine, straight up to its hitch.
        tractor.object->transform().SetPosition(parked.transform().position() - Vec3{0, 0, 8});
        Step();
        ASSERT_TRUE(DriveUntil(tractor, [&] { return parked.inTrigger; }));
        Press("Mount");
        ASSERT_EQ(tractor.machinery->_machineType, c.machine);
    } else {
        // The tractor is vehicle 0 and each press moves on by one: one press reaches the wheat
        // harvester, two the corn harvester.
        const int index = c.machine == MachineType::Harvestor_Wheat ? 1 : 2;
        for (int i = 0; i < index; ++i) {
            Press("ChangeVehicle");
        }
        driven = VehicleOf(*level.playerVehicles[static_cast<size_t>(index)]);
        ASSERT_TRUE(driven.controller->canControl);
    }
    Press("Start");
    ASSERT_TRUE(driven.machinery->isReady);

    std::vector<Field_Manager*> fields = FindObjectsOfType<Field_Manager>();
    Field_Manager* target = nullptr;
    for (Field_Manager* f : fields) {
        if (f->object().name() == c.field) {
            target = f;
        }
    }
    // A misspelt field name ends the test here, before the lambda below dereferences the target.
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(DriveUntil(
        driven, [&] { return target->CurrentProgress >= 100; }, 30));
    // Progress must be exactly zero, so even brushing a neighbouring field on the way fails the
    // case.
    for (const Field_Manager* f : fields) {
        if (f != target) {
            EXPECT_EQ(f->CurrentProgress, 0) << f->object().name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMachine, SandboxTest,
    ::testing::Values(SandboxCase{MachineType::Plowing_Machine, "WheatField"},
                      SandboxCase{MachineType::Seeding_Machine, "PloughedPlot"},
                      SandboxCase{MachineType::Watering_Machine, "SownPlot"},
                      SandboxCase{MachineType::Spraying_Machine, "WateredPlot"},
                      SandboxCase{MachineType::Plaining_Machine, "ClearingPlot"},
                      SandboxCase{MachineType::Harvestor_Wheat, "RipeWheatPlot"},
                      SandboxCase{MachineType::Harvestor_Corn, "CornField"}),
    [](const ::testing::TestParamInfo<SandboxCase>& paramInfo) {
        // GoogleTest allows only letters, digits and underscores in this suffix.
        return std::string(paramInfo.param.field);
    });

}  // namespace
}  // namespace furrow::content::test

namespace furrow::content::test {
namespace {

class SandboxPauseTest : public FarmTest {};

// The sandbox has no pause panel: the pause button freezes the farm and resumes it.
TEST_F(SandboxPauseTest, PauseFreezesTheSandboxAndResumesIt) {
    RegisterScenes(engine.scenes());
    ASSERT_TRUE(engine.scenes().LoadSceneNow(std::string(kFarmScene)));
    Step(2);
    Press("Pause");
    EXPECT_EQ(Time::timeScale, 0);
    // Sampled after the pause has taken hold, so the two readings can be compared exactly: a
    // single frame that added time would show.
    const float before = Time::timeSinceLevelLoad;
    Step(30);
    EXPECT_EQ(Time::timeSinceLevelLoad, before) << "no game time passes while paused";
    Press("Pause");
    EXPECT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace furrow::content::test
