// Instance sets: many copies of a few looks drawn as batches of their pieces, kept between
// frames, and culled as a whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace furrow {
namespace {

// Fills instance sets with copies of a few looks and reads what a recording backend and the render
// system's draw list hold for the next frame. A look is a list of pieces, each a mesh, a material
// and an offset; the pieces of shown instances are collected into one batch per mesh and material.
// Revisions tell whether a set or a batch has changed, and a batch's identity lets a backend keep
// it between frames. Changes reach the draw list only when the engine steps, which Frame and
// CountsByMaterial do on every call.
bool Near(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) {
            return false;
        }
    }
    return true;
}

class InstanceRendererTest : public ::testing::Test {
protected:
    InstanceRendererTest() {
        auto backend = std::make_unique<RecordingRenderBackend>();
        // Taken while the pointer is still here: the next statement moves the backend into the
        // render system, which the engine then owns. It stays valid as long as the engine does.
        recorder = backend.get();
        system =
            &engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend), Vec2{800, 600}));
        SceneObject& camObj = CreateObject("Main Camera");
        // Looks down at the origin from 30 up and 30 back, so fields near it are in view and one
        // at x = 600 is not.
        camObj.transform().SetPosition({0, 30, -30});
        camObj.transform().LookAt({0, 0, 0});
        camera = &camObj.AddComponent<Camera>();
    }

    // Two looks: a plant alone, and soil with the plant raised above it.
    InstanceRenderer& MakeSet(Vec3 at = {}) {
        SceneObject& obj = CreateObject("Field");
        obj.transform().SetPosition(at);
        auto& set = obj.AddComponent<InstanceRenderer>();
        // The fixture keeps the look numbers of the last set made. MakeSet adds the looks in the
        // same order each time, so tests use them with earlier sets too.
        plant = set.AddLook({{plantMesh, leaf, Mat4::Identity()}});
        both = set.AddLook({{soilMesh, soil, Mat4::Identity()},
                            {plantMesh, leaf, Mat4::TRS({0, 1, 0}, {}, {1, 2, 1})}});
        return set;
    }

    const RecordedFrame& Frame() {
        // Steps first, so each call draws another frame. The static empty frame gives the returned
        // reference something to refer to when nothing was recorded.
        engine.Step(1 / 60.f);
        static const RecordedFrame empty;
        const RecordedFrame* f = recorder->lastFrame();
        return f ? *f : empty;
    }
    std::map<std::string, size_t> CountsByMaterial() {
        std::map<std::string, size_t> out;
        for (const RecordedBatch& b : Frame().batches) {
            out[b.materialName] += b.instanceCount;
        }
        return out;
    }

    Engine engine;
    RecordingRenderBackend* recorder = nullptr;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> plantMesh = Mesh::Box({0.2f, 0.5f, 0.2f});
    std::shared_ptr<Mesh> soilMesh = Mesh::Box({1, 0.1f, 1});
    std::shared_ptr<Material> leaf = std::make_shared<Material>("Standard", "Leaf");
    std::shared_ptr<Material> soil = std::make_shared<Material>("Standard", "Soil");
    int plant = -1, both = -1;
};

TEST_F(InstanceRendererTest, EachPieceOfEachShownLookIsOneInstanceOfItsBatch) {
    InstanceRenderer& set = MakeSet();
    // 10 plants, 15 of both and 5 with no look: 25 leaf and 15 soil pieces, 40 drawn, while
    // shownCount counts the 25 instances.
    for (int i = 0; i < 30; ++i) {
        set.AddInstance(
            Mat4::TRS({static_cast<float>(i % 6), 0, static_cast<float>(i / 6)}, {}, {1, 1, 1}),
            i < 10   ? plant
            : i < 25 ? both
                     : InstanceRenderer::kNoLook);
    }
    EXPECT_EQ(set.shownCount(), 25);
    EXPECT_EQ(CountsByMaterial(), (std::map<std::string, size_t>{{"Leaf", 25}, {"Soil", 15}}));
    EXPECT_EQ(Frame().batches.size(), 2u) << "one batch per mesh and material, not per look";
    EXPECT_EQ(system->stats().drawn, 40u);

    // A piece stands at its instance's matrix times its offset.
    const Mat4 at = Mat4::TRS({3, 0, 4}, Quat::Euler(0, 90, 0), {1, 1, 1});
    // The object stands at x = 50, yet the piece is expected at the instance's matrix times its
    // offset alone: instance matrices are in world space.
    InstanceRenderer& one = MakeSet({50, 0, 0});
    // Leaves one instance in the draw list, so each batch holds exactly one matrix.
    set.SetEnabled(false);
    one.AddInstance(at, both);
    // Kept without its last row, the placement comes back exactly.
    const Mat4 kept = one.MatrixOf(0);
    // The last row of a placement is 0, 0, 0, 1, so it can be put back without loss and the
    // comparison needs no tolerance.
    EXPECT_TRUE(std::equal(std::begin(kept.m), std::end(kept.m), std::begin(at.m)));
    engine.Step(1 / 60.f);
    bool sawRaised = false;
    for (const RenderBatch& b : system->drawList()) {
        ASSERT_EQ(b.instances.size(), 1u);
        if (b.material == leaf) {
            sawRaised = Near(b.instances[0], at * Mat4::TRS({0, 1, 0}, {}, {1, 2, 1}));
        }
    }
    EXPECT_TRUE(sawRaised);
}

