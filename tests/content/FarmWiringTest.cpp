// What the farm builder wires together: vehicles and machines where the game looks for
// them, fields with their tiles, one driven vehicle, and a HUD that follows it.

#include "engine/core/Log.h"
#include "engine/physics/TriggerGrid.h"
#include "game/farming/FarmingTrigger.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

// Every reference a component needs is there: no "missing" line from any hook, with or
// without the level frame.
class FarmOpenTest : public FarmTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FarmOpenTest, OpensAndRunsWithoutASceneError) {
    // The capture starts before the farm opens, so lines logged while the scene is built are
    // caught as well as those from the run.
    LogCapture log;
    FarmSceneOptions options;
    options.withLevelFlow = GetParam();
    Open(options);
    Run(1);
    // Comparing with an empty list, rather than checking a count, makes a failure print the lines
    // themselves.
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(LevelFrame, FarmOpenTest, ::testing::Bool());

// The order of playerVehicles is checked first because CycleVehicles takes an index into it, and
// other tests pass 1 and 2 for the two harvesters.
TEST_F(FarmTest, OnlyTheTractorIsDrivenAfterSetUpAndTheCameraFollowsIt) {
    Open();
    const Level_Manager& level = *farm.levelManager;
    ASSERT_EQ(level.playerVehicles.size(), 3u);
    EXPECT_EQ(level.playerVehicles[0], farm.tractor.object.Get());
    EXPECT_EQ(level.playerVehicles[1], farm.wheatHarvester.object.Get());
    EXPECT_EQ(level.playerVehicles[2], farm.cornHarvester.object.Get());
    int driven = 0;
    // All three vehicles stay active in the scene; being driven is a matter of canControl alone.
    // The count of one and the tractor's own flag together prove that it is the tractor and no
    // other.
    for (const Ref<SceneObject>& v : level.playerVehicles) {
        ASSERT_TRUE(v->activeInHierarchy()) << v->name();
        driven += v->GetComponent<VehicleController>()->canControl ? 1 : 0;
    }
    EXPECT_EQ(driven, 1);
    EXPECT_TRUE(farm.tractor.controller->canControl);
    // The two cameras hold different things: one targets the vehicle's controller component, the
    // other its scene object. Both must point to the tractor.
    EXPECT_EQ(farm.followCamera->target.Get(), farm.tractor.controller.Get());
    EXPECT_EQ(farm.cameraController->target.Get(), farm.tractor.object.Get());
    EXPECT_EQ(level._playerCamera.Get(), farm.camera.Get());
    EXPECT_EQ(Camera::main(), farm.camera.Get());
}

TEST_F(FarmTest, EveryVehicleCarriesAControllerAndItsMachinery) {
    Open();
    struct Case {
        // A pointer to the member of FarmScene, because the vehicles exist only once Open has
        // filled `farm`.
        FarmVehicle FarmScene::*vehicle;
        MachineType type;
        const char* tag;
    } cases[] = {
        {&FarmScene::tractor, MachineType::Tractor, "Tractor"},
        {&FarmScene::wheatHarvester, MachineType::Harvestor_Wheat, "Player"},
        {&FarmScene::cornHarvester, MachineType::Harvestor_Corn, "Player"},
    };
    for (const Case& c : cases) {
        const FarmVehicle& v = farm.*c.vehicle;
        SCOPED_TRACE(v.object->name());
        ASSERT_NE(v.object->GetComponent<VehicleController>(), nullptr);
        ASSERT_NE(v.object->GetComponent<FarmingMachinery>(), nullptr);
        // The machinery reports what the vehicle is itself. For the tractor this is Tractor while
        // nothing is hitched, and it changes to the machine's type after a hitch.
        EXPECT_EQ(v.machinery->_machineType, c.type);
        // The body that hitch zones and objective zones meet sits on the vehicle itself.
        const auto* body = v.object->GetComponent<BoxCollider>();
        ASSERT_NE(body, nullptr);
        // The vehicle's body is solid, whereas the zones it enters are triggers. The tag differs
        // too: the harvesters carry "Player" and the tractor "Tractor".
        EXPECT_FALSE(body->isTrigger());
        EXPECT_TRUE(body->CompareTag(c.tag));
    }
    for (const FarmVehicle* h : {&farm.wheatHarvester, &farm.cornHarvester}) {
        SceneObject* header = h->machinery->InteractingObject.Get();
        ASSERT_NE(header, nullptr);
        EXPECT_FALSE(header->activeSelf());
        // The header is hidden at this point, so the search has to include inactive objects, which
        // is what `true` asks for.
        auto* zone = header->GetComponentInChildren<FarmingTrigger>(true);
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->particle.IsAlive()) << "harvesters show a work effect";
    }
}

