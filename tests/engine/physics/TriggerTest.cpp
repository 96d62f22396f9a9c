// Trigger contacts: which pairs enter and exit, when, in what order, and what callbacks may do.

#include <cmath>
#include <utility>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace furrow::test {
namespace {

// Adds a standard row of tiles and a stepped drive along it to the physics fixture. GoogleTest
// builds a new fixture for each test, so the engine, world and journal start empty every time.
// Boxes made by `Box` are triggers unless told otherwise.
class TriggerTest : public PhysicsTest {
protected:
    // Five 1.5-wide tiles two apart on the x axis; the mover is a unit box.
    void MakeRow() {
        // Tile i spans 2i - 0.75 to 2i + 0.75, which leaves gaps of 0.5. A unit box is wider than
        // a gap, so it touches the next tile before it lets go of the last one.
        for (int i = 0; i < 5; ++i) {
            Box("Tile" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0}, {1.5f, 1, 1.5f});
        }
    }
    // Steps that never land exactly on a touching distance.
    void Sweep(SceneObject& mover, float from, float to, float stride = 0.3f) {
        // With the default stride from -3 the mover stands on multiples of 0.3, while a unit box
        // begins or ends touching a row tile at 2i - 1.25 and 2i + 1.25. The two never coincide,
        // so rounding cannot decide a contact. Each position gets exactly one physics step.
        for (float x = from; x <= to; x += stride) {
            mover.transform().SetPosition({x, 0, 0});
            Step();
        }
    }
};

TEST_F(TriggerTest, SweepEntersAndExitsEachTileOnceOnBothSides) {
    MakeRow();
    SceneObject& mover = Box("Mover", {-3, 0, 0}, {1, 1, 1});
    // The mover has to be stepped once where it stands before it is moved. Until then it counts as
    // static, and static colliders do not pair with the static tiles.
    Step();
    // At x = 0.9 the mover reaches 1.4 and is on Tile1, which starts at 1.25, while its back edge
    // at 0.4 is still on Tile0, which ends at 0.75. Tile0 is left only at x = 1.5, hence enter
    // Tile1 before exit Tile0. The drive ends near 12, well past the last exit at 9.25.
    Sweep(mover, -3, 12);

    for (int i = 0; i < 5; ++i) {
        const std::string tile = "Tile" + std::to_string(i);
        EXPECT_EQ(Of(journal, tile), (Journal{tile + " enter Mover", tile + " exit Mover"}));
    }
    // The mover reaches a tile before it has left the previous one.
    EXPECT_EQ(
        Of(journal, "Mover"),
        (Journal{"Mover enter Tile0", "Mover enter Tile1", "Mover exit Tile0", "Mover enter Tile2",
                 "Mover exit Tile1", "Mover enter Tile3", "Mover exit Tile2", "Mover enter Tile4",
                 "Mover exit Tile3", "Mover exit Tile4"}));
    EXPECT_EQ(world.pairCount(), 0);
    EXPECT_EQ(world.staticColliderCount(), 5) << "tiles that never moved stay static";
    EXPECT_EQ(world.movingColliderCount(), 1);
}

TEST_F(TriggerTest, APairNeedsATrigger) {
    struct Case {
        bool moverTrigger;
        bool tileTrigger;
        bool contact;
    };
    // One trigger on either side is enough for a contact, and both sides then get the calls; only
    // two solid boxes stay silent.
    const Case cases[] = {
        {true, true, true}, {false, true, true}, {true, false, true}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mover trigger " << c.moverTrigger << ", tile trigger " << c.tileTrigger);
        journal.clear();
        SceneObject& tile = Box("Tile", {0, 0, 0}, {2, 1, 2}, c.tileTrigger);
        SceneObject& mover = Box("Mover", {5, 0, 0}, {1, 1, 1}, c.moverTrigger);
        Step();
        // The mover now spans 0 to 1 on x, inside the tile's -1 to 1; at 5 it is clear of it.
        mover.transform().SetPosition({0.5f, 0, 0});
        Step();
        mover.transform().SetPosition({5, 0, 0});
        Step();
        // The tile was created first, so its call comes before the mover's in both the enter and
        // the exit.
        const Journal expected = c.contact ? Journal{"Tile enter Mover", "Mover enter Tile",
                                                     "Tile exit Mover", "Mover exit Tile"}
                                           : Journal{};
        EXPECT_EQ(journal, expected);
        Destroy(tile);
        Destroy(mover);
        // Lets the destroyed boxes leave the world before the next case puts new ones in the same
        // place.
        Step();
    }
}

