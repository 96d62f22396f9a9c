// A trigger grid: cells that are met and left like colliders of their own, switched off
// without exits, found by their exact boxes.

#include <string>

#include "engine/physics/TriggerGrid.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace furrow::test {
namespace {

// Appended rather than "T" + to_string: GCC 12 reads that as an overlapping copy under -Werror.
std::string TileName(int i) {
    std::string name = "T";
    name += std::to_string(i);
    return name;
}

// Writes "<object> enter <what the contact stands for>" and the exits.
class CellLog : public Component {
public:
    explicit CellLog(Journal* into) : journal(into) {}
    Journal* journal;
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider& other) {
        journal->push_back(object().name() + " " + what + " " + other.contactObject().name());
    }
};

class TriggerGridTest : public PhysicsTest {
protected:
    // A row of `count` tiles along +X, 2 m apart, each a 1.6 m cell of one grid.
    TriggerGrid& Row(int count, Vec3 at = {}, float yaw = 0) {
        Scene& s = engine.scenes().active();
        SceneObject& field = s.CreateObject("Field");
        field.transform().SetPositionAndRotation(at, Quat::Euler(0, yaw, 0));
        auto& grid = field.AddComponent<TriggerGrid>();
        for (int i = 0; i < count; ++i) {
            SceneObject& tile = s.CreateObject(TileName(i), &field.transform());
            tile.transform().SetLocalPosition({2.0f * static_cast<float>(i), 0, 0});
            tile.AddComponent<CellLog>(&journal);
            grid.AddCell(tile, {0, 0.25f, 0}, {1.6f, 0.5f, 1.6f});
        }
        return grid;
    }
    SceneObject& Zone(Vec3 at, Vec3 size = {0.6f, 0.4f, 0.6f}) {
        SceneObject& o = engine.scenes().active().CreateObject("Zone");
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>(Vec3{}, size, true).movesFromStart = true;
        o.AddComponent<CellLog>(&journal);
        return o;
    }
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }
};

TEST_F(TriggerGridTest, ACellIsMetAndLeftLikeAColliderOfItsOwn) {
    TriggerGrid& grid = Row(4);
    SceneObject& zone = Zone({-3, 0.25f, 0});
    Step();
    EXPECT_TRUE(Take().empty());

    zone.transform().SetPosition({0, 0.25f, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"T0 enter Zone", "Zone enter T0"}));
    Step(3);
    EXPECT_TRUE(Take().empty()) << "standing still on a cell is no new contact";

    // Onto the next tile in one step: the exit comes first.
    zone.transform().SetPosition({2, 0.25f, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"T0 exit Zone", "Zone exit T0", "T1 enter Zone", "Zone enter T1"}));
    // Between two tiles, wide enough to reach into both.
    zone.transform().SetPosition({3, 0.25f, 0});
    zone.GetComponent<BoxCollider>()->SetSize({1.21f, 0.4f, 0.4f});
    Step();
    EXPECT_EQ(Take(), (Journal{"T2 enter Zone", "Zone enter T2"}));
    EXPECT_EQ(grid.ContactsOf(*zone.GetComponent<Collider>()), (std::vector<int>{1, 2}));

    // Off the grid altogether: every cell it was on is left.
    zone.transform().SetPosition({30, 0.25f, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"T1 exit Zone", "Zone exit T1", "T2 exit Zone", "Zone exit T2"}));
}

TEST_F(TriggerGridTest, ACellSwitchedOffOrGoneLeavesWithoutExitAndEntersAfreshWhenOn) {
    TriggerGrid& grid = Row(3);
    SceneObject& zone = Zone({2, 0.25f, 0}, {5, 0.4f, 0.4f});  // over all three
    Step();
    EXPECT_EQ(Take().size(), 6u);

    grid.SetCellEnabled(1, false);
    EXPECT_FALSE(grid.CellEnabled(1));
    Step(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(grid.ContactsOf(*zone.GetComponent<Collider>()), (std::vector<int>{0, 2}));
    grid.SetCellEnabled(1, true);
    Step();
    EXPECT_EQ(Take(), (Journal{"T1 enter Zone", "Zone enter T1"}));

    grid.RemoveCell(2);
    EXPECT_EQ(grid.CellObject(2), nullptr);
    grid.SetCellEnabled(2, true);  // a removed cell stays out
    zone.transform().SetPosition({2.1f, 0.25f, 0});
    Step();
    EXPECT_TRUE(Take().empty());

    // A collider that leaves the world leaves its cells without exits, and meets them
    // afresh when it is back.
    zone.SetActive(false);
    Step();
    zone.SetActive(true);
    Step();
    EXPECT_EQ(Take(),
              (Journal{"T0 enter Zone", "Zone enter T0", "T1 enter Zone", "Zone enter T1"}));
}

TEST_F(TriggerGridTest, ACallbackThatSwitchesACellOffStopsItsOtherCalls) {
    TriggerGrid& grid = Row(2);
    // The tile's own log first: it switches the cell off, so the zone hears nothing of it.
    struct Off : Component {
        TriggerGrid* grid = nullptr;
        void OnTriggerEnter(Collider&) override { grid->SetCellEnabled(0, false); }
    };
    auto& off = grid.CellObject(0)->AddComponent<Off>();
    off.grid = &grid;
    Zone({0, 0.25f, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"T0 enter Zone"}));
}

