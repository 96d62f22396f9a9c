// What each working machine throws into the air, seen through the farm as a player drives
// it: nothing while the machine is only hitched or started on the grass, puffs at the
// machine while it crosses a field it works, none once it is stopped, and fewer of them at a
// lower graphics quality.

#include <algorithm>

#include "game/controls/PlayerSettings.h"
#include "game/effects/WorkSpray.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/farming/Field_Manager.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

struct SprayCase {
    const char* label;
    MachineType machine;
    const char* field;
    CropStatus status;  // what the field waits for, so this machine works it
};

void PrintTo(const SprayCase& c, std::ostream* os) {
    *os << c.label;
}

class WorkSprayTest : public FarmTest, public ::testing::WithParamInterface<SprayCase> {
protected:
    ~WorkSprayTest() override { WorkSpray::density = 1; }

    // Long fields across the vehicles' way north, so a crossing works many rows.
    static FarmSceneOptions LongFields() {
        FarmSceneOptions o = NoLevelFrame();
        for (FarmFieldLayout& f : o.fields) {
            f.tilesX = 3;
            f.tilesZ = 7;
        }
        return o;
    }

    FarmVehicle TakeMachine(MachineType machine) {
        if (!IsAttachable(machine)) {
            const int index = machine == MachineType::Harvestor_Wheat ? 1 : 2;
            farm.levelManager->CycleVehicles(index);
            Step();
            return index == 1 ? farm.wheatHarvester : farm.cornHarvester;
        }
        const FarmingMachineryPart& parked = *farm.parked[static_cast<size_t>(machine) - 2];
        farm.tractor.object->transform().SetPosition(parked.transform().position() - Vec3{0, 0, 3});
        Step(2);
        Press("Mount");
        EXPECT_EQ(farm.tractor.machinery->_machineType, machine);
        return farm.tractor;
    }

    static WorkSpray* SprayOf(const FarmVehicle& v) {
        FarmingMachinery& m = *v.machinery;
        SceneObject* part =
            m._machineType == MachineType::Tractor ? nullptr : m.InteractingObject.Get();
        if (const MachineryEquipment* e = m.Equipment(m._machineType)) {
            part = e->InteractingObject.Get();
        }
        return part ? part->GetComponentInChildren<WorkSpray>(true) : nullptr;
    }

    // South of the field, facing it, on the grass.
    void StandBefore(const FarmVehicle& v, const Field_Manager& field) {
        const Vec3 c = field.transform().position();
        v.object->transform().SetPosition({c.x, 0, c.z - 14});
        Step(2);
    }

    // Across the field at full throttle, noting the most puffs seen in the air at once, and
    // on each frame that threw one, how far the nearest puff was from where the spray leaves
    // the machine: a new puff starts there, whatever the trail behind does.
    struct Crossing {
        int most = 0;
        float worstNewest = 0;
        int throwingFrames = 0;
    };
    Crossing Cross(const FarmVehicle& v, const Field_Manager& field, const WorkSpray& spray) {
        Crossing out;
        const float end = field.transform().position().z + 9;
        int64_t thrown = spray.thrown();
        DriveUntil(v, [&] {
            out.most = std::max(out.most, spray.liveCount());
            if (spray.thrown() > thrown) {
                thrown = spray.thrown();
                ++out.throwingFrames;
                const Vec3 from = spray.source->transform().position();
                float nearest = 1e9f;
                for (Vec3 p : spray.Positions()) {
                    nearest = std::min(nearest, Distance(p, from));
                }
                out.worstNewest = std::max(out.worstNewest, nearest);
            }
            return Z(v) > end;
        });
        return out;
    }
};

TEST_P(WorkSprayTest, ThrowsOnlyWhileTheMachineWorksGround) {
    const SprayCase& c = GetParam();
    Open(LongFields());
    Field_Manager& field = *farm.Field(c.field);
    field.SetStatus(c.status);
    const FarmVehicle v = TakeMachine(c.machine);
    WorkSpray* spray = SprayOf(v);
    ASSERT_NE(spray, nullptr);

    StandBefore(v, field);
    Step(30);
    EXPECT_EQ(spray->thrown(), 0) << "hitched but not started, the part is lifted";

    farm.levelManager->ActivateMachine();
    ASSERT_TRUE(v.machinery->isReady);
    Step(30);
    EXPECT_EQ(spray->thrown(), 0) << "started on the grass, it works no ground";

    const Crossing crossing = Cross(v, field, *spray);
    EXPECT_GT(field.CurrentProgress, 50) << "it worked the field";
    EXPECT_GE(crossing.most, 5) << "a cloud, not a speck";
    ASSERT_GT(crossing.throwingFrames, 10);
    // Half the widest boom and a frame's flight: thrown from the machine, not across the farm.
    EXPECT_LT(crossing.worstNewest, 3.5f);

    // Past the field it dies away, and throws no more while it drives on.
    Run(2);
    EXPECT_EQ(spray->liveCount(), 0);
    const int64_t before = spray->thrown();
    Run(1);
    EXPECT_EQ(spray->thrown(), before);
}

