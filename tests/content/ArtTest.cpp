// The farm's assets: whole meshes, and a tile look that changes with every piece of work.

#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

TEST(FarmArt, EveryModelIsAWholeMesh) {
    const FarmAssets& a = FarmAssets::Get();
    // The names serve only as failure labels, so that a broken mesh can be told from the others in
    // the loop below.
    std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> meshes = {
        {"tractor", a.tractor}, {"tile", a.tileGround}, {"ground", a.farmGround},
        {"road", a.roadStrip},  {"barn", a.barn},       {"silo", a.silo},
        {"fence", a.fence},     {"arrow", a.arrow},     {"marker", a.marker},
        {"dust", a.dust}};
    for (size_t i = 0; i < a.implement.size(); ++i) {
        // Each implement is paired by index with its working part, so workingPart must have at
        // least as many entries as implement.
        meshes.emplace_back("implement" + std::to_string(i), a.implement[i]);
        meshes.emplace_back("workingPart" + std::to_string(i), a.workingPart[i]);
    }
    for (size_t i = 0; i < 2; ++i) {
        meshes.emplace_back("harvester" + std::to_string(i), a.harvester[i]);
        meshes.emplace_back("header" + std::to_string(i), a.header[i]);
    }
    for (size_t i = 0; i < a.trees.size(); ++i) {
        meshes.emplace_back("tree" + std::to_string(i), a.trees[i]);
    }
    for (const auto& [name, mesh] : meshes) {
        SCOPED_TRACE(name);
        // A null mesh has to end the test here, because the next checks dereference it.
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->IsValid());
        EXPECT_GT(mesh->triangleCount(), 0u);
    }
}

// What a piece of work changes on a tile: the ground where it turns the soil, otherwise the
// plants standing on it. Either way the worked tile must not look like the unworked one.
TEST(FarmArt, EveryPieceOfWorkChangesTheLookOfATile) {
    // Each row up to spraying starts from the status the previous row ended with. The last row
    // jumps to the ripe crop and returns to Cultivated, where the first row began.
    struct Case {
        CropStatus before;
        CropStatus after;
        bool groundChanges;
    } cases[] = {
        {CropStatus::Cultivated, CropStatus::Plained, true},
        {CropStatus::Plained, CropStatus::Plowed, true},
        {CropStatus::Plowed, CropStatus::SowedSeeds, true},
        {CropStatus::SowedSeeds, CropStatus::Waterd, true},
        {CropStatus::Waterd, CropStatus::Pesticide_Sprayed, false},
        {CropStatus::Riped, CropStatus::Cultivated, false},
    };
    for (FarmType crop : {FarmType::Wheat, FarmType::Corn}) {
        const Field_Properties& looks = *FarmAssets::Get().FieldLooks(crop);
        for (const Case& c : cases) {
            // The label is the crop and the starting status as numbers, for example 0:3 for values
            // 0 and 3.
            SCOPED_TRACE(std::to_string(static_cast<int>(crop)) + ":" +
                         std::to_string(static_cast<int>(c.before)));
            const CropProperty& from = *looks.Record(c.before);
            const CropProperty& to = *looks.Record(c.after);
            // Both looks need a ground material and a live template object, whichever of the two
            // is compared below.
            ASSERT_TRUE(from._material && to._material);
            ASSERT_TRUE(from._object.IsAlive() && to._object.IsAlive());
            if (c.groundChanges) {
                // The average colours are compared without their alpha, so a change in
                // transparency alone does not count. Two textures with different patterns but the
                // same mean colour would fail too: the tile has to change its overall tint.
                const Vec4 a = from._material->mainTexture()->Average();
                const Vec4 b = to._material->mainTexture()->Average();
                EXPECT_GT(Distance({a.x, a.y, a.z}, {b.x, b.y, b.z}), 0.005f);
            } else {
                // Here the ground may stay the same, so the difference must come from the mesh on
                // the template's own root object, where GetComponent looks for it.
                const auto* was = from._object->GetComponent<MeshRenderer>();
                const auto* now = to._object->GetComponent<MeshRenderer>();
                ASSERT_TRUE(was && now);
                EXPECT_NE(was->mesh, now->mesh);
            }
        }
    }
}

}  // namespace
}  // namespace furrow::content::test
