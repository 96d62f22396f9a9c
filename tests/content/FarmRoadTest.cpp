// The road of a task, as a player drives it: up to a parked machine, hitch, start, across a
// field; and the same with a harvester; and through the on-screen controls.

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScalePulse.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

// Averages the whole main texture and drops alpha, so two ground materials can be compared as one
// colour each. The material must have a main texture, since it is dereferenced unchecked.
Vec3 Rgb(const std::shared_ptr<Material>& m) {
    const Vec4 c = m->mainTexture()->Average();
    return {c.x, c.y, c.z};
}

TEST_F(FarmTest, DriveToThePloughHitchItStartItAndPloughTheWheatField) {
    Open();
    Field_Manager& wheat = *farm.Field("WheatField");
    // Parked machines are indexed by their type's value minus 2, so slot 2 holds type 4. The hitch
    // below shows that this is the plough.
    FarmingMachineryPart& plough = *farm.parked[2];
    FarmingMachinery& tractor = *farm.tractor.machinery;
    const std::vector<Crop_Entity*> tiles = Tiles(wheat);
    // Taken before any work is done, because ploughing gives the tile another ground material and
    // the old colour could no longer be read from it.
    const Vec3 unworked = Rgb(GroundOf(*tiles.front()));

    ASSERT_TRUE(DriveUntil(farm.tractor, [&] { return plough.inTrigger; }));
    EXPECT_GT(Z(farm.tractor), 1.0f) << "it drove there";

    Press("Mount");
    ASSERT_TRUE(tractor.isMounted);
    EXPECT_EQ(tractor._machineType, MachineType::Plowing_Machine);
    EXPECT_FALSE(plough.object().activeSelf()) << "the parked plough went onto the tractor";
    EXPECT_TRUE(tractor.PlowingMachine.MainObject->activeSelf());
    EXPECT_TRUE(farm.levelManager->FadeImg->GetComponent<Image>()->enabled()) << "a fade hides it";

    // Hitching alone shows only the machine's main object. The working part appears once the
    // machine is started, and without it no tile would be worked on the way across.
    farm.levelManager->ActivateMachine();
    ASSERT_TRUE(tractor.isReady);
    EXPECT_TRUE(tractor.PlowingMachine.InteractingObject->activeSelf());

    // Seeded with the starting value and extended only on a change, so readings of 0, 0, 50, 50,
    // 100 are kept as 0, 50, 100. That makes the size count distinct values.
    std::vector<float> progress{wheat.CurrentProgress};
    DriveUntil(farm.tractor, [&] {
        if (wheat.CurrentProgress != progress.back()) {
            progress.push_back(wheat.CurrentProgress);
        }
        // Stops by place, past the field, and not by progress. A field left half done therefore
        // still ends the drive and then fails the check for 100.
        return Z(farm.tractor) > 33;
    });
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    // Three values mean the start, the end and at least one in between. A field that jumped from 0
    // to 100 in one go would give only two.
    EXPECT_GE(progress.size(), 3u) << "the progress rose as the plough crossed the rows";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    for (const Crop_Entity* tile : tiles) {
        SCOPED_TRACE(tile->object().name());
        EXPECT_TRUE(tile->Interacted);
        EXPECT_FALSE(tile->enabled());
        EXPECT_EQ(GroundOf(*tile), Look(FarmType::Wheat, CropStatus::Plowed)._material);
        EXPECT_EQ(VisualOf(*tile), nullptr) << "ploughed ground carries nothing";
    }
    // Ploughed soil reads darker than the cleared ground it was.
    EXPECT_GT(Distance(Rgb(GroundOf(*tiles.front())), unworked), 0.05f);
    EXPECT_EQ(farm.Field("CornField")->CurrentProgress, 0);
}

TEST_F(FarmTest, SwitchToTheCornHarvesterAndHarvestTheRipeField) {
    Open();
    Field_Manager& corn = *farm.Field("CornField");
    // A copy from before the switch, compared at the end to show that the tractor stood still
    // while the harvester drove.
    const Vec3 tractorAt = farm.tractor.object->transform().position();

    // The argument is the vehicle's index: 0 is the tractor, 1 the wheat harvester and 2 the corn
    // harvester.
    farm.levelManager->CycleVehicles(2);
    Step();
    EXPECT_FALSE(farm.tractor.controller->canControl);
    EXPECT_TRUE(farm.cornHarvester.controller->canControl);
    EXPECT_EQ(farm.cameraController->target.Get(), farm.cornHarvester.object.Get());

    farm.levelManager->ActivateMachine();
    ASSERT_TRUE(farm.cornHarvester.machinery->isReady);
    ASSERT_TRUE(DriveUntil(farm.cornHarvester, [&] { return corn.CurrentProgress >= 100; }));
    for (const Crop_Entity* tile : Tiles(corn)) {
        SCOPED_TRACE(tile->object().name());
        const SceneObject* visual = VisualOf(*tile);
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->GetComponent<MeshRenderer>()->mesh,
                  Look(FarmType::Corn, CropStatus::Cultivated)
                      ._object->GetComponent<MeshRenderer>()
                      ->mesh)
            << "stubble stands where the corn was";
        // Harvesting replaces what stands on the tile but leaves the ground alone, so the material
        // is still that of the ripe status while the mesh above is already that of the cultivated
        // one.
        EXPECT_EQ(GroundOf(*tile), Look(FarmType::Corn, CropStatus::Riped)._material);
    }
    EXPECT_TRUE(ApproxEqual(farm.tractor.object->transform().position(), tractorAt))
        << "only the driven vehicle moves";
    EXPECT_EQ(farm.Field("WheatField")->CurrentProgress, 0);
}

