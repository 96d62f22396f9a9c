// Objective zones: who completes them, the goal marker they carry and the direction arrows
// they drive, with real trigger contacts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
// FarmingMachinery holds a Ref to it; adding the component needs the whole class.
#include "engine/vehicle/VehicleController.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/MachineType.h"
#include "game/hud/DirectionalArrow.h"
#include "game/level/Level_Manager.h"
#include "game/missions/DetectTrigger.h"
#include "game/missions/DetectTriggerTag.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Parks tagged vehicles far from mission zones, moves them into a zone and checks what completing
// it does to the zone, the marker and the arrows. The fixture builds one manager with a shared
// marker and two arrows, all switched off, so whatever a test finds switched on was switched on
// during that test. Zones are also made inactive: a test first sets their fields, then activates
// them, and activation places the marker and aims the arrows. After that, physics frames carry the
// contact to the zone, which sets its done flag and deactivates its own object.
const Vec3 kAway{0, 0, -50};

class ObjectiveZonesTest : public ::testing::Test {
protected:
    ObjectiveZonesTest() {
        // The zones need only the manager's marker and arrows, not a whole level.
        SceneObject& managerObj = CreateObject("LevelManager");
        // The manager's object is inactive before the component is added, and no test activates
        // it. Zones reach the marker and arrows all the same.
        managerObj.SetActive(false);
        manager = &managerObj.AddComponent<Level_Manager>();
        manager->Elemental = &marker;
        marker.SetActive(false);
        for (SceneObject* a : {&arrowA, &arrowB}) {
            // Arrows start hidden, so ArrowsShown can hold only after something has switched both
            // on.
            a->SetActive(false);
            manager->directionalArrow.push_back(&a->AddComponent<DirectionalArrow>());
        }
        engine.Step(kFrame);
    }

    // Returns the zone still inactive, so that callers can set tags, machine type or HasDirection
    // before activation makes use of them. The box is centred on the object, so driving to the
    // zone's own position is sure to overlap it.
    template <class Zone>
    Zone& MakeZone(const std::string& name, Vec3 at) {
        SceneObject& obj = CreateObject(name);
        obj.SetActive(false);
        obj.transform().SetPosition(at);
        obj.AddComponent<BoxCollider>(Vec3{}, Vec3{4, 4, 4}, true);
        return obj.AddComponent<Zone>();
    }

    // A visitor has to meet both conditions: one of the two listed tags, and a FarmingMachinery
    // whose type is Trolly.
    DetectTriggerTag& TrolleyZone(Vec3 at = {20, 0, 0}) {
        auto& zone = MakeZone<DetectTriggerTag>("TrolleyZone", at);
        zone.tagtoDetect = {"Harvester", "Tractor"};
        zone.machineType = MachineType::Trolly;
        return zone;
    }

    // The hitched type counts only when withMachinery is true; otherwise the vehicle has no
    // FarmingMachinery at all. The call runs a frame itself, so a zone that is already active is
    // live while the vehicle is being added.
    SceneObject& Vehicle(const std::string& name, const std::string& tag, bool withMachinery,
                         MachineType hitched = MachineType::Tractor) {
        SceneObject& v = CreateObject(name);
        v.SetTag(tag);
        v.transform().SetPosition(kAway);
        v.AddComponent<BoxCollider>(Vec3{}, Vec3{2, 2, 2}, false);
        if (withMachinery) {
            v.AddComponent<FarmingMachinery>()._machineType = hitched;
        }
        // Joins the world parked, so that driving it makes it a moving collider.
        engine.Step(kFrame);
        return v;
    }

    // The vehicle jumps straight to the spot without crossing the space between. The frames that
    // follow give physics time to notice the contact and the zone time to answer it, so callers
    // can check results at once.
    void DriveTo(SceneObject& v, Vec3 at) {
        v.transform().SetPosition(at);
        engine.RunFrames(3);
    }

    // This is not the opposite of ArrowsHidden: with one arrow on and the other off, both return
    // false, so a half-done switch fails either check.
    bool ArrowsShown() const { return arrowA.activeSelf() && arrowB.activeSelf(); }
    bool ArrowsHidden() const { return !arrowA.activeSelf() && !arrowB.activeSelf(); }
    // Compares object addresses and ignores whether the arrows are visible, so tests pair it with
    // ArrowsShown where that matters. An empty list would give true, but the constructor always
    // adds two arrows.
    bool ArrowsPointAt(const SceneObject& zone) const {
        for (const auto& a : manager->directionalArrow) {
            if (a->target.Get() != &zone) {
                return false;
            }
        }
        return true;
    }