TEST_P(WorkSprayTest, StoppingTheMachineClearsItsCloud) {
    const SprayCase& c = GetParam();
    Open(LongFields());
    Field_Manager& field = *farm.Field(c.field);
    field.SetStatus(c.status);
    const FarmVehicle v = TakeMachine(c.machine);
    WorkSpray* spray = SprayOf(v);
    ASSERT_NE(spray, nullptr);
    StandBefore(v, field);
    farm.levelManager->ActivateMachine();
    DriveUntil(v, [&] { return spray->liveCount() >= 5; });
    ASSERT_GE(spray->liveCount(), 5);

    farm.levelManager->ActivateMachine();
    Step();
    ASSERT_FALSE(v.machinery->isReady);
    EXPECT_EQ(spray->liveCount(), 0);
    const int64_t before = spray->thrown();
    // Started again at once, on a field whose worked rows lie behind it: the old work does
    // not light the spray for a moment.
    farm.levelManager->ActivateMachine();
    Step(10);
    EXPECT_EQ(spray->thrown(), before);
}

const SprayCase kSprayCases[] = {
    {"PloughDust", MachineType::Plowing_Machine, "WheatField", CropStatus::Plained},
    {"ClearerDust", MachineType::Plaining_Machine, "WheatField", CropStatus::Cultivated},
    {"SeederSeed", MachineType::Seeding_Machine, "WheatField", CropStatus::Plowed},
    {"WateringRigWater", MachineType::Watering_Machine, "WheatField", CropStatus::SowedSeeds},
    {"SprayerMist", MachineType::Spraying_Machine, "WheatField", CropStatus::Waterd},
    {"WheatHarvesterChaff", MachineType::Harvestor_Wheat, "WheatField", CropStatus::Riped},
    {"CornHarvesterChaff", MachineType::Harvestor_Corn, "CornField", CropStatus::Riped},
};
INSTANTIATE_TEST_SUITE_P(EveryMachine, WorkSprayTest, ::testing::ValuesIn(kSprayCases),
                         [](const auto& p) { return std::string(p.param.label); });

// One farm of its own per crossing: the wheat harvester across its ripe field, with the
// player's graphics quality saved as given.
class QualityCrossing : public FarmTest {
public:
    void TestBody() override {}

    int64_t Thrown(GraphicsQuality quality) {
        PlayerSettings settings = PlayerSettings::Load();
        settings.quality = quality;
        settings.Save();
        FarmSceneOptions o = NoLevelFrame();
        o.fields[0].tilesZ = 7;
        Open(o);
        Field_Manager& field = *farm.Field("WheatField");
        field.SetStatus(CropStatus::Riped);
        farm.levelManager->CycleVehicles(1);
        Step();
        const FarmVehicle v = farm.wheatHarvester;
        const Vec3 c = field.transform().position();
        v.object->transform().SetPosition({c.x, 0, c.z - 14});
        Step(2);
        farm.levelManager->ActivateMachine();
        const WorkSpray& spray =
            *v.machinery->InteractingObject->GetComponentInChildren<WorkSpray>(true);
        DriveUntil(v, [&] { return Z(v) > c.z + 9; });
        EXPECT_GT(field.CurrentProgress, 50);
        WorkSpray::density = 1;
        return spray.thrown();
    }
};

TEST(WorkSprayQualityTest, ALowerQualityThrowsFewerPuffsOverTheSameCrossing) {
    const int64_t high = QualityCrossing().Thrown(GraphicsQuality::High);
    const int64_t medium = QualityCrossing().Thrown(GraphicsQuality::Medium);
    const int64_t low = QualityCrossing().Thrown(GraphicsQuality::Low);
    ASSERT_GT(high, 20);
    EXPECT_LT(medium, high);
    EXPECT_GT(low, 0);
    EXPECT_LT(low, high / 2);
}

}  // namespace
}  // namespace furrow::content::test
