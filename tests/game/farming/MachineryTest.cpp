// The tractor and its machines: hitching, unhitching, swapping, starting, and what the
// driven vehicle tells the HUD.

#include <ostream>

#include "tests/game/farming/FarmingFixture.h"

namespace furrow::test {
namespace {

// A copy of where an object stands, taken by value so that it can still be compared after the
// object has moved or been hidden.
struct Pose {
    Vec3 position;
    Quat rotation;
};
Pose PoseOf(const SceneObject& o) {
    return {o.transform().position(), o.transform().rotation()};
}
// Compares with small tolerances, since poses pass through float arithmetic. Both checks are
// non-fatal, so a failure reports position and rotation together, each with the object's name.
void ExpectPose(const SceneObject& o, const Pose& p) {
    EXPECT_TRUE(ApproxEqual(o.transform().position(), p.position, 1e-3f)) << o.name();
    EXPECT_LT(Angle(o.transform().rotation(), p.rotation), 0.05f) << o.name();
}

TEST_F(FarmingTest, HitchThenUnhitchPutsTheParkedMachineWhereTheMountedOneWas) {
    Vehicle tractor;
    FarmingMachineryPart* plough = nullptr;
    Level_Manager* level = nullptr;
    Open([&](Scene& s) {
        tractor = AddTractor(s, {0, 0, 0});
        plough = &AddParked(s, MachineType::Plowing_Machine, {20, 0, 0}, 90);
        level = &AddLevel(s, {tractor.body}, {plough});
    });
    Step();
    // The mounted plough is a separate object on the tractor, not the parked one moved over.
    // Hitching hides the parked object and shows this one, and unhitching does the reverse.
    SceneObject& mounted = *tractor.machinery->PlowingMachine.MainObject;

    // Mount far from any parked machine does nothing.
    LogCapture log;
    // The tractor is still at the origin, 20 units from the plough. The "bs" line goes with a
    // successful hitch, so its absence shows that the press was ignored.
    PressMount();
    EXPECT_FALSE(tractor.machinery->isMounted);
    EXPECT_FALSE(log.Contains("bs"));

    // Deliberately one unit off on two axes and turned to 10, so the pose check after the hitch
    // can tell what the tractor keeps from what it takes over.
    Place(tractor, {21, 0, 1}, 10);
    // The zone learns of the tractor only while frames run. Without these steps inTrigger would
    // not be set and the press would find nothing to hitch.
    Step(2);
    ASSERT_TRUE(plough->inTrigger);
    PressMount();
    EXPECT_TRUE(log.Contains("bs"));
    EXPECT_TRUE(FadeStarted(*level));
    EXPECT_TRUE(tractor.machinery->isMounted);
    EXPECT_EQ(tractor.machinery->_machineType, MachineType::Plowing_Machine);
    EXPECT_FALSE(plough->object().activeSelf());
    EXPECT_TRUE(mounted.activeSelf());
    EXPECT_FALSE(tractor.machinery->PlowingMachine.InteractingObject->activeSelf())
        << "hitched, not started";
    // The tractor keeps its own position, (21, 0, 1), but turns from 10 to the parked plough's
    // heading of 90.
    ExpectPose(*tractor.body, {{21, 0, 1}, Quat::Euler(0, 90, 0)});
    Step(5);
    EXPECT_TRUE(tractor.machinery->isMounted) << "the press that hitched did not unhitch";

    Place(tractor, {-30, 0, 40}, 200);
    Step(2);
    // Read before the press, while the plough is still mounted. The parked one must reappear at
    // this pose, not at (20, 0, 0) where it was picked up.
    const Pose where = PoseOf(mounted);
    PressMount();
    EXPECT_FALSE(tractor.machinery->isMounted);
    EXPECT_EQ(tractor.machinery->_machineType, MachineType::Tractor);
    EXPECT_FALSE(mounted.activeSelf());
    ASSERT_TRUE(plough->object().activeSelf());
    ExpectPose(plough->object(), where);

    // Standing again, its hitch zone works: it holds the tractor it was put down behind.
    Step(2);
    EXPECT_TRUE(plough->inTrigger);
    EXPECT_EQ(plough->enterTransfrom.Get(), tractor.body);
}

TEST_F(FarmingTest, UnhitchingAStartedMachineStopsItAndTheNextStartsAtOnePress) {
    Vehicle tractor;
    FarmingMachineryPart *seeder = nullptr, *waterer = nullptr;
    Open([&](Scene& s) {
        tractor = AddTractor(s, {0, 0, 0});
        seeder = &AddParked(s, MachineType::Seeding_Machine, {20, 0, 0});
        waterer = &AddParked(s, MachineType::Watering_Machine, {40, 0, 0});
        AddLevel(s, {tractor.body}, {seeder, waterer});
    });
    Step();
    // Both parts belong to the tractor, so these references hold whichever machine is hitched at
    // the moment.
    SceneObject& seederPart = *tractor.machinery->SeedingMachine.InteractingObject;
    SceneObject& watererPart = *tractor.machinery->WateringMachine.InteractingObject;

    Place(tractor, {20, 0, 0});
    Step(2);
    PressMount();
    StartStop(tractor);
    // Fatal, because the rest of the test means something only if a running machine is about to be
    // put down.
    ASSERT_TRUE(tractor.machinery->isReady);
    ASSERT_TRUE(seederPart.activeSelf());

    // Far from the waterer's zone, so the press can only put the seeder down. Inside another
    // machine's zone the same press would swap the two instead.
    Place(tractor, {0, 0, -40});
    Step(2);
    PressMount();
    ASSERT_FALSE(tractor.machinery->isMounted);
    EXPECT_FALSE(tractor.machinery->isReady) << "a machine put down stops";
    EXPECT_FALSE(seederPart.activeSelf());

    Place(tractor, {40, 0, 0});
    Step(2);
    PressMount();
    ASSERT_EQ(tractor.machinery->_machineType, MachineType::Watering_Machine);
    // The start button toggles isReady. A value left over from the seeder would turn the first
    // press on the waterer into a stop, and the player would have to press twice.
    EXPECT_FALSE(tractor.machinery->isReady);
    EXPECT_FALSE(watererPart.activeSelf());

    StartStop(tractor);
    EXPECT_TRUE(tractor.machinery->isReady) << "one press starts the next machine";
    EXPECT_TRUE(watererPart.activeSelf());
    StartStop(tractor);
    EXPECT_FALSE(tractor.machinery->isReady);
    EXPECT_FALSE(watererPart.activeSelf());
}

TEST_F(FarmingTest, OnlyMountedMachinesAndHarvestersStart) {
    struct Case {
        const char* name;
        MachineType kind;  // a harvester's own type, or what the tractor has hitched
        bool starts;
    };
    const Case cases[] = {{"wheat harvester", MachineType::Harvestor_Wheat, true},
                          {"corn harvester", MachineType::Harvestor_Corn, true},
                          {"tractor with plough", MachineType::Plowing_Machine, true},
                          {"tractor with trolley", MachineType::Trolly, false},
                          {"bare tractor", MachineType::Tractor, false}};
    std::vector<Vehicle> made;
    Open([&](Scene& s) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Vec3 at{10.0f * static_cast<float>(i), 0, 0};
            const MachineType kind = cases[i].kind;
            // Harvesters are vehicles of their own kind. The other kinds all begin as a plain
            // tractor and get their machine hitched later, in the loop below.
            made.push_back(kind == MachineType::Harvestor_Wheat ||
                                   kind == MachineType::Harvestor_Corn
                               ? AddHarvester(s, kind, at)
                               : AddTractor(s, at));
        }
    });
    Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const Vehicle& v = made[i];
        // The moving part sits in one of two places: on the vehicle itself, or on the equipment
        // entry of the hitched machine, which replaces this value below. It may be null, hence the
        // test before it is used.
        SceneObject* part = v.machinery->InteractingObject.Get();
        if (IsAttachable(c.kind)) {
            // Hitches by the message alone, with no parked machine, zone or button press, so that
            // this test depends only on starting.
            SendCall(*v.body, "SwitchMachines", c.kind, Receiver::Required);
            part = Equipment(*v.machinery, c.kind).InteractingObject.Get();
        }
        LogCapture log;
        // Three presses: a machine that can start goes on, off and on again, while one that cannot
        // stays off throughout.
        for (bool expected : {c.starts, false, c.starts}) {
            StartStop(v);
            EXPECT_EQ(v.machinery->isReady, expected);
            if (part) {
                EXPECT_EQ(part->activeSelf(), expected);
            }
        }
        // The line is written for each press, even when the vehicle refuses to start, so the count
        // is 3 in every case.
        EXPECT_EQ(log.Count("hi"), 3);
    }
}