TEST_F(TriggerGridTest, ARayMeetsTheGridWhereItMeetsAnEnabledCell) {
    TriggerGrid& grid = Row(3);
    // Under the row, the ground: what a ray meets once no cell is in its way.
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, false);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({2, 3, 0}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &grid);
    EXPECT_FLOAT_EQ(hit.point.y, 0.5f) << "the top of the cell";
    EXPECT_EQ(hit.collider->contactObject().name(), "Field");

    // In the gap between two cells, and over a cell switched off, the ray goes to the ground.
    for (float x : {1.0f, 2.0f}) {
        grid.SetCellEnabled(1, false);
        ASSERT_TRUE(world.Raycast({x, 3, 0}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, hit));
        EXPECT_EQ(hit.collider->object().name(), "Ground") << x;
    }
    // Sideways along the row, the nearest enabled cell.
    ASSERT_TRUE(world.Raycast({-5, 0.25f, 0}, {1, 0, 0}, 20, PhysicsWorld::kAllLayers, hit));
    EXPECT_FLOAT_EQ(hit.point.x, -0.8f);
}

TEST_F(TriggerGridTest, CellsAreFoundByTheirExactBoxesAsTheGridStands) {
    // A grid of 40 x 40 tiles, turned 30 degrees and raised: a zone meets just the cells its
    // box overlaps, wherever it is.
    Scene& s = engine.scenes().active();
    SceneObject& field = s.CreateObject("Field");
    field.transform().SetPositionAndRotation({5, 1, -3}, Quat::Euler(0, 30, 0));
    auto& grid = field.AddComponent<TriggerGrid>();
    for (int i = 0; i < 1600; ++i) {
        SceneObject& tile = s.CreateObject(TileName(i), &field.transform());
        tile.transform().SetLocalPosition(
            {2.0f * static_cast<float>(i % 40), 0, 2.0f * static_cast<float>(i / 40)});
        grid.AddCell(tile, {0, 0.25f, 0}, {1.6f, 0.5f, 1.6f});
    }
    SceneObject& zone = Zone({}, {1, 0.4f, 1});
    auto collider = zone.GetComponent<Collider>();
    struct Case {
        Vec3 local;  // where the zone stands, in the field's space
        Vec3 size;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {{0, 0.25f, 0}, {1, 0.4f, 1}, {0}},
        {{1, 0.25f, 1}, {0.38f, 0.4f, 0.38f}, {}},              // in the gap between four tiles
        {{1, 0.25f, 1}, {0.41f, 0.4f, 0.41f}, {0, 1, 40, 41}},  // touching all four
        {{78, 0.25f, 78}, {1, 0.4f, 1}, {1599}},
        {{40, 2, 40}, {1, 0.4f, 1}, {}},  // above the tiles
        {{-5, 0.25f, 0}, {1, 0.4f, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.local.x << ", " << c.local.y << ", " << c.local.z);
        zone.transform().SetPositionAndRotation(field.transform().TransformPoint(c.local),
                                                field.transform().rotation());
        zone.GetComponent<BoxCollider>()->SetSize(c.size);
        Step();
        EXPECT_EQ(grid.ContactsOf(*collider), c.cells);
    }
}

TEST_F(TriggerGridTest, CellsOfManySizesFarApartAreEachFoundByTheirOwnBox) {
    // Twelve cells of six sizes, taken in turns (more sizes than the grid looks back over
    // when it adds a cell), along a line 12 km long: the buckets must stretch to span it
    // and still tell each cell by its own size.
    Scene& s = engine.scenes().active();
    SceneObject& field = s.CreateObject("Field");
    auto& grid = field.AddComponent<TriggerGrid>();
    const float widths[] = {0.2f, 1.6f, 6.0f, 0.5f, 3.0f, 1.0f};
    for (int i = 0; i < 12; ++i) {
        SceneObject& tile = s.CreateObject(TileName(i), &field.transform());
        tile.transform().SetLocalPosition({1000.0f * static_cast<float>(i), 0, 0});
        const float w = widths[i % 6];
        grid.AddCell(tile, {}, {w, 0.5f, w});
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(grid.CellWorldBox(i).halfExtents.x, widths[i % 6] * 0.5f) << i;
    }
    SceneObject& zone = Zone({}, {0.2f, 0.4f, 0.2f});
    auto collider = zone.GetComponent<Collider>();
    struct Case {
        Vec3 at;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {{2000 + 2.95f, 0, 0}, {2}},  // just inside the 6 m cell's edge
        {{5000 + 2.95f, 0, 0}, {}},   // as far from a 1 m cell
        {{5000 + 0.55f, 0, 0}, {5}},  // just inside it
        {{6000 + 0.15f, 0, 0}, {6}},  // the 0.2 m cell, touched
        {{6000 + 0.25f, 0, 0}, {}},   // and just missed
        {{11000 + 0.55f, 0, 0}, {11}},
        {{-0.15f, 0, 0}, {0}},  // the first cell, from before the grid's edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.z);
        zone.transform().SetPosition(c.at);
        Step();
        EXPECT_EQ(grid.ContactsOf(*collider), c.cells);
    }
}

}  // namespace
}  // namespace furrow::test
