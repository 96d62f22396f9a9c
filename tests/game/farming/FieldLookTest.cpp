// The field draws its tiles' stage looks as one set (no object per tile visual) exactly where
// clones of the looks would stand; a look that is more than renderers is cloned onto the tile;
// the field reaches its tiles as a broadcast would.

#include <functional>
#include <map>

#include "tests/game/farming/FarmingFixture.h"

namespace furrow::test {
namespace {

using Names = std::vector<std::string>;

// Stays on a look's object, so a clone of the look is more than something to draw.
class Marker : public Component {};

bool Near(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > 1e-4f) {
            return false;
        }
    }
    return true;
}

// Stage looks of three shapes: bare ground (an empty object), a single plant (one renderer)
// and a plant with a raised, stretched leaf below it, each with meshes and materials of its
// own.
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
            look.transform().SetLocalScale({1, 1.5f, 1});
            if (s != CropStatus::Plained && s != CropStatus::Plowed) {
                auto& plant = look.AddComponent<MeshRenderer>();
                plant.mesh = Mesh::Box({0.1f, 0.2f * static_cast<float>(i), 0.1f});
                plant.SetSharedMaterial(std::make_shared<Material>("Standard", StageName(s)));
            }
            if (s == CropStatus::Riped || s == CropStatus::Cultivated) {
                SceneObject& leaf = templates.CreateObject("Leaf", &look.transform());
                leaf.transform().SetLocalPosition({0, 0.1f * static_cast<float>(i), 0});
                leaf.transform().SetLocalRotation(Quat::Euler(0, 30, 0));
                leaf.transform().SetLocalScale({1, 2, 1});
                auto& r = leaf.AddComponent<MeshRenderer>();
                r.mesh = Mesh::Box({0.3f, 0.1f, 0.3f});
                r.SetSharedMaterial(
                    std::make_shared<Material>("Standard", "Leaf" + std::to_string(i)));
                // A hidden part of a look is not drawn.
                SceneObject& off = templates.CreateObject("Off", &leaf.transform());
                off.SetActive(false);
                off.AddComponent<MeshRenderer>().mesh = Mesh::Box({5, 5, 5});
            }
            records[i]->_object = &look;
        }
        shaped = props;
    }

    const SceneObject& LookOf(CropStatus s) const { return *shaped->Record(s)->_object.Get(); }

    struct Piece {
        const Mesh* mesh;
        const Material* material;
        Mat4 world;
    };
    // What the field's set draws, piece by piece.
    static std::vector<Piece> Drawn(const Field_Manager& field) {
        std::vector<Piece> out;
        InstanceRenderer& set = *field.tileLooks();
        for (size_t i = 0; i < set.Batches().size(); ++i) {
            const InstanceRenderer::Batch& b = set.Batches()[i];
            for (const Mat4& m : set.Instances(i)) {
                out.push_back({b.mesh.get(), b.material.get(), m});
            }
        }
        return out;
    }

    // The tile shows the stage's look: no visual object stands on it (one replaced this frame
    // is hidden and goes at its end), and its field draws each renderer of the look where a
    // fresh clone of it at the tile would draw it.
    void ExpectShows(const Crop_Entity& tile, CropStatus s) {
        SCOPED_TRACE(tile.name());
        for (Transform* c : tile.transform().children()) {
            const SceneObject& o = c->object();
            if (o.destroyPending()) {
                EXPECT_FALSE(o.activeSelf());
            } else {
                EXPECT_EQ(o.name(), "Soil");
            }
        }
        EXPECT_EQ(tile.drawnLook(), s);
        EXPECT_EQ(GroundOf(tile), Ground(s));

        SceneObject& clone = Clone(LookOf(s), tile.transform().position(),
                                   tile.transform().rotation(), &tile.transform());
        clone.SetActive(true);
        std::vector<Piece> expected;
        for (const MeshRenderer* r : clone.GetComponentsInChildren<MeshRenderer>()) {
            expected.push_back(
                {r->mesh.get(), r->sharedMaterial().get(), r->transform().localToWorldMatrix()});
        }
        clone.SetActive(false);
        Destroy(clone);
        const std::vector<Piece> drawn = Drawn(*tile._fieldManager);
        for (const Piece& e : expected) {
            const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const Piece& d) {
                return d.mesh == e.mesh && d.material == e.material && Near(d.world, e.world);
            });
            EXPECT_TRUE(found) << "a piece of " << LookOf(s).name();
        }
    }
    // Pieces a tile of stage `s` draws.
    size_t PiecesOf(CropStatus s) const {
        return LookOf(s).GetComponentsInChildren<MeshRenderer>().size();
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

TEST_F(FieldLookTest, EachStatusChangeDrawsTheLookOfTheNewStatusOnEveryTileAndMakesNoObject) {
    Field_Manager& field = OpenField(3);
    field.transform().SetPositionAndRotation({4, 0, -2}, Quat::Euler(0, 45, 0));
    const size_t objects = scene().objectCount();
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
        EXPECT_EQ(Drawn(field).size(), 3 * PiecesOf(s)) << "nothing of an earlier look remains";
        for (Crop_Entity* tile : Tiles(field)) {
            ExpectShows(*tile, s);
        }
        Step();
        for (Crop_Entity* tile : Tiles(field)) {
            ExpectShows(*tile, s);
        }
        Step();
        EXPECT_EQ(scene().objectCount(), objects);
    }
}

