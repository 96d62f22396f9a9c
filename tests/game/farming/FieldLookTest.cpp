// A status change restyles the visual standing on each tile when the new look has its shape,
// and clones afresh when it has not; the field reaches its tiles as a broadcast would.

#include "tests/game/farming/FarmingFixture.h"

namespace furrow::test {
namespace {

using Names = std::vector<std::string>;

// Stage looks of three shapes: bare ground (an empty object), a single plant (one renderer)
// and a plant with a leaf below it, each with meshes and materials of its own.
class FieldLookTest : public FarmingTest {
protected:
    FieldLookTest() {
        auto props = std::make_shared<Field_Properties>(*looks);
        CropProperty* records[] = {&props->clearedLand,   &props->plowedLand,  &props->seededLand,
                                   &props->wateredLand,   &props->sprayedLand, &props->ripedLand,
                                   &props->cultivatedLand};
        for (int i = 0; i < 7; ++i) {
            const auto s = static_cast<CropStatus>(i);
            SceneObject& look = templates.CreateObject(std::string(StageName(s)) + "Shape");
            if (s != CropStatus::Plained && s != CropStatus::Plowed) {
                auto& plant = look.AddComponent<MeshRenderer>();
                plant.mesh = Mesh::Box({0.1f, 0.2f * static_cast<float>(i), 0.1f});
                plant.SetSharedMaterial(std::make_shared<Material>("Standard", StageName(s)));
            }
            if (s == CropStatus::Riped || s == CropStatus::Cultivated) {
                SceneObject& leaf = templates.CreateObject("Leaf", &look.transform());
                leaf.transform().SetLocalPosition({0, 0.1f * static_cast<float>(i), 0});
                leaf.transform().SetLocalScale({1, 2, 1});
                leaf.AddComponent<MeshRenderer>().SetSharedMaterial(
                    std::make_shared<Material>("Standard", "Leaf" + std::to_string(i)));
            }
            records[i]->_object = &look;
        }
        shaped = props;
    }

    const SceneObject& LookOf(CropStatus s) const { return *shaped->Record(s)->_object.Get(); }

    // The visual on `tile` stands as a fresh clone of the stage's look would (one replaced
    // this frame is hidden and goes at its end).
    void ExpectShows(const Crop_Entity& tile, CropStatus s) {
        SCOPED_TRACE(tile.name());
        std::vector<const SceneObject*> visuals;
        for (Transform* c : tile.transform().children()) {
            const SceneObject& o = c->object();
            if (o.destroyPending()) {
                EXPECT_FALSE(o.activeSelf());
            } else if (o.name() != "Soil") {
                visuals.push_back(&c->object());
            }
        }
        ASSERT_EQ(visuals.size(), 1u);
        ExpectSame(*visuals[0], LookOf(s), true);
        EXPECT_EQ(GroundOf(tile), Ground(s));
    }
    static void ExpectSame(const SceneObject& v, const SceneObject& look, bool root) {
        SCOPED_TRACE(look.name());
        EXPECT_EQ(v.name(), look.name());
        EXPECT_EQ(v.activeSelf(), root || look.activeSelf());
        if (!root) {
            EXPECT_TRUE(
                ApproxEqual(v.transform().localPosition(), look.transform().localPosition()));
        }
        EXPECT_TRUE(ApproxEqual(v.transform().localScale(), look.transform().localScale()));
        const auto mine = v.GetComponents<MeshRenderer>();
        const auto theirs = look.GetComponents<MeshRenderer>();
        ASSERT_EQ(mine.size(), theirs.size());
        ASSERT_EQ(v.components().size(), look.components().size());
        for (size_t i = 0; i < mine.size(); ++i) {
            EXPECT_EQ(mine[i]->mesh, theirs[i]->mesh);
            EXPECT_EQ(mine[i]->sharedMaterial(), theirs[i]->sharedMaterial());
            EXPECT_FALSE(mine[i]->hasOwnMaterial());
        }
        ASSERT_EQ(v.transform().childCount(), look.transform().childCount());
        for (int i = 0; i < v.transform().childCount(); ++i) {
            ExpectSame(v.transform().GetChild(i)->object(), look.transform().GetChild(i)->object(),
                       false);
        }
    }
    static SceneObject* VisualOf(const Crop_Entity& tile) {
        for (Transform* c : tile.transform().children()) {
            if (c->object().name() != "Soil" && !c->object().destroyPending()) {
                return &c->object();
            }
        }
        return nullptr;
    }

    Field_Manager& OpenField(int tiles) {
        Field_Manager* field = nullptr;
        Open([&](Scene& s) {
            field = &AddField(s, "Field", {}, tiles, CropStatus::Plained, false);
            field->fieldProperties = shaped;
        });
        Step();
        return *field;
    }