    // Stays first among the members: they are initialised in order of declaration, and world calls
    // AddSystem on it. It is also destroyed last.
    Engine engine;
    PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    Level_Manager* manager = nullptr;
    SceneObject& marker = CreateObject("GoalMarker");
    SceneObject& arrowA = CreateObject("ArrowA");
    SceneObject& arrowB = CreateObject("ArrowB");
};

TEST_F(ObjectiveZonesTest, TractorCompletesTheTrolleyZoneOnlyWithTheTrolleyHitched) {
    DetectTriggerTag& zone = TrolleyZone();
    // The tag is on the zone's list, so only the machine type can keep the zone from completing.
    SceneObject& tractor = Vehicle("Tractor", "Tractor", true, MachineType::Plowing_Machine);
    zone.object().SetActive(true);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(marker.transform().position(), (Vec3{20, 0, 0}));
    EXPECT_TRUE(ArrowsShown());
    EXPECT_TRUE(ArrowsPointAt(zone.object()));

    DriveTo(tractor, {20, 0, 0});
    EXPECT_FALSE(zone.done) << "the plough is the wrong machine";
    EXPECT_TRUE(zone.object().activeSelf());
    EXPECT_TRUE(ArrowsShown());

    // Leaves before the machine is changed, so the next arrival is a new contact and not a
    // continuation of the refused one.
    DriveTo(tractor, kAway);
    tractor.GetComponent<FarmingMachinery>()->_machineType = MachineType::Trolly;
    // One unit off centre on two axes still overlaps the zone, so completion needs contact and not
    // an exact position.
    DriveTo(tractor, {19, 0, 1});
    EXPECT_TRUE(zone.done);
    EXPECT_FALSE(zone.object().activeSelf());
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(ArrowsHidden());
}

// Every case fails at least one of the two conditions, and the zone, marker and arrows must stay
// as activation left them. The first vehicle is given the Trolly type too, but without machinery
// that argument has no effect.
TEST_F(ObjectiveZonesTest, TaggedZoneIgnoresOtherVisitors) {
    struct Case {
        const char* what;
        const char* tag;
        bool machinery;
    } cases[] = {
        {"listed tag without machinery", "Tractor", false},
        {"trolley on an unlisted tag", "Player", true},
        {"untagged trolley", "Untagged", true},
    };
    DetectTriggerTag& zone = TrolleyZone();
    zone.object().SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& v = Vehicle(c.what, c.tag, c.machinery, MachineType::Trolly);
        DriveTo(v, {20, 0, 0});
        EXPECT_FALSE(zone.done);
        EXPECT_TRUE(zone.object().activeSelf());
        EXPECT_TRUE(marker.activeSelf());
        EXPECT_TRUE(ArrowsShown());
        // Clears the zone, so the next case is judged on its own visitor alone.
        DriveTo(v, kAway);
    }
}

TEST_F(ObjectiveZonesTest, PlainZoneCompletesForThePlayerOnly) {
    auto& zone = MakeZone<DetectTrigger>("Zone", {0, 0, 20});
    zone.object().SetActive(true);
    // Tag and machine would satisfy the trolley zone, yet a plain zone takes no notice of them.
    SceneObject& other = Vehicle("Harvester", "Harvester", true, MachineType::Trolly);
    DriveTo(other, {0, 0, 20});
    EXPECT_FALSE(zone.done);
    SceneObject& player = Vehicle("Player", "Player", false);
    // The harvester is still standing in the zone, so this also shows that an earlier visitor does
    // not block the player, who needs no machinery.
    DriveTo(player, {0, 1, 20});
    EXPECT_TRUE(zone.done);
    EXPECT_FALSE(zone.object().activeSelf());
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(ArrowsHidden());
}

// Both zones share one marker. Activating the second moves it from x = 20 to x = -20, and reaching
// the first still hides it, although it then stands at the second.
TEST_F(ObjectiveZonesTest, MarkerMovesToTheLatestZoneAndAnyArrivalHidesIt) {
    auto& first = MakeZone<DetectTrigger>("First", {20, 0, 0});
    auto& second = MakeZone<DetectTrigger>("Second", {-20, 0, 0});
    first.object().SetActive(true);
    second.object().SetActive(true);
    EXPECT_EQ(marker.transform().position(), (Vec3{-20, 0, 0}));
    EXPECT_TRUE(ArrowsPointAt(second.object()));

    SceneObject& player = Vehicle("Player", "Player", false);
    DriveTo(player, {20, 0, 0});
    EXPECT_TRUE(first.done);
    EXPECT_FALSE(second.done);
    EXPECT_TRUE(second.object().activeSelf());
    EXPECT_FALSE(marker.activeSelf()) << "the shared marker goes with whichever zone is reached";
}