TEST_F(FarmingTest, TheHudFollowsOnlyTheDrivenVehicle) {
    Vehicle tractor, harvester;
    vHUDController* hud = nullptr;
    Open([&](Scene& s) {
        tractor = AddTractor(s, {0, 0, 0});
        harvester = AddHarvester(s, MachineType::Harvestor_Corn, {10, 0, 0});
        hud = &AddHud(s);
        tractor.car->canControl = true;
    });
    SceneObject& ready = *hud->machineReady;
    SceneObject& mounted = *hud->machineMounted;
    Step();
    // Sets the harvester running while the tractor is the driven one. Its state must not reach the
    // HUD until control passes to it.
    StartStop(harvester);
    Step();
    EXPECT_FALSE(ready.activeSelf()) << "the harvester runs, but the tractor is driven";
    EXPECT_FALSE(mounted.activeSelf());

    // A trolley can be mounted but not started, so the two HUD signs have to differ: mounted on,
    // ready off.
    SendCall(*tractor.body, "SwitchMachines", MachineType::Trolly, Receiver::Required);
    Step();
    EXPECT_FALSE(ready.activeSelf());
    EXPECT_TRUE(mounted.activeSelf());

    // Both flags change before the next step, so no frame runs with two driven vehicles or none.
    // The harvester is running with nothing hitched, which turns both signs round.
    tractor.car->canControl = false;
    harvester.car->canControl = true;
    Step();
    EXPECT_TRUE(ready.activeSelf());
    EXPECT_FALSE(mounted.activeSelf());

    // Nobody driven: nothing is sent, so the HUD keeps what it showed.
    harvester.car->canControl = false;
    // This second press stops the harvester, which has been running since the first. The ready
    // sign still stays on, because no driven vehicle reports the change.
    StartStop(harvester);
    Step();
    EXPECT_TRUE(ready.activeSelf());
}