TEST_F(InstanceRendererTest, ChangesShowInTheNextFrameAndAnUnchangedSetKeepsItsBatches) {
    InstanceRenderer& set = MakeSet();
    const int a = set.AddInstance(Mat4::Identity(), plant);
    const int b = set.AddInstance(Mat4::TRS({2, 0, 0}, {}, {1, 1, 1}), plant);
    EXPECT_EQ(CountsByMaterial()["Leaf"], 2u);

    // Read after a frame was drawn, so the check also shows that drawing and writing equal values
    // leave it alone.
    const uint64_t revision = set.revision();
    engine.RunFrames(3, 1 / 60.f);
    set.SetLook(a, plant);              // the same look again
    set.SetMatrix(b, set.MatrixOf(b));  // the same place again
    EXPECT_EQ(set.revision(), revision) << "nothing changed";

    set.SetLook(a, both);
    set.SetLook(b, 99);  // out of range: nothing
    EXPECT_NE(set.revision(), revision);
    EXPECT_EQ(set.LookOf(b), InstanceRenderer::kNoLook);
    EXPECT_EQ(CountsByMaterial(), (std::map<std::string, size_t>{{"Leaf", 1}, {"Soil", 1}}));

    set.SetMatrix(a, Mat4::TRS({0, 0, 5}, {}, {1, 1, 1}));
    Frame();
    for (const RenderBatch& batch : system->drawList()) {
        ASSERT_FALSE(batch.instances.empty());
        // Element 14 is the z of the translation. The raised plant is offset in y alone, so both
        // batches show 5.
        EXPECT_FLOAT_EQ(batch.instances[0].m[14], 5) << "moved with its instance";
    }
}

TEST_F(InstanceRendererTest, ASetOutOfViewIsCulledWholeAndAHiddenSetDrawsNothing) {
    InstanceRenderer& near = MakeSet();
    InstanceRenderer& far = MakeSet({600, 0, 0});
    for (int i = 0; i < 100; ++i) {
        const Mat4 m =
            Mat4::TRS({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)}, {}, {1, 1, 1});
        near.AddInstance(m, plant);
        // Built in world space by hand, as the set does not add its object's position.
        far.AddInstance(far.object().transform().localToWorldMatrix() * m, both);
    }
    EXPECT_EQ(CountsByMaterial(), (std::map<std::string, size_t>{{"Leaf", 100}}));
    // 100 and not 200, though each far instance has two pieces.
    EXPECT_EQ(system->stats().culled, 100u) << "the far set counts as culled, per instance";

    // The bounds follow the instances: brought into view, the far set is drawn.
    for (int i = 0; i < 100; ++i) {
        // Ten instances share each place; they are drawn all the same, adding 100 leaves and 100
        // soils.
        far.SetMatrix(i, Mat4::TRS({static_cast<float>(i % 10), 0, -5}, {}, {1, 1, 1}));
    }
    EXPECT_EQ(CountsByMaterial(), (std::map<std::string, size_t>{{"Leaf", 200}, {"Soil", 100}}));

    far.object().SetActive(false);
    near.SetEnabled(false);
    EXPECT_TRUE(Frame().batches.empty());

    near.SetEnabled(true);
    near.object().SetLayer(7);
    camera->cullingMask = ~(1 << 7);
    EXPECT_TRUE(Frame().batches.empty()) << "the camera's layers apply to the set";
}