TEST_F(ObjectiveZonesTest, ReachedZoneStaysReachedWhenActivatedAgain) {
    auto& zone = MakeZone<DetectTrigger>("Zone", {20, 0, 0});
    zone.object().SetActive(true);
    SceneObject& player = Vehicle("Player", "Player", false);
    DriveTo(player, {20, 0, 0});
    ASSERT_TRUE(zone.done);

    // The completed zone had switched itself off. Switching it on again brings back marker and
    // arrows but does not clear done.
    zone.object().SetActive(true);
    EXPECT_TRUE(zone.done);
    EXPECT_TRUE(marker.activeSelf()) << "activating again places the marker again";
    EXPECT_TRUE(ArrowsShown());
    // Going away and returning makes a fresh contact, so the zone stays active because of done and
    // not for lack of a visitor.
    DriveTo(player, kAway);
    DriveTo(player, {20, 0, 0});
    EXPECT_TRUE(zone.object().activeSelf()) << "it cannot be completed a second time";
}

// Completes zones by a direct call, with no vehicle involved. For a plain zone this differs from
// the player's arrival, which does hide the arrows.
TEST_F(ObjectiveZonesTest, CheckCompletedHidesArrowsOnlyForTheTaggedZone) {
    DetectTriggerTag& tagged = TrolleyZone();
    tagged.object().SetActive(true);
    tagged.Check_Completed();
    EXPECT_TRUE(tagged.done);
    EXPECT_FALSE(tagged.object().activeSelf());
    EXPECT_TRUE(ArrowsHidden());

    auto& plain = MakeZone<DetectTrigger>("Plain", {0, 0, 20});
    plain.object().SetActive(true);
    // The tagged zone has just hidden the arrows. Unless the plain zone's activation shows them
    // again, the last check would prove nothing.
    ASSERT_TRUE(ArrowsShown());
    ASSERT_TRUE(SendCall(plain.object(), "Check_Completed"));
    EXPECT_TRUE(plain.done);
    EXPECT_FALSE(plain.object().activeSelf());
    EXPECT_TRUE(ArrowsShown()) << "a plain zone leaves the arrows as they are";
}

// Switching the zone off from outside is not completion: done stays false, but arrows pointing at
// it must not remain.
TEST_F(ObjectiveZonesTest, TaggedZoneDeactivatedByTheSceneHidesTheArrows) {
    DetectTriggerTag& zone = TrolleyZone();
    zone.object().SetActive(true);
    ASSERT_TRUE(ArrowsShown());
    zone.object().SetActive(false);
    EXPECT_FALSE(zone.done);
    EXPECT_TRUE(ArrowsHidden());
}

TEST_F(ObjectiveZonesTest, ZonesWithoutDirectionNeverTouchTheArrows) {
    auto& plain = MakeZone<DetectTrigger>("Plain", {0, 0, 20});
    DetectTriggerTag& tagged = TrolleyZone();
    plain.HasDirection = false;
    tagged.HasDirection = false;
    plain.object().SetActive(true);
    tagged.object().SetActive(true);
    EXPECT_TRUE(ArrowsHidden());

    SceneObject& elsewhere = CreateObject("Elsewhere");
    // Aims the arrows at an unrelated object, so that a zone which hid or redirected them on
    // completion would be caught.
    manager->UpdateDirectionalArrow(elsewhere.transform());
    SceneObject& player = Vehicle("Player", "Player", false);
    SceneObject& tractor = Vehicle("Tractor", "Tractor", true, MachineType::Trolly);
    DriveTo(player, {0, 0, 20});
    DriveTo(tractor, {20, 0, 0});
    EXPECT_TRUE(plain.done);
    EXPECT_TRUE(tagged.done);
    EXPECT_TRUE(ArrowsShown());
    EXPECT_TRUE(ArrowsPointAt(elsewhere));
}

TEST_F(ObjectiveZonesTest, ZonesWorkWithoutAGoalMarker) {
    // Cleared before the zone is activated, so both activation and completion run without a
    // marker.
    manager->Elemental = nullptr;
    DetectTriggerTag& zone = TrolleyZone();
    zone.object().SetActive(true);
    SceneObject& tractor = Vehicle("Tractor", "Tractor", true, MachineType::Trolly);
    DriveTo(tractor, {20, 0, 0});
    EXPECT_TRUE(zone.done);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(ArrowsHidden());
}

}  // namespace
}  // namespace furrow