// Which components update first: the parked machines or the tractor.
class UpdateOrder : public FarmingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UpdateOrder, MountInAnotherMachinesZoneSwapsCleanly) {
    const bool parkedFirst = GetParam();
    Vehicle tractor;
    FarmingMachineryPart *plough = nullptr, *seeder = nullptr;
    Open([&](Scene& s) {
        // The same objects are made in either order, and that order decides which updates first. A
        // press must have the same result both ways, though parked machines and tractor both react
        // to it.
        if (parkedFirst) {
            plough = &AddParked(s, MachineType::Plowing_Machine, {20, 0, 0});
            seeder = &AddParked(s, MachineType::Seeding_Machine, {40, 0, 0}, 45);
        }
        tractor = AddTractor(s, {0, 0, 0});
        if (!parkedFirst) {
            plough = &AddParked(s, MachineType::Plowing_Machine, {20, 0, 0});
            seeder = &AddParked(s, MachineType::Seeding_Machine, {40, 0, 0}, 45);
        }
        AddLevel(s, {tractor.body}, {plough, seeder});
    });
    Step();
    FarmingMachinery& m = *tractor.machinery;
    SceneObject& ploughMounted = *m.PlowingMachine.MainObject;
    SceneObject& seederMounted = *m.SeedingMachine.MainObject;

    Place(tractor, {20, 0, 0});
    Step(2);
    PressMount();
    ASSERT_TRUE(m.isMounted) << "the hitch is not undone by its own press";
    ASSERT_EQ(m._machineType, MachineType::Plowing_Machine);