TEST_F(TriggerTest, EventsOfAStepComeExitsFirstInCreationOrder) {
    // Created out of spatial order: the order of events follows creation, not position.
    Box("C", {4, 0, 0}, {1.5f, 1, 1.5f});
    Box("A", {0, 0, 0}, {1.5f, 1, 1.5f});
    Box("B", {2, 0, 0}, {1.5f, 1, 1.5f});
    Box("Far", {0, 0, 20}, {1.5f, 1, 1.5f});
    SceneObject& mover = Box("Mover", {2, 0, -20}, {6, 1, 1});
    Step();
    // Six wide and centred on x = 2, the mover spans -1 to 5 and lands on A, B and C in a single
    // step, so only creation order can rank the three enters.
    mover.transform().SetPosition({2, 0, 0});
    Step();
    // One move leaves three tiles and lands on Far, so exits and an enter fall in the same step
    // and the exits must come first.
    mover.transform().SetPosition({0, 0, 20});
    Step();
    EXPECT_EQ(Of(journal, "Mover"),
              (Journal{"Mover enter C", "Mover enter A", "Mover enter B", "Mover exit C",
                       "Mover exit A", "Mover exit B", "Mover enter Far"}));
}

TEST_F(TriggerTest, EveryEnabledComponentOfBothObjectsHearsTheContact) {
    SceneObject& tile = Box("Tile", {0, 0, 0}, {2, 1, 2});
    Journal second;
    Journal silenced;
    // Each extra log writes to a journal of its own, which shows which component was called and
    // not just which object.
    tile.AddComponent<ContactLog>(&second);
    tile.AddComponent<ContactLog>(&silenced).SetEnabled(false);
    SceneObject& mover = Box("Mover", {5, 0, 0}, {1, 1, 1});
    Step();
    mover.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(journal, (Journal{"Tile enter Mover", "Mover enter Tile"}));
    EXPECT_EQ(second, (Journal{"Tile enter Mover"}));
    EXPECT_TRUE(silenced.empty());
}