// Each machine exists twice on the farm: as a hidden copy under the tractor, checked here, and as
// a parked one that stands in the field. The copy is a chain of main object, working part and
// zone, and each link is checked because the next one is reached through it.
TEST_F(FarmTest, TheTractorCarriesEachMachineWithAWorkingZoneBelowItsWorkingPart) {
    Open();
    FarmingMachinery& tractor = *farm.tractor.machinery;
    struct Case {
        MachineryEquipment FarmingMachinery::*record;
        bool effect;
    } cases[] = {
        {&FarmingMachinery::PlainingMachine, true}, {&FarmingMachinery::PlowingMachine, true},
        {&FarmingMachinery::SeedingMachine, true},  {&FarmingMachinery::WateringMachine, true},
        {&FarmingMachinery::SprayingMachine, true}, {&FarmingMachinery::Trolly, false},
    };
    for (const Case& c : cases) {
        const MachineryEquipment& e = tractor.*c.record;
        // These references are asserted, not expected, since the lines after them dereference the
        // objects.
        ASSERT_TRUE(e.MainObject.IsAlive());
        SceneObject& main = *e.MainObject;
        SCOPED_TRACE(main.name());
        // The main object must hang directly from the tractor, while the working part may sit at
        // any depth below the main object.
        EXPECT_EQ(main.transform().parent(), &farm.tractor.object->transform());
        EXPECT_FALSE(main.activeSelf()) << "nothing is hitched at start";
        ASSERT_TRUE(e.InteractingObject.IsAlive());
        EXPECT_TRUE(e.InteractingObject->transform().IsChildOf(main.transform()));
        auto* zone = e.InteractingObject->GetComponentInChildren<FarmingTrigger>(true);
        ASSERT_NE(zone, nullptr);
        // Compared by address: the search upwards from the zone must end at this tractor's
        // machinery and not at another component on the way.
        EXPECT_EQ(zone->GetComponentInParent<FarmingMachinery>(), &tractor)
            << "the machinery the zone asks once it is shown";
        ASSERT_NE(zone->GetComponent<BoxCollider>(), nullptr);
        EXPECT_TRUE(zone->GetComponent<BoxCollider>()->isTrigger());
        // The comparison works both ways, so a trolley zone that had an effect would fail just as
        // a plough without one would.
        EXPECT_EQ(zone->particle.IsAlive(), c.effect);
        EXPECT_NE(main.GetComponent<MeshRenderer>()->mesh, nullptr);
    }
}

TEST_F(FarmTest, EveryParkedMachineStandsAtItsToolIndex) {
    Open();
    const std::vector<Ref<SceneObject>>& tools = farm.levelManager->playerTools;
    // Types 2 to 7 fill slots 0 to 5, and one empty slot follows them.
    ASSERT_EQ(tools.size(), 7u);
    for (int type = 2; type <= 7; ++type) {
        // The slot is the type less 2, so type 2 is in slot 0 and type 7 in slot 5. TakeMachine in
        // the sound tests uses the same sum.
        const size_t index = static_cast<size_t>(type) - 2;
        SCOPED_TRACE(type);
        ASSERT_TRUE(tools[index].IsAlive());
        auto* part = tools[index]->GetComponent<FarmingMachineryPart>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->_machineryPart, static_cast<MachineType>(type));
        // The fixture's list and the level manager's list must name the same object, because tests
        // position the tractor by one and the game reads the other.
        EXPECT_EQ(farm.parked[index].Get(), part);
        const auto* zone = part->GetComponent<BoxCollider>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isTrigger());
        ASSERT_TRUE(part->_particle.IsAlive());
        EXPECT_FALSE(part->_particle->activeSelf()) << "highlights wait for EnableParticle";
    }
    // The delivery levels fetch the trolley both at index 5 and at length - 2.
    EXPECT_EQ(tools[tools.size() - 2], tools[5]);
    // The empty last slot is what makes both lookups agree: with seven slots, length - 2 is 5. A
    // slot more or less would move the second lookup away from the trolley.
    EXPECT_TRUE(tools[6].IsEmpty());
}