TEST_F(InstanceRendererTest, ABatchThatIsOneSetsListAloneCarriesItsIdentity) {
    InstanceRenderer& set = MakeSet();
    set.AddInstance(Mat4::Identity(), both);
    set.AddInstance(Mat4::TRS({2, 0, 0}, {}, {1, 1, 1}), plant);
    // Steps a frame and keys the draw list by material, which works because each material has one
    // batch here.
    auto identities = [&] {
        engine.Step(1 / 60.f);
        std::map<std::string, BatchIdentity> out;
        for (const RenderBatch& b : system->drawList()) {
            out[b.material->name] = b.identity;
        }
        return out;
    };
    auto first = identities();
    ASSERT_NE(first["Leaf"].key, nullptr);
    ASSERT_NE(first["Soil"].key, nullptr);
    EXPECT_NE(first["Leaf"].key, first["Soil"].key);
    // Alone, a set's batch is read where the set keeps it: the frame copies no matrix.
    for (const RenderBatch& b : system->drawList()) {
        // The key is the address of the set's own batch, so equal data pointers show the frame
        // points at that storage.
        const auto* kept = static_cast<const InstanceRenderer::Batch*>(b.identity.key);
        EXPECT_EQ(b.instances.data(), kept->instances.data());
        EXPECT_EQ(b.instances.size(), kept->instances.size());
    }
    auto again = identities();
    EXPECT_EQ(again["Leaf"].revision, first["Leaf"].revision) << "nothing changed";
    EXPECT_EQ(again["Soil"].revision, first["Soil"].revision);

    set.SetLook(1, both);  // leaves and joins the leaf batch, joins the soil batch
    auto changed = identities();
    EXPECT_NE(changed["Leaf"].revision, first["Leaf"].revision);
    EXPECT_NE(changed["Soil"].revision, first["Soil"].revision);
    // Instance 1 now has a soil piece, so moving it changes the soil batch as well.
    set.SetMatrix(1, Mat4::TRS({3, 0, 0}, {}, {1, 1, 1}));
    EXPECT_NE(identities()["Soil"].revision, changed["Soil"].revision);

    // Mixed with a renderer's instance, or sorted for the camera, a batch is nobody's list.
    SceneObject& loose = CreateObject("Loose");
    auto& r = loose.AddComponent<MeshRenderer>();
    // The same mesh and material as the leaf piece, so the renderer's instance joins that batch.
    r.mesh = plantMesh;
    r.SetSharedMaterial(leaf);
    // Transparent instances are sorted for the camera, so the frame needs an order of its own.
    soil->SetTransparent(true);
    auto mixed = identities();
    EXPECT_EQ(mixed["Leaf"].key, nullptr);
    EXPECT_EQ(mixed["Soil"].key, nullptr);
    std::map<std::string, size_t> counts;
    for (const RenderBatch& b : system->drawList()) {
        counts[b.material->name] = b.instances.size();
    }
    EXPECT_EQ(counts, (std::map<std::string, size_t>{{"Leaf", 3}, {"Soil", 2}}))
        << "the set's two leaves with the loose one; both soils, sorted";
}

TEST_F(InstanceRendererTest, ABatchTheBackendHoldsIsNeitherSentAgainNorKeptGathered) {
    // As a GPU backend does, the recorder keeps what it was given by identity and revision.
    recorder->keepBatches = true;
    InstanceRenderer& set = MakeSet();
    for (int i = 0; i < 10; ++i) {
        // Four of both and six plants: 10 leaves and 4 soils, 14 matrices sent the first time.
        set.AddInstance(Mat4::TRS({2.0f * static_cast<float>(i), 0, 0}, {}, {1, 1, 1}),
                        i < 4 ? both : plant);
    }
    const std::map<std::string, size_t> shown{{"Leaf", 10}, {"Soil", 4}};
    EXPECT_EQ(CountsByMaterial(), shown);
    EXPECT_EQ(recorder->lastFrame()->sentInstances, 14u);
    EXPECT_EQ(set.gatheredInstances(), 0u) << "held by the backend, let go by the set";

    EXPECT_EQ(CountsByMaterial(), shown) << "drawn again from what the backend holds";
    EXPECT_EQ(recorder->lastFrame()->sentInstances, 0u);

    // One plant gets soil: the batches of the look it leaves and of the one it takes (leaf
    // and soil) are gathered and sent once more.
    set.SetLook(9, both);
    EXPECT_EQ(CountsByMaterial(), (std::map<std::string, size_t>{{"Leaf", 10}, {"Soil", 5}}));
    // Whole batches are sent, 10 leaves and 5 soils, not just the changed instance.
    EXPECT_EQ(recorder->lastFrame()->sentInstances, 15u);
    EXPECT_EQ(set.gatheredInstances(), 0u);

    // Mixed with a renderer's instance, a held batch is gathered again into the frame's own
    // list, whole.
    SceneObject& loose = CreateObject("Loose");
    auto& r = loose.AddComponent<MeshRenderer>();
    r.mesh = plantMesh;
    r.SetSharedMaterial(leaf);
    EXPECT_EQ(CountsByMaterial(), (std::map<std::string, size_t>{{"Leaf", 11}, {"Soil", 5}}));
    // The 10 held leaves and the loose one.
    EXPECT_EQ(recorder->lastFrame()->sentInstances, 11u) << "the soil stays held";
}