TEST_F(FarmTest, TheTouchControlsTakeTheSameRoad) {
    Open();
    FarmingMachinery& tractor = *farm.tractor.machinery;

    // A finger near the top of the stick drives forward until it is lifted.
    const Rect stick = farm.touch.joystick->GetComponent<RectTransform>()->screenRect();
    // Centred sideways so that the tractor keeps straight, and 95% of the way up. On a stick 200
    // high that is 190, or 90 of the 100 above the middle, which is why the axis is expected above
    // 0.8.
    const Vec2 push{stick.x + stick.width * 0.5f, stick.y + stick.height * 0.95f};
    feed().BeginTouch(3, push);
    // The cap of 600 steps turns a tractor that never arrives into a failed assertion below
    // instead of an endless loop.
    for (int i = 0; i < 600 && !farm.parked[2]->inTrigger; ++i) {
        Step();
    }
    ASSERT_TRUE(farm.parked[2]->inTrigger);
    // Has to be read while the finger is still down, because the axis falls back to 0 after the
    // touch ends.
    EXPECT_GT(Input::GetAxis("Vertical"), 0.8f);
    feed().EndTouch(3, push);
    Step(2);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0) << "lifting the finger lets go";

    Tap(*farm.touch.mount);
    ASSERT_TRUE(tractor.isMounted);
    EXPECT_EQ(tractor._machineType, MachineType::Plowing_Machine);
    Tap(*farm.touch.start);
    EXPECT_TRUE(tractor.isReady);

    Tap(*farm.touch.changeVehicle);
    EXPECT_EQ(Level_Manager::vehicle, 1);
    EXPECT_TRUE(farm.wheatHarvester.controller->canControl);
    EXPECT_FALSE(farm.tractor.controller->canControl);
    EXPECT_TRUE(farm.tractor.object->activeSelf()) << "the others stay on the farm";
    EXPECT_TRUE(farm.hud->vehicleSelection[1]->activeSelf());
    EXPECT_FALSE(farm.hud->vehicleSelection[0]->activeSelf());
    EXPECT_EQ(farm.hud->changeVehicle->GetComponent<Image>()->sprite, farm.hud->vehicleSprites[1]);
}

TEST_F(FarmTest, TheConnectAndStartPromptsPulseAtTheirPlaces) {
    Open();
    auto pulsing = [](const Ref<SceneObject>& control) {
        return control->GetComponent<ScalePulse>()->enabled();
    };
    // Places the tractor directly instead of driving it. The steps afterwards let the zones notice
    // the new position before a prompt is read.
    auto moveTo = [&](Vec3 at) {
        farm.tractor.object->transform().SetPosition(at);
        Step(2);
    };
    EXPECT_FALSE(pulsing(farm.touch.mount));
    EXPECT_FALSE(pulsing(farm.touch.start));

    moveTo({0, 0, 5});  // the plough's hitch zone
    EXPECT_TRUE(pulsing(farm.touch.mount));
    moveTo({-44, 0, 0});  // the field track, away from everything
    EXPECT_FALSE(pulsing(farm.touch.mount));

    // Nothing has been hitched at this point, so being on the field is enough to make the start
    // prompt pulse.
    moveTo({0, 0, 24});  // on the wheat field
    EXPECT_TRUE(pulsing(farm.touch.start));
    moveTo({0, 0, 8});  // back among the parked machines
    EXPECT_FALSE(pulsing(farm.touch.start));
}

}  // namespace
}  // namespace furrow::content::test

namespace furrow::content::test {

TEST_F(FarmTest, TheTractorStopsAtTheNorthFenceInsteadOfDrivingThroughIt) {
    Open();
    // Between the parked plough and land clearer, which are solid too.
    farm.tractor.controller->Teleport({4, 0, 0}, Quat::Identity());
    Step();
    // Here success is the drive giving up: the condition, a tractor beyond z = 40, must not come
    // true within the limit of 15.
    EXPECT_FALSE(DriveUntil(
        farm.tractor, [&] { return Z(farm.tractor) > 40; }, 15));
    // The position is the vehicle's middle, so half the length is added to get its front. With a
    // length of 4 and a middle at z = 33.5 the nose is at 35.5, inside the band from 34.5 to 36
    // checked below.
    const float nose = Z(farm.tractor) + farm.tractor.controller->length / 2;
    EXPECT_LT(nose, 36.0f) << "the fence stands at z = 36";
    EXPECT_GT(nose, 34.5f) << "it got right up to the fence";
}

}  // namespace furrow::content::test