TEST_F(FarmTest, FieldsTakeTheirTileCountsAndShowTheirStatusFromTheStart) {
    struct Case {
        FarmType crop;
        CropStatus status;
        int tilesX, tilesZ;
        bool plants;
    } cases[] = {
        {FarmType::Wheat, CropStatus::Plained, 2, 2, false},
        {FarmType::Corn, CropStatus::Riped, 3, 1, true},
        {FarmType::Wheat, CropStatus::SowedSeeds, 1, 4, true},
    };
    FarmSceneOptions options = NoLevelFrame();
    // The default fields are dropped, so the indexes of farm.fields match those of `cases`.
    options.fields.clear();
    for (const Case& c : cases) {
        FarmFieldLayout layout;
        layout.name = "Field" + std::to_string(options.fields.size());
        layout.farmType = c.crop;
        layout.status = c.status;
        // The size of the list before the push gives the spacing, so the three centres lie at x =
        // 0, 60 and 120 and the fields do not overlap.
        layout.centre = {60.0f * static_cast<float>(options.fields.size()), 0, 24};
        layout.tilesX = c.tilesX;
        layout.tilesZ = c.tilesZ;
        options.fields.push_back(layout);
    }
    Open(options);
    ASSERT_EQ(farm.fields.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Field_Manager& field = *farm.fields[i];
        SCOPED_TRACE(field.object().name());
        // The expected counts are 4, 3 and 4. Anything else placed under a field would raise its
        // child count, so helpers and decorations must hang elsewhere.
        EXPECT_EQ(field.transform().childCount(), c.tilesX * c.tilesZ) << "tiles only";
        const std::vector<Crop_Entity*> tiles = Tiles(field);
        ASSERT_EQ(static_cast<int>(tiles.size()), c.tilesX * c.tilesZ);
        // One trigger for the field, a cell per tile around it.
        const auto* grid = field.GetComponent<TriggerGrid>();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->isTrigger());
        ASSERT_EQ(grid->cellCount(), c.tilesX * c.tilesZ);
        for (int cell = 0; cell < grid->cellCount(); ++cell) {
            const SceneObject* tile = grid->CellObject(cell);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(&tile->transform().parent()->object(), &field.object());
            // The point tested is 0.1 above the tile's origin, so the answer does not hang on
            // whether a point on the floor of the box counts as inside.
            EXPECT_TRUE(
                grid->CellWorldBox(cell).Contains(tile->transform().position() + Vec3{0, 0.1f, 0}));
        }
        for (const Crop_Entity* tile : tiles) {
            EXPECT_EQ(tile->_fieldManager.Get(), &field);
            // A tile has no collider of its own, since the field's grid does the detecting for it.
            EXPECT_EQ(tile->GetComponent<BoxCollider>(), nullptr);
            EXPECT_EQ(GroundOf(*tile), Look(c.crop, c.status)._material);
            const SceneObject* visual = VisualOf(*tile);
            // The visual object is there even on a field without plants; what is absent then is
            // its MeshRenderer.
            ASSERT_NE(visual, nullptr);
            const auto* plants = visual->GetComponent<MeshRenderer>();
            EXPECT_EQ(plants != nullptr, c.plants);
            if (plants) {
                // The mesh is compared with that of the look's own object, so tiles of the same
                // crop and status share one mesh.
                EXPECT_EQ(plants->mesh,
                          Look(c.crop, c.status)._object->GetComponent<MeshRenderer>()->mesh);
            }
        }
        EXPECT_EQ(field.CurrentProgress, 0);
    }
}

TEST_F(FarmTest, TheHudIndicatorsFollowTheDrivenVehicle) {
    Open();
    const vHUDController& hud = *farm.hud;
    auto shown = [](const Ref<SceneObject>& o) { return o->activeSelf(); };
    EXPECT_FALSE(shown(hud.machineMounted));
    EXPECT_FALSE(shown(hud.machineReady));

    // Into the plough's hitch zone by hand, then hitch it.
    farm.tractor.object->transform().SetPosition({0, 0, 5});
    Step(2);
    ASSERT_TRUE(farm.parked[2]->inTrigger);
    Press("Mount");
    ASSERT_TRUE(farm.tractor.machinery->isMounted);
    // The indicators are refreshed during a frame, so each change of state is followed by a step
    // before the HUD is read.
    Step();
    EXPECT_TRUE(shown(hud.machineMounted));

    // The plough stays hitched to the tractor while the harvester is driven. An indicator that
    // remembered the last hitch, instead of asking the driven vehicle, would stay lit here.
    farm.levelManager->CycleVehicles(1);
    farm.levelManager->ActivateMachine();
    Step();
    EXPECT_FALSE(shown(hud.machineMounted)) << "the harvester hitches nothing";
    EXPECT_TRUE(shown(hud.machineReady)) << "its header is down";

    farm.levelManager->CycleVehicles(0);
    Step();
    // Back on the tractor, its own state shows again: still hitched, and not ready, because
    // ActivateMachine was called while the harvester was driven.
    EXPECT_TRUE(shown(hud.machineMounted));
    EXPECT_FALSE(shown(hud.machineReady)) << "the plough was never started";
}

}  // namespace
}  // namespace furrow::content::test