TEST_F(InstanceRendererTest, EachLayerOfAnInstanceShowsALookOfItsOwnAtTheOneMatrix) {
    SceneObject& obj = CreateObject("Field");
    auto& set = obj.AddComponent<InstanceRenderer>();
    // Layers are numbered 0 and 1 here, and their count has to be set before the first instance is
    // added.
    ASSERT_TRUE(set.SetLayers(2));
    const int plantLook = set.AddLook({{plantMesh, leaf, Mat4::TRS({0, 1, 0}, {}, {1, 1, 1})}});
    const int soilLook = set.AddLook({{soilMesh, soil, Mat4::Identity()}});
    // The look given here goes to layer 0.
    const int a = set.AddInstance(Mat4::TRS({4, 0, 0}, {}, {1, 1, 1}), plantLook);
    set.SetLook(a, soilLook, 1);
    EXPECT_EQ(set.LookOf(a, 0), plantLook);
    EXPECT_EQ(set.LookOf(a, 1), soilLook);
    // Counted per layer: one instance with two looks shown.
    EXPECT_EQ(set.shownCount(), 2);
    EXPECT_FALSE(set.SetLayers(3)) << "not once there are instances";
    EXPECT_THROW(set.LookOf(a, 2), std::out_of_range);

    engine.Step(1 / 60.f);
    std::map<std::string, Vec3> at;
    for (const RenderBatch& b : system->drawList()) {
        ASSERT_EQ(b.instances.size(), 1u);
        at[b.material->name] = {b.instances[0].m[12], b.instances[0].m[13], b.instances[0].m[14]};
    }
    // The instance's (4, 0, 0) plus the plant's raise of 1; the soil has no offset.
    EXPECT_EQ(at["Leaf"], (Vec3{4, 1, 0}));
    EXPECT_EQ(at["Soil"], (Vec3{4, 0, 0}));

    // Moving the instance moves both; hiding one layer leaves the other.
    set.SetMatrix(a, Mat4::TRS({-2, 0, 0}, {}, {1, 1, 1}));
    set.SetLook(a, InstanceRenderer::kNoLook, 0);
    EXPECT_EQ(CountsByMaterial(), (std::map<std::string, size_t>{{"Soil", 1}}));
    // Only the soil batch is left, so index 0 is it.
    EXPECT_FLOAT_EQ(system->drawList()[0].instances[0].m[12], -2);
}

TEST_F(InstanceRendererTest, PiecesWithoutMeshOrMaterialAreKeptButNotDrawn) {
    SceneObject& obj = CreateObject("Field");
    auto& set = obj.AddComponent<InstanceRenderer>();
    const int look = set.AddLook({{nullptr, leaf, Mat4::Identity()},
                                  {plantMesh, nullptr, Mat4::Identity()},
                                  {plantMesh, leaf, Mat4::Identity()}});
    EXPECT_EQ(set.Pieces(look).size(), 3u);
    set.AddInstance(Mat4::Identity(), look);
    EXPECT_EQ(Frame().instanceCount(), 1u);

    // A look with nothing to draw leaves the set without bounds and out of the frame.
    const int bare = set.AddLook({});
    set.SetLook(0, bare);
    Bounds b;
    // The instance still has a look that is in range; it is the look's lack of pieces that leaves
    // nothing to bound.
    EXPECT_FALSE(set.WorldBounds(b));
    EXPECT_TRUE(Frame().batches.empty());
}

}  // namespace
}  // namespace furrow
