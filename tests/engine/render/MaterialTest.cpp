// Material properties by name, and shared versus per-renderer materials.

#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {
namespace {

TEST(MaterialTest, PropertiesRoundTripByName) {
    Material m("Furrow/Ground", "Soil");
    auto tex = Texture::Solid("dirt", {0.3f, 0.2f, 0.1f, 1});
    m.SetColor("_RimColor", {0.983f, 0.983f, 0.983f, 1});
    m.SetFloat("_SliceAmount", 0.02f);
    m.SetVector("Hitpoint", {1, 2, 3, 0});
    m.SetMainTexture(tex);

    EXPECT_EQ(m.GetColor("_RimColor"), (Vec4{0.983f, 0.983f, 0.983f, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_SliceAmount"), 0.02f);
    EXPECT_EQ(m.GetVector("Hitpoint"), (Vec4{1, 2, 3, 0}));
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_EQ(m.color(), (Vec4{1, 1, 1, 1})) << "a new material starts white";

    m.SetFloat("_SliceAmount", 1.02f);
    EXPECT_FLOAT_EQ(m.GetFloat("_SliceAmount"), 1.02f) << "setting again replaces";
    // Four different names are set above, and the second write to _SliceAmount replaces its entry
    // instead of adding one, so the fifth entry is one the test did not set by name.
    EXPECT_EQ(m.properties().size(), 5u);
    EXPECT_TRUE(m.HasProperty("Hitpoint"));
    EXPECT_FALSE(m.HasProperty("hitpoint")) << "names are case-sensitive";
}

TEST(MaterialTest, UnsetAndMismatchedReads) {
    Material m;
    m.SetTexture("_MainTex", Texture::Solid("t", {1, 1, 1, 1}));
    m.SetFloat("_Glossiness", 0.5f);
    // Capturing starts after the setters, so the warnings counted below come from the reads alone.
    LogCapture log;
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0);
    EXPECT_EQ(m.GetColor("_Missing"), Vec4{});
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty()) << "unset reads are normal";

    // Both names exist but hold another kind of value. A texture read as a float gives 0 and a
    // float read as a texture gives null, with one warning each, which makes the two counted
    // below.
    EXPECT_FLOAT_EQ(m.GetFloat("_MainTex"), 0);
    EXPECT_EQ(m.GetTexture("_Glossiness"), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
    EXPECT_EQ(m.GetVector("_Glossiness").x, 0.5f) << "a float reads as a vector's x";
}

TEST(MaterialTest, RevisionGrowsOnEveryChange) {
    Material m;
    uint64_t r0 = m.revision();
    m.SetFloat("_A", 1);
    uint64_t r1 = m.revision();
    // The name is already present, so this write changes a value without adding a property; the
    // revision has to grow for that as well.
    m.SetFloat("_A", 2);
    EXPECT_LT(r0, r1);
    EXPECT_LT(r1, m.revision());
}

TEST(MaterialTest, TransparencyFollowsTheQueue) {
    Material m;
    EXPECT_FALSE(m.transparent());
    // Transparency is worked out from the public renderQueue field, so writing a lower queue
    // directly, as below, undoes this call.
    m.SetTransparent(true);
    EXPECT_EQ(m.renderQueue, Material::kTransparentQueue);
    EXPECT_TRUE(m.transparent());
    m.renderQueue = 2450;  // alpha-tested geometry is still drawn with the opaque
    EXPECT_FALSE(m.transparent());
}

class SharedMaterialTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the fixture drops its own mesh and material
    // handles before the engine ends.
    Engine engine;
    std::shared_ptr<Mesh> tile = Mesh::Box();
    std::shared_ptr<Material> ground = std::make_shared<Material>("Standard", "Ground");

    MeshRenderer& MakeTile(const std::string& name) {
        SceneObject& o = CreateObject(name);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = tile;
        r.SetSharedMaterial(ground);
        return r;
    }
};

TEST_F(SharedMaterialTest, ChangingTheSharedMaterialReachesEveryRendererThatDidNotCopy) {
    MeshRenderer& a = MakeTile("A");
    MeshRenderer& b = MakeTile("B");
    MeshRenderer& c = MakeTile("C");
    // c takes its copy before the shared colour is written, so the later white would show up in c
    // if the two were still linked.
    c.material()->SetColor("_RimColor", {0, 0, 0, 1});

    // a has not called material(), so this handle is still ground and the write lands in the
    // object b draws with.
    a.sharedMaterial()->SetColor("_RimColor", {1, 1, 1, 1});
    EXPECT_EQ(b.sharedMaterial()->GetColor("_RimColor"), (Vec4{1, 1, 1, 1}));
    EXPECT_EQ(b.sharedMaterial(), ground);
    EXPECT_EQ(c.sharedMaterial()->GetColor("_RimColor"), (Vec4{0, 0, 0, 1}))
        << "a renderer with its own copy keeps its value";
    EXPECT_EQ(ground->GetColor("_RimColor"), (Vec4{1, 1, 1, 1}));
}

TEST_F(SharedMaterialTest, MaterialCopiesOnceAndKeepsTheValuesOfTheShared) {
    ground->SetFloat("_SliceAmount", 0.25f);
    MeshRenderer& r = MakeTile("Tile");
    EXPECT_FALSE(r.hasOwnMaterial());
    // The first call clones the shared material and puts the clone in its place on this renderer.
    // The 0.25 must be set before this point to be carried over.
    std::shared_ptr<Material> own = r.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, ground);
    EXPECT_TRUE(r.hasOwnMaterial());
    EXPECT_FLOAT_EQ(own->GetFloat("_SliceAmount"), 0.25f);
    EXPECT_EQ(r.material(), own) << "later calls return the same copy";
    EXPECT_EQ(r.sharedMaterial(), own) << "the copy is what the renderer now draws";

    own->SetFloat("_SliceAmount", 0.5f);
    EXPECT_FLOAT_EQ(ground->GetFloat("_SliceAmount"), 0.25f);
}

TEST_F(SharedMaterialTest, AssigningAgainStartsAFreshCopyFromTheNewMaterial) {
    // The dissolve effect assigns its material each step and then edits its own copy.
    auto dissolve = std::make_shared<Material>("Furrow/Dissolve", "Dissolve");
    MeshRenderer& r = MakeTile("Part");
    std::shared_ptr<Material> first;
    for (float slice : {0.02f, 0.04f}) {
        r.SetMaterial(dissolve);
        EXPECT_FALSE(r.hasOwnMaterial());
        r.material()->SetFloat("_SliceAmount", slice);
        // On the first pass this compares with null; on the second it compares with the copy made
        // for 0.02. Holding that copy in first keeps it alive, so its address cannot be reused and
        // make two different copies look the same.
        EXPECT_NE(r.material(), first);
        first = r.material();
        EXPECT_FLOAT_EQ(r.material()->GetFloat("_SliceAmount"), slice);
    }
    // Both slice values went into copies. A write reaching the assigned material would have
    // created the property there.
    EXPECT_FALSE(dissolve->HasProperty("_SliceAmount"));
}

TEST_F(SharedMaterialTest, NoMaterialGivesNull) {
    SceneObject& o = CreateObject("Bare");
    auto& r = o.AddComponent<MeshRenderer>();
    EXPECT_EQ(r.material(), nullptr);
    EXPECT_FALSE(r.hasOwnMaterial());
}

TEST_F(SharedMaterialTest, ClonesShareTheTemplatesMaterialUntilTheyCopy) {
    MeshRenderer& tmplRenderer = MakeTile("Template");
    tmplRenderer.castShadows = false;
    // Calling material() before cloning gives the template its own copy, so the clones inherit
    // that copy and not ground.
    std::shared_ptr<Material> tmplOwn = tmplRenderer.material();

    SceneObject& c1 = Clone(tmplRenderer.object());
    SceneObject& c2 = Clone(tmplRenderer.object());
    auto* r1 = c1.GetComponent<MeshRenderer>();
    auto* r2 = c2.GetComponent<MeshRenderer>();
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r1->mesh, tile);
    EXPECT_FALSE(r1->castShadows);
    EXPECT_EQ(r1->sharedMaterial(), tmplOwn);
    EXPECT_EQ(r2->sharedMaterial(), tmplOwn);
    EXPECT_FALSE(r1->hasOwnMaterial()) << "the template's copy is shared by its clones";

    // Ownership is not inherited, so r1 makes a further copy here and turns only that one red; r2
    // and the template stay white on the copy they share.
    r1->material()->SetColor({1, 0, 0, 1});
    EXPECT_EQ(r2->sharedMaterial()->color(), (Vec4{1, 1, 1, 1}));
    EXPECT_EQ(tmplRenderer.material()->color(), (Vec4{1, 1, 1, 1}));
}

}  // namespace
}  // namespace furrow