// The field hands a tile's matrix over once when it places the tile on two layers in a row;
// a tile moved on its own in between, or its field moved, must still be drawn where it stands.
TEST_F(FieldLookTest, ATileMovedBetweenTwoStatusChangesIsDrawnWhereItNowStands) {
    // With one tile, the tile placed last is the one placed first at the next change.
    for (int count : {1, 3}) {
        SCOPED_TRACE(testing::Message() << count << " tiles");
        Field_Manager& field = OpenField(count);
        const std::vector<Crop_Entity*> tiles = Tiles(field);
        Crop_Entity& last = *tiles.back();
        struct Case {
            const char* what;
            std::function<void()> move;
            CropStatus status;
        };
        const Case cases[] = {
            {"the tile placed last",
             [&] {
                 last.transform().SetLocalPosition({5, 0, 7});
             },
             CropStatus::Plowed},
            {"the tile placed last, turned",
             [&] { last.transform().SetLocalRotation(Quat::Euler(0, 30, 0)); },
             CropStatus::SowedSeeds},
            {"the first tile",
             [&] {
                 tiles[0]->transform().SetLocalPosition({-3, 0, 1});
             },
             CropStatus::Waterd},
            {"the field",
             [&] {
                 field.transform().SetPosition({2, 0, 9});
             },
             CropStatus::Riped},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.move();
            field.SetStatus(c.status);
            for (Crop_Entity* tile : tiles) {
                ExpectShows(*tile, c.status);
            }
        }
    }
}

TEST_F(FieldLookTest, ALookThatIsMoreThanRenderersStandsOnTheTileAsAClone) {
    auto props = std::make_shared<Field_Properties>(*shaped);
    SceneObject& special = templates.CreateObject("Scarecrow");
    special.AddComponent<MeshRenderer>().mesh = Mesh::Box({1, 1, 1});
    special.AddComponent<Marker>();
    props->wateredLand._object = &special;
    Field_Manager* field = nullptr;
    Open([&](Scene& s) {
        field = &AddField(s, "Field", {}, 2, CropStatus::Plained, false);
        field->fieldProperties = props;
    });
    Step();
    EXPECT_FALSE(field->DrawsLook(CropStatus::Waterd));
    EXPECT_TRUE(field->DrawsLook(CropStatus::SowedSeeds));

    field->SetStatus(CropStatus::Waterd);
    for (Crop_Entity* tile : Tiles(*field)) {
        EXPECT_EQ(tile->drawnLook(), std::nullopt);
        EXPECT_EQ(Visuals(*tile, true), Names{"Scarecrow"});
        EXPECT_NE(tile->transform().Find("Scarecrow")->object().GetComponent<Marker>(), nullptr);
    }
    EXPECT_TRUE(Drawn(*field).empty());

    // Back to a drawn look: the clone is hidden at once and gone at the end of the frame.
    field->SetStatus(CropStatus::SowedSeeds);
    for (Crop_Entity* tile : Tiles(*field)) {
        EXPECT_EQ(Visuals(*tile, true), Names{LookName(CropStatus::SowedSeeds)});
    }
    Step();
    for (Crop_Entity* tile : Tiles(*field)) {
        EXPECT_EQ(Visuals(*tile), Names{LookName(CropStatus::SowedSeeds)});
    }
}