    std::shared_ptr<const Field_Properties> shaped;
};

TEST_F(FieldLookTest, EachStatusChangeLeavesOneVisualThatIsTheLookOfTheNewStatus) {
    Field_Manager& field = OpenField(3);
    // Through every change of shape and back, twice in a row on the same one as well.
    const CropStatus order[] = {CropStatus::Plained,
                                CropStatus::Plowed,
                                CropStatus::SowedSeeds,
                                CropStatus::Waterd,
                                CropStatus::Riped,
                                CropStatus::Cultivated,
                                CropStatus::Pesticide_Sprayed,
                                CropStatus::Plained,
                                CropStatus::Riped,
                                CropStatus::Riped};
    for (CropStatus s : order) {
        SCOPED_TRACE(StageName(s));
        field.SetStatus(s);
        for (Crop_Entity* tile : Tiles(field)) {
            ExpectShows(*tile, s);
        }
        Step();
        for (Crop_Entity* tile : Tiles(field)) {
            ExpectShows(*tile, s);
        }
    }
}

TEST_F(FieldLookTest, ALookOfTheSameShapeIsTakenInPlaceAndAnotherShapeIsClonedAfresh) {
    struct Case {
        CropStatus from;
        CropStatus to;
        bool inPlace;
    };
    const Case cases[] = {
        {CropStatus::Plained, CropStatus::Plowed, true},
        {CropStatus::SowedSeeds, CropStatus::Waterd, true},
        {CropStatus::Riped, CropStatus::Cultivated, true},
        {CropStatus::Plowed, CropStatus::SowedSeeds, false},
        {CropStatus::Waterd, CropStatus::Riped, false},
        {CropStatus::Cultivated, CropStatus::Plained, false},
    };
    Field_Manager& field = OpenField(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StageName(c.from)) + " to " + StageName(c.to));
        field.SetStatus(c.from);
        Step();
        Crop_Entity& tile = *Tiles(field)[0];
        const Ref<SceneObject> before = VisualOf(tile);
        // A renderer that asked for a material of its own gets the stage's shared one back.
        if (auto* r = before->GetComponent<MeshRenderer>()) {
            r->material()->SetColor({1, 0, 0, 1});
        }
        field.SetStatus(c.to);
        Step();
        EXPECT_EQ(before.IsAlive() && VisualOf(tile) == before.Get(), c.inPlace);
        ExpectShows(tile, c.to);
    }
}

TEST_F(FieldLookTest, TheFieldReachesTheTilesABroadcastWould) {
    Field_Manager& field = OpenField(4);
    field.SetStatus(CropStatus::SowedSeeds);
    std::vector<Crop_Entity*> tiles = Tiles(field);

    // Joined later: one built under the field, one moved in from elsewhere, one deeper down.
    Crop_Entity& built = AddTile(scene(), field.object(), 4);
    SceneObject& elsewhere = scene().CreateObject("Elsewhere");
    Crop_Entity& moved = AddTile(scene(), elsewhere, 5);
    Step();
    moved.transform().SetParent(&field.transform());
    SceneObject& group = scene().CreateObject("Group", &field.transform());
    Crop_Entity& deep = AddTile(scene(), group, 6);
    // Left: one deactivated, one moved out, one destroyed.
    tiles[0]->object().SetActive(false);
    tiles[1]->transform().SetParent(&elsewhere.transform());
    Destroy(tiles[2]->object());
    Step();

    field.SetStatus(CropStatus::Waterd);
    for (Crop_Entity* t : {&built, &moved, &deep, tiles[3]}) {
        ExpectShows(*t, CropStatus::Waterd);
        EXPECT_EQ(t->_fieldManager.Get(), &field);
    }
    tiles[0]->object().SetActive(true);
    ExpectShows(*tiles[0], CropStatus::SowedSeeds);
    ExpectShows(*tiles[1], CropStatus::SowedSeeds);
}

TEST_F(FieldLookTest, AFieldWithNoActiveTileReportsTheCallWithoutReceiver) {
    Field_Manager& field = OpenField(2);
    for (Crop_Entity* t : Tiles(field)) {
        t->object().SetActive(false);
    }
    LogCapture log;
    field.SetStatus(CropStatus::Plowed);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              Names{"[core] call \"InitilizeCrop\" on \"Field\" has no receiver"});
    EXPECT_EQ(field.cropStatus, CropStatus::Plowed);

    log.Clear();
    field.object().SetActive(false);
    field.SetStatus(CropStatus::Riped);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u) << "nor does an inactive field";
}

// Every tile still answers its calls by name, starting its routine as before.
TEST_F(FieldLookTest, TilesStillAnswerTheirCallsByName) {
    Field_Manager& field = OpenField(2);
    field.cropStatus = CropStatus::Riped;
    LogCapture log;
    EXPECT_TRUE(BroadcastCall(field.object(), "InitilizeCrop", &field, Receiver::Required));
    for (Crop_Entity* t : Tiles(field)) {
        ExpectShows(*t, CropStatus::Riped);
    }
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    Step(2);
    for (Crop_Entity* t : Tiles(field)) {
        ExpectShows(*t, CropStatus::Riped);
    }
}

}  // namespace
}  // namespace furrow::test