    Place(tractor, {40, 0, 1}, 300);
    Step(2);
    ASSERT_TRUE(seeder->inTrigger);
    // Read while the plough is still mounted, since the swap hides it and puts the parked one down
    // at this pose.
    const Pose ploughWas = PoseOf(ploughMounted);
    PressMount();
    EXPECT_TRUE(m.isMounted);
    EXPECT_EQ(m._machineType, MachineType::Seeding_Machine);
    // Each machine has a mounted and a parked object, and exactly one of the two may be active
    // after the swap. The four checks cover both pairs.
    EXPECT_TRUE(seederMounted.activeSelf());
    EXPECT_FALSE(ploughMounted.activeSelf());
    EXPECT_FALSE(seeder->object().activeSelf());
    ASSERT_TRUE(plough->object().activeSelf()) << "the plough is put down, not lost";
    ExpectPose(plough->object(), ploughWas);
    // As with a plain hitch, the position stays and the heading comes from the parked machine: 300
    // becomes 45.
    ExpectPose(*tractor.body, {{40, 0, 1}, Quat::Euler(0, 45, 0)});

    // The plough stands beside the tractor now: the next press swaps back.
    Step(3);
    ASSERT_TRUE(plough->inTrigger);
    const Pose seederWas = PoseOf(seederMounted);
    PressMount();
    EXPECT_EQ(m._machineType, MachineType::Plowing_Machine);
    EXPECT_FALSE(plough->object().activeSelf());
    ASSERT_TRUE(seeder->object().activeSelf());
    ExpectPose(seeder->object(), seederWas);
    // No further press comes, so nothing may change, even though the seeder now stands beside the
    // tractor.
    Step(5);
    EXPECT_EQ(m._machineType, MachineType::Plowing_Machine);
    EXPECT_TRUE(m.isMounted);
}

// The generator replaces the default parameter names with readable ones. GoogleTest needs them
// unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, UpdateOrder, ::testing::Bool(), [](const auto& paramInfo) {
    return paramInfo.param ? std::string("ParkedMachinesFirst") : std::string("TractorFirst");
});

TEST_F(FarmingTest, AParkedMachineStaysWhenNothingOnTheTaggedObjectCanHitchIt) {
    FarmingMachineryPart* plough = nullptr;
    SceneObject* impostor = nullptr;
    Open([&](Scene& s) {
        plough = &AddParked(s, MachineType::Plowing_Machine, {0, 0, 0});
        impostor = &s.CreateObject("Impostor");
        impostor->SetTag("Tractor");
        // It starts outside the zone and is moved in after the first step, so that it enters the
        // zone while the scene is running.
        impostor->transform().SetPosition({0, 0, 30});
        impostor->AddComponent<BoxCollider>(Vec3{0, 1, 0}, Vec3{2, 1, 3}, false);
    });
    Step();
    impostor->transform().SetPosition({0, 0, 1});
    Step(2);
    // The tag is enough to set off the zone, though the object has no machinery. That makes the
    // press reach the hitch attempt.
    ASSERT_TRUE(plough->inTrigger);
    LogCapture log;
    PressMount();
    // The hitch is sent as a message that requires a receiver, and exactly one error reports that
    // there was none. The plough may hide only once the hitch is accepted, or it would vanish with
    // nobody towing it.
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u) << "no receiver for SwitchMachines";
    EXPECT_TRUE(plough->object().activeSelf());
}

TEST_F(FarmingTest, EnableParticleByNameShowsTheHighlight) {
    FarmingMachineryPart* trolley = nullptr;
    Open([&](Scene& s) { trolley = &AddParked(s, MachineType::Trolly, {0, 0, 0}); });
    Step();
    LogCapture log;
    // The method is looked up by its name at run time, so renaming it would still compile and fail
    // only here.
    EXPECT_TRUE(SendCall(trolley->object(), "EnableParticle", {}, Receiver::Required));
    EXPECT_TRUE(log.Contains("Enabled Particle"));
    EXPECT_TRUE(trolley->_particle->activeSelf());
}

}  // namespace
}  // namespace furrow::test