TEST_F(FieldLookTest, AFieldThatDrawsTheGroundGivesEachTileTheGroundOfItsStage) {
    const auto groundMesh = Mesh::Box({1.6f, 0.05f, 1.6f});
    Field_Manager* field = nullptr;
    LogCapture log;
    Open([&](Scene& s) {
        SceneObject& obj = s.CreateObject("Field");
        obj.transform().SetPosition({3, 0, 1});
        field = &obj.AddComponent<Field_Manager>();
        field->fieldProperties = looks;
        field->cropStatus = CropStatus::Plained;
        // Tiles without a renderer: the field draws the ground, the scene gives its look.
        obj.AddComponent<InstanceRenderer>().AddLook({{groundMesh, bare, Mat4::Identity()}});
        for (int i = 0; i < 4; ++i) {
            SceneObject& tile = s.CreateObject("Tile" + std::to_string(i), &obj.transform());
            tile.transform().SetLocalPosition({0, 0, kTileSpacing * static_cast<float>(i)});
            tile.AddComponent<Crop_Entity>();
            tile.AddComponent<BoxCollider>(Vec3{}, Vec3{1.6f, 0.2f, 1.6f}, true);
        }
    });
    Step();
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    const std::vector<Crop_Entity*> tiles = Tiles(*field);
    // Where the tiles' grounds stand, by material.
    auto grounds = [&] {
        std::map<const Material*, std::vector<Vec3>> out;
        for (const Piece& p : Drawn(*field)) {
            if (p.mesh == groundMesh.get()) {
                out[p.material].push_back({p.world.m[12], p.world.m[13], p.world.m[14]});
            }
        }
        return out;
    };
    ASSERT_EQ(grounds()[bare.get()].size(), 4u) << "the scene's ground from the first frame";
    for (Crop_Entity* t : tiles) {
        EXPECT_EQ(t->groundMaterial(), bare);
        EXPECT_EQ(t->GetComponent<MeshRenderer>(), nullptr);
    }
    EXPECT_TRUE(ApproxEqual(grounds()[bare.get()][1], tiles[1]->transform().position()));

    field->SetStatus(CropStatus::Plained);
    tiles[0]->ChangeCondition();  // ploughed: the next stage's ground
    field->SetStatus(CropStatus::Waterd);
    tiles[1]->ChangeCondition();  // sprayed: the ground stays that of the watered stage
    EXPECT_EQ(tiles[0]->groundMaterial(), Ground(CropStatus::Waterd)) << "set again";
    EXPECT_EQ(tiles[1]->groundMaterial(), Ground(CropStatus::Waterd));
    field->SetStatus(CropStatus::Plained);
    tiles[2]->ChangeCondition();
    EXPECT_EQ(tiles[2]->groundMaterial(), Ground(CropStatus::Plowed));
    EXPECT_EQ(tiles[3]->groundMaterial(), Ground(CropStatus::Plained));
    auto g = grounds();
    EXPECT_EQ(g[Ground(CropStatus::Plowed).get()].size(), 1u);
    EXPECT_EQ(g[Ground(CropStatus::Plained).get()].size(), 3u);
    EXPECT_TRUE(g[bare.get()].empty());

    // An inactive tile draws nothing, active again it draws its ground as it was; a
    // destroyed one draws nothing.
    tiles[2]->object().SetActive(false);
    EXPECT_TRUE(grounds()[Ground(CropStatus::Plowed).get()].empty());
    tiles[2]->object().SetActive(true);
    EXPECT_EQ(grounds()[Ground(CropStatus::Plowed).get()].size(), 1u);
    Destroy(tiles[3]->object());
    Step();
    EXPECT_TRUE(grounds()[Ground(CropStatus::Plained).get()].size() == 2u);
}

// A tile the field draws has no renderer of its own, and asking again finds none; one that
// gains a renderer later (a new one, or an object with one moved under it) wears its ground.
// One tile, so the tile asked last is the one asked next.
TEST_F(FieldLookTest, ATileThatGainsARendererWearsItsGroundOnIt) {
    const auto groundMesh = Mesh::Box({1.6f, 0.05f, 1.6f});
    struct Case {
        const char* what;
        std::function<MeshRenderer&(Crop_Entity&)> gain;
    };
    const Case cases[] = {
        {"an object with a renderer moved under it",
         [&](Crop_Entity& tile) -> MeshRenderer& {
             SceneObject& loose = CreateObject("Loose");
             auto& r = loose.AddComponent<MeshRenderer>();
             r.mesh = groundMesh;
             loose.transform().SetParent(&tile.transform());
             return r;
         }},
        {"a renderer of its own",
         [&](Crop_Entity& tile) -> MeshRenderer& {
             auto& r = tile.object().AddComponent<MeshRenderer>();
             r.mesh = groundMesh;
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field_Manager* field = nullptr;
        Open([&](Scene& s) {
            SceneObject& obj = s.CreateObject("Field");
            field = &obj.AddComponent<Field_Manager>();
            field->fieldProperties = looks;
            field->cropStatus = CropStatus::Plained;
            obj.AddComponent<InstanceRenderer>().AddLook({{groundMesh, bare, Mat4::Identity()}});
            s.CreateObject("Tile", &obj.transform()).AddComponent<Crop_Entity>();
        });
        Step();
        Crop_Entity& tile = *Tiles(*field).front();
        field->SetStatus(CropStatus::Plowed);  // asked, and found without a renderer
        EXPECT_EQ(tile.groundMaterial(), Ground(CropStatus::Plowed));
        MeshRenderer& gained = c.gain(tile);
        field->SetStatus(CropStatus::SowedSeeds);
        EXPECT_EQ(gained.sharedMaterial(), Ground(CropStatus::SowedSeeds));
        EXPECT_EQ(tile.groundMaterial(), Ground(CropStatus::SowedSeeds));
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