TEST_F(TriggerTest, ExactBoxesDecideNotTheirBoundingBoxes) {
    // Turns both cubes and the offset between them together in the crossed ridge cases. Their
    // distance stays the same, but no edge lines up with a world axis.
    const Quat tilt = Quat::Euler(30, 20, 10);
    // The bars are 0.5 thick: centres 2 apart leave a gap of 1.5, centres 0.4 apart overlap by
    // 0.1. Turned 45 degrees, each bar's bounding box reaches about 2.3 from its centre on x and
    // z, while an offset of 2 is only 1.41 on each axis, so the bounding boxes overlap even when
    // the bars do not.
    const Quat diagonal = Quat::AngleAxis(45, Vec3::Up());
    // A unit cube turned 45 degrees reaches root2 / 2 from its centre to the ridge. Two ridges
    // therefore meet when the centres are root2 apart; adding 0.1 opens a gap and taking off 0.05
    // makes them overlap.
    const float root2 = std::sqrt(2.0f);
    const Quat plateTilt = Quat::Euler(25, 40, 10);
    // The plate is thin along its own z, so forward is its face normal. Half its thickness is 0.1:
    // a centre at corner + 0.2 leaves a gap of 0.1, and one at corner + 0.05 overlaps by 0.05.
    const Vec3 normal = plateTilt * Vec3::Forward();
    // How far a unit cube's farthest corner reaches along the plate's normal.
    const float corner = 0.5f * (std::fabs(normal.x) + std::fabs(normal.y) + std::fabs(normal.z));
    // Box A always stands at the origin, so `positionB` is also the offset between the two
    // centres.
    struct Case {
        const char* name;
        Quat rotationA;
        Vec3 sizeA;
        Vec3 positionB;
        Quat rotationB;
        Vec3 sizeB;
        bool touch;
    };
    // Each pair was checked apart from this code by clipping every edge of one box against
    // the other; every pair's bounding boxes overlap.
    const Case cases[] = {
        // Two diagonal bars side by side: a face axis separates them.
        {"parallel bars apart",
         diagonal,
         {6, 0.5f, 0.5f},
         diagonal * Vec3{0, 0, 2},
         diagonal,
         {6, 0.5f, 0.5f},
         false},
        {"parallel bars touching",
         diagonal,
         {6, 0.5f, 0.5f},
         diagonal * Vec3{0, 0, 0.4f},
         diagonal,
         {6, 0.5f, 0.5f},
         true},
        // A tilted plate off the corner of a cube: only the plate's own face separates them,
        // once with the plate as A and once as B.
        {"plate off a corner",
         Quat{},
         {1, 1, 1},
         normal * (corner + 0.2f),
         plateTilt,
         {4, 4, 0.2f},
         false},
        {"plate on a corner",
         Quat{},
         {1, 1, 1},
         normal * (corner + 0.05f),
         plateTilt,
         {4, 4, 0.2f},
         true},
        {"corner off a plate",
         plateTilt,
         {4, 4, 0.2f},
         normal * -(corner + 0.2f),
         Quat{},
         {1, 1, 1},
         false},
        {"corner on a plate",
         plateTilt,
         {4, 4, 0.2f},
         normal * -(corner + 0.05f),
         Quat{},
         {1, 1, 1},
         true},
        // Ridge over crossing ridge: only the cross product of two edges separates.
        {"crossed ridges apart",
         tilt * Quat::AngleAxis(45, Vec3::Forward()),
         {1, 1, 1},
         tilt * Vec3{0, root2 + 0.1f, 0},
         tilt * Quat::AngleAxis(45, Vec3::Right()),
         {1, 1, 1},
         false},
        {"crossed ridges touching",
         tilt * Quat::AngleAxis(45, Vec3::Forward()),
         {1, 1, 1},
         tilt * Vec3{0, root2 - 0.05f, 0},
         tilt * Quat::AngleAxis(45, Vec3::Right()),
         {1, 1, 1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        SceneObject& a = Box("A", {0, 0, 0}, c.sizeA);
        a.transform().SetRotation(c.rotationA);
        // B starts far out of reach and is stepped there, so that its jump to the case's position
        // is a move and the pair can form.
        SceneObject& b = Box("B", {50, 0, 0}, c.sizeB);
        b.transform().SetRotation(c.rotationB);
        Step();
        b.transform().SetPosition(c.positionB);
        Step();

        const Bounds ba = a.GetComponent<BoxCollider>()->bounds();
        const Bounds bb = b.GetComponent<BoxCollider>()->bounds();
        const Vec3 gap = (ba.center - bb.center);
        // Boxes overlap on an axis when their centres are no farther apart than the sum of their
        // extents. If this failed, a missing contact could be explained by the bounding boxes
        // alone.
        ASSERT_TRUE(std::fabs(gap.x) <= ba.extents.x + bb.extents.x &&
                    std::fabs(gap.y) <= ba.extents.y + bb.extents.y &&
                    std::fabs(gap.z) <= ba.extents.z + bb.extents.z)
            << "the bounding boxes must overlap for the case to mean anything";
        EXPECT_EQ(Of(journal, "B"), c.touch ? Journal{"B enter A"} : Journal{});
        Destroy(a);
        Destroy(b);
        Step();
    }
}

// How a collider can leave the world while it overlaps another.
enum class Leave { DisableCollider, DeactivateObject, DeactivateParent, DestroyObject };

struct LeaveCase {
    // Becomes part of the test's name, so it has to be unique in the suite and free of spaces.
    const char* name;
    Leave how;
    bool moverLeaves;  // the mover leaves, or the static tile does
};

// Runs the same scenario once for each way of leaving, with either the moving or the static
// collider as the one that goes.
class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavingEndsPairsSilentlyAndComingBackEntersAfresh) {
    const LeaveCase& c = GetParam();
    // Parent of whichever object leaves, and only of that one, so that switching it off does not
    // take the other object along.
    SceneObject& holder = engine.scenes().active().CreateObject("Holder");
    SceneObject& tile =
        Box("Tile", {0, 0, 0}, {2, 1, 2}, true, c.moverLeaves ? nullptr : &holder.transform());
    SceneObject& mover =
        Box("Mover", {5, 0, 0}, {1, 1, 1}, true, c.moverLeaves ? &holder.transform() : nullptr);
    Step();
    mover.transform().SetPosition({0.5f, 0, 0});
    Step();
    // Without a pair at this point, the silence checked below would prove nothing.
    ASSERT_EQ(world.pairCount(), 1);
    journal.clear();

    SceneObject& leaver = c.moverLeaves ? mover : tile;
    auto* collider = leaver.GetComponent<BoxCollider>();
    switch (c.how) {
        case Leave::DisableCollider:
            collider->SetEnabled(false);
            break;
        case Leave::DeactivateObject:
            leaver.SetActive(false);
            break;
        case Leave::DeactivateParent:
            holder.SetActive(false);
            break;
        case Leave::DestroyObject:
            Destroy(leaver);
            break;
    }
    // Several steps, so that an exit delivered late would be caught as well.
    Step(3);
    EXPECT_TRUE(journal.empty()) << "no exit call on either side";
    EXPECT_EQ(world.pairCount(), 0);
    if (c.how == Leave::DestroyObject) {
        // The survivor may be the static tile or the moving mover, so the two counts are added.
        EXPECT_EQ(world.staticColliderCount() + world.movingColliderCount(), 1);
        // There is nothing left to bring back, and the enters expected at the end could not
        // happen.
        return;
    }

    switch (c.how) {
        case Leave::DisableCollider:
            collider->SetEnabled(true);
            break;
        case Leave::DeactivateObject:
            leaver.SetActive(true);
            break;
        // Only DeactivateParent gets here, because the destroy case has already returned.
        default:
            holder.SetActive(true);
            break;
    }
    // Neither object has moved since the pair ended; rejoining the world is enough to make the
    // contact new.
    Step();
    EXPECT_EQ(journal, (Journal{"Tile enter Mover", "Mover enter Tile"}))
        << "back without moving, it meets the other again";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(LeaveCase{"MoverDisabled", Leave::DisableCollider, true},
                      LeaveCase{"MoverDeactivated", Leave::DeactivateObject, true},
                      LeaveCase{"MoverParentDeactivated", Leave::DeactivateParent, true},
                      LeaveCase{"MoverDestroyed", Leave::DestroyObject, true},
                      LeaveCase{"TileDisabled", Leave::DisableCollider, false},
                      LeaveCase{"TileDeactivated", Leave::DeactivateObject, false},
                      LeaveCase{"TileParentDeactivated", Leave::DeactivateParent, false},
                      LeaveCase{"TileDestroyed", Leave::DestroyObject, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// What the first tile's enter callback does while the mover lands on three tiles at once.
enum class Act {
    // Every act runs inside the first call of the landing step, while the mover's own call for
    // Tile1 and all calls for Tile2 and Tile3 are still to come.
    DestroyMover,
    DisableMover,
    ReenableMover,
    DestroyOwnTile,
    DeactivateNextTile,
    CreateTile,
    MoveMover
};

// One act together with the calls that must still arrive after it.
struct CallbackCase {
    const char* name;
    Act act;
    Journal moverSees;  // in the step of the landing
    Journal nextStep;   // everything written in the step after
};

// Builds on TriggerTest for its row of tiles and runs once per act.
class CallbackTest : public TriggerTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackTest, TheRestOfTheStepCopes) {
    const CallbackCase& c = GetParam();
    MakeRow();
    // Five wide at x = 4, the mover spans 1.5 to 6.5: it covers part of Tile1 and Tile3 and all of
    // Tile2, but stays clear of Tile0, which ends at 0.75, and Tile4, which starts at 7.25. It
    // waits at z = 20, out of reach.
    SceneObject& mover = Box("Mover", {4, 0, 20}, {5, 1, 1});
    Step();
    SceneObject& tile1 = *engine.scenes().active().Find("Tile1");
    bool acted = false;
    tile1.GetComponent<ContactLog>()->onEnter = [&](Collider& other) {
        // `exchange` returns the old value and sets the flag, so only the first enter acts.
        // ReenableMover makes Tile1 enter again in the next step, and without this the mover would
        // be switched off and on once more.
        if (std::exchange(acted, true)) {
            return;
        }
        switch (c.act) {
            // With the mover gone, none of its pending calls arrive, not even its own side of the
            // Tile1 contact.
            case Act::DestroyMover:
                Destroy(other.object());
                break;
            case Act::DisableMover:
                other.SetEnabled(false);
                break;
            // Being back on at once does not rescue the calls of this step: the old pairs are
            // over, and all three tiles are met afresh in the next one.
            case Act::ReenableMover:
                other.SetEnabled(false);
                other.SetEnabled(true);
                break;
            // The callback being run belongs to a component of this very tile, so the tile must
            // outlive the call. Only the Tile1 contact is cut short; Tile2 and Tile3 are still
            // met.
            case Act::DestroyOwnTile:
                Destroy(tile1);
                break;
            // Tile2's pair is already due in this step, yet both of its calls must be dropped.
            case Act::DeactivateNextTile:
                engine.scenes().active().Find("Tile2")->SetActive(false);
                break;
            // The new box is met one step later, and only by the mover. It also lies over Tile2,
            // but both of those count as static and do not pair.
            case Act::CreateTile:
                Box("Spawned", other.transform().position(), {1, 1, 1});
                break;
            // The contacts of this step are already settled, so the enters for Tile2 and Tile3
            // still come; the exits follow in the next step.
            case Act::MoveMover:
                other.transform().SetPosition({4, 0, 50});
                break;
        }
    };
    mover.transform().SetPosition({4, 0, 0});  // over Tile1, Tile2 and Tile3
    Step();
    // The log writes its line before it runs `onEnter`, so this entry is there whatever the act
    // does.
    EXPECT_EQ(Of(journal, "Tile1"), (Journal{"Tile1 enter Mover"}));
    EXPECT_EQ(Of(journal, "Mover"), c.moverSees);

    journal.clear();
    // The journal gathers both frames, so the expected entries also say that the second frame adds
    // nothing.
    Step(2);  // destroyed objects are gone by now
    EXPECT_EQ(journal, c.nextStep);
}

INSTANTIATE_TEST_SUITE_P(
    Acts, CallbackTest,
    ::testing::Values(CallbackCase{"DestroyMover", Act::DestroyMover, {}, {}},
                      CallbackCase{"DisableMover", Act::DisableMover, {}, {}},
                      CallbackCase{"ReenableMover",
                                   Act::ReenableMover,
                                   {},
                                   {"Tile1 enter Mover", "Mover enter Tile1", "Tile2 enter Mover",
                                    "Mover enter Tile2", "Tile3 enter Mover", "Mover enter Tile3"}},
                      CallbackCase{"DestroyOwnTile",
                                   Act::DestroyOwnTile,
                                   {"Mover enter Tile2", "Mover enter Tile3"},
                                   {}},
                      CallbackCase{"DeactivateNextTile",
                                   Act::DeactivateNextTile,
                                   {"Mover enter Tile1", "Mover enter Tile3"},
                                   {}},
                      CallbackCase{"CreateTile",
                                   Act::CreateTile,
                                   {"Mover enter Tile1", "Mover enter Tile2", "Mover enter Tile3"},
                                   {"Mover enter Spawned", "Spawned enter Mover"}},
                      CallbackCase{"MoveMover",
                                   Act::MoveMover,
                                   {"Mover enter Tile1", "Mover enter Tile2", "Mover enter Tile3"},
                                   {"Tile1 exit Mover", "Mover exit Tile1", "Tile2 exit Mover",
                                    "Mover exit Tile2", "Tile3 exit Mover", "Mover exit Tile3"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TriggerTest, AChildColliderFollowsItsParentsPositionRotationAndScale) {
    // Has no collider of its own, so every contact here comes from the zone being carried along.
    SceneObject& vehicle = engine.scenes().active().CreateObject("Vehicle");
    Box("Zone", {0, 0, 3}, {1, 1, 1}, true, &vehicle.transform());  // ahead of the vehicle
    Box("Ahead", {0, 0, 13}, {1, 1, 1});
    Box("Side", {3, 0, 10}, {1, 1, 1});
    // Only a zone three times as wide reaches this thin tile beside its centre.
    Box("Edge", {7.7f, 0, 10}, {0.2f, 1, 0.2f});
    Step();
    // Carries the zone from z = 3 to z = 13, onto Ahead.
    vehicle.transform().SetPosition({0, 0, 10});
    Step();
    // The zone's offset of 3 now points along +x, which puts it at (3, 0, 10), on Side.
    vehicle.transform().SetRotation(Quat::Euler(0, 90, 0));  // ahead is now +x
    Step();
    // Scales the offset as well as the size: the zone's centre goes to x = 9 and it spans 7.5 to
    // 10.5, reaching Edge at 7.6 to 7.8. With its old width it would start at 8.5 and miss.
    vehicle.transform().SetLocalScale({3, 3, 3});
    Step();
    EXPECT_EQ(Of(journal, "Zone"),
              (Journal{"Zone enter Ahead", "Zone exit Ahead", "Zone enter Side", "Zone exit Side",
                       "Zone enter Edge"}));
}

TEST_F(TriggerTest, ClonesOfATemplateTileJoinOnTheirOwn) {
    Scene library{"Templates"};  // never woken: its template never joins
    SceneObject& tmpl = library.CreateObject("Template");
    auto& tmplCollider = tmpl.AddComponent<BoxCollider>(Vec3{}, Vec3{1.5f, 1, 1.5f}, true);
    tmpl.AddComponent<ContactLog>(&journal);
    std::vector<BoxCollider*> clones;
    for (int i = 0; i < 3; ++i) {
        SceneObject& c = Clone(tmpl, {2.0f * static_cast<float>(i), 0, 0}, Quat{});
        // Gives each clone its own name so that the journal can tell them apart.
        c.SetName("Tile" + std::to_string(i));
        clones.push_back(c.GetComponent<BoxCollider>());
    }
    SceneObject& mover = Box("Mover", {-3, 0, 0}, {1, 1, 1});
    Step();
    EXPECT_FALSE(tmplCollider.inWorld());
    EXPECT_EQ(world.staticColliderCount(), 4) << "three clones and the mover, not yet moved";
    EXPECT_TRUE(clones[0]->isTrigger());
    EXPECT_EQ(clones[1]->size(), (Vec3{1.5f, 1, 1.5f}));
    // Ids rise in the order of creation, clones included, and the order of events rests on that.
    EXPECT_LT(tmplCollider.id(), clones[0]->id());
    EXPECT_LT(clones[0]->id(), clones[1]->id());

    // Tile1 is gone before the mover gets there, so the sweep should meet only its neighbours.
    Destroy(clones[1]->object());
    Sweep(mover, -3, 8);
    EXPECT_EQ(Of(journal, "Mover"), (Journal{"Mover enter Tile0", "Mover exit Tile0",
                                             "Mover enter Tile2", "Mover exit Tile2"}));
}

TEST_F(TriggerTest, StaticTilesCostNothingUntilSomethingComesNear) {
    Scene& scene = engine.scenes().active();
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) {
            SceneObject& tile = scene.CreateObject("Tile");
            tile.transform().SetPosition(
                {2.0f * static_cast<float>(i), 0, 2.0f * static_cast<float>(j)});
            // The tiles lie edge to edge and so touch one another, but static colliders do not
            // pair. They carry no log, since this test reads the world's counters.
            tile.AddComponent<BoxCollider>(Vec3{}, Vec3{2, 1, 2}, true);
        }
    }
    SceneObject& mover = Box("Mover", {-10, 0, -10}, {3, 1, 3});
    Step();
    EXPECT_EQ(world.staticColliderCount(), 10001);

    // Nothing has moved since the last step, so ten thousand resting tiles should cause no work at
    // all.
    Step();
    EXPECT_EQ(world.lastStep().synced, 0);
    EXPECT_EQ(world.lastStep().candidates, 0);

    // A 3-wide box at (50, 50) covers 48.5..51.5: three tiles each way (touching counts).
    mover.transform().SetPosition({50, 0, 50});
    Step();
    // Only the mover looks for neighbours; the tiles it lands on do not search in turn.
    EXPECT_EQ(world.lastStep().queried, 1);
    EXPECT_EQ(world.lastStep().candidates, 9);
    EXPECT_EQ(world.lastStep().enters, 9);
    EXPECT_EQ(world.movingColliderCount(), 1);

    mover.transform().SetPosition({50, 0, 50});  // written again, not moved
    Step();
    // Writing the same position does not count as a move, and the nine pairs live on without a new
    // search.
    EXPECT_EQ(world.lastStep().queried, 0);
    EXPECT_EQ(world.pairCount(), 9);
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichLayersMeet) {
    world.IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(8, 9));
    // The setting is symmetric: ignoring 8 with 9 also ignores 9 with 8, while each layer still
    // meets itself.
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(9, 10));

    struct Case {
        int moverLayer;
        int tileLayer;
        bool contact;
    };
    const Case cases[] = {{8, 9, false}, {9, 8, false}, {8, 8, true}, {9, 10, true}, {0, 9, true}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.moverLayer << " vs " << c.tileLayer);
        journal.clear();
        // The boxes of earlier cases are never destroyed, so each case moves ten metres on to stay
        // clear of them.
        z += 10;
        SceneObject& tile = Box("Tile", {0, 0, z}, {2, 1, 2});
        tile.SetLayer(c.tileLayer);
        SceneObject& mover = Box("Mover", {5, 0, z}, {1, 1, 1});
        mover.SetLayer(c.moverLayer);
        Step();
        mover.transform().SetPosition({0, 0, z});
        Step();
        // A contact writes two lines, one from each side.
        EXPECT_EQ(journal.size(), c.contact ? 2u : 0u);
    }
}

TEST_F(TriggerTest, ChangingTheMatrixEndsAndRestoresPairsInPlace) {
    SceneObject& tile = Box("Tile", {0, 0, 0}, {2, 1, 2});
    SceneObject& mover = Box("Mover", {5, 0, 0}, {1, 1, 1});
    tile.SetLayer(3);
    mover.SetLayer(4);
    Step();
    mover.transform().SetPosition({0, 0, 0});
    Step();
    journal.clear();
    // Nobody moves here. Unlike a collider that leaves the world, a pair ended by the matrix does
    // get its exit calls. The layers are passed in the opposite order from the call that restores
    // them, as either order must work.
    world.IgnoreLayerCollision(4, 3);
    Step();
    EXPECT_EQ(journal, (Journal{"Tile exit Mover", "Mover exit Tile"}));
    journal.clear();
    world.IgnoreLayerCollision(3, 4, false);
    Step();
    EXPECT_EQ(journal, (Journal{"Tile enter Mover", "Mover enter Tile"}));

    LogCapture log;
    // Layer 32 is out of range, and the call must report it with exactly one error.
    world.IgnoreLayerCollision(3, 32);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

TEST_F(TriggerTest, ANewLayerEndsPairsInPlaceInPairOrderWithOtherExits) {
    // Tile0 < Tile1 < Leaver < Stayer by id. The Stayer's pair ends because its tile's layer
    // changes, the Leaver's because it moves away; exits still come in pair order.
    world.IgnoreLayerCollision(5, 0);
    Box("Tile0", {0, 0, 0}, {2, 1, 2});
    SceneObject& tile1 = Box("Tile1", {10, 0, 0}, {2, 1, 2});
    SceneObject& leaver = Box("Leaver", {0, 0, 30}, {1, 1, 1});
    SceneObject& stayer = Box("Stayer", {10, 0, 30}, {1, 1, 1});
    Step();
    leaver.transform().SetPosition({0, 0, 0});
    // Leaver now rests on Tile0 and Stayer on Tile1, which makes the two pairs.
    stayer.transform().SetPosition({10, 0, 0});
    Step();
    ASSERT_EQ(world.pairCount(), 2);
    journal.clear();

    // Puts Tile1 on a layer that ignores layer 0, where the Stayer is, so their pair ends without
    // either moving.
    tile1.SetLayer(5);
    leaver.transform().SetPosition({0, 0, 30});
    Step();
    EXPECT_EQ(journal, (Journal{"Tile0 exit Leaver", "Leaver exit Tile0", "Tile1 exit Stayer",
                                "Stayer exit Tile1"}));
}

TEST_F(TriggerTest, AZoneSwitchedOnUnderAParkedVehicleMeetsTheTilesBelowButNotItsVehicle) {
    Box("Tile", {0, 0, 11}, {2, 1, 2});
    SceneObject& vehicle = Box("Vehicle", {0, 0, 0}, {2, 1, 3}, false);
    SceneObject& part = engine.scenes().active().CreateObject("Part", &vehicle.transform());
    // Touches the vehicle's body at its front edge.
    Box("Zone", {0, 0, 2}, {2, 1, 1}, true, &part.transform());
    // Switched off before the first step, so the zone is not in the world while the vehicle drives
    // up.
    part.SetActive(false);
    Step();
    // The body now spans z = 6.5 to 9.5 and the tile 10 to 12. The zone's place, 9.5 to 10.5, is
    // over the tile.
    vehicle.transform().SetPosition({0, 0, 8});  // drives up and parks, short of the tile
    Step();
    EXPECT_TRUE(journal.empty());

    // The zone has not taken part in any step yet, but it must still meet a static tile. It also
    // touches the body at z = 9.5, which would be a contact between strangers; parts of one
    // vehicle do not meet.
    part.SetActive(true);  // the machine is started while standing
    Step();
    EXPECT_EQ(journal, (Journal{"Tile enter Zone", "Zone enter Tile"}));
}

}  // namespace
}  // namespace furrow::test
