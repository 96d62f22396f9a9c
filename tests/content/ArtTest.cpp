// The farm's assets: whole meshes, and a tile look that changes with every piece of work.

#include <map>
#include <tuple>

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

// The guide arrow is one flat piece pointing along +Z: its head lies in the plane of its
// shaft (not stood up across it), is much wider than the shaft, and every face is closed
// off by a rim, so from any side it reads as an arrow.
TEST(FarmArt, TheGuideArrowIsOneFlatArrowPointingAhead) {
    const Mesh& arrow = *FarmAssets::Get().arrow;
    float thickness = 0, tip = -1e9f, tail = 1e9f;
    float shaftWidth = 0, headWidth = 0;
    for (const Vertex& v : arrow.vertices) {
        thickness = std::max(thickness, std::fabs(v.position.y) * 2);
        tip = std::max(tip, v.position.z);
        tail = std::min(tail, v.position.z);
    }
    const float length = tip - tail;
    for (const Vertex& v : arrow.vertices) {
        const float along = (v.position.z - tail) / length;
        if (along < 0.4f) {
            shaftWidth = std::max(shaftWidth, std::fabs(v.position.x) * 2);
        } else {
            headWidth = std::max(headWidth, std::fabs(v.position.x) * 2);
        }
    }
    EXPECT_LT(thickness, length * 0.2f) << "not flat";
    EXPECT_GT(headWidth, shaftWidth * 2.5f) << "the head does not stand out from the shaft";
    EXPECT_LT(headWidth, length) << "longer than wide, so it points";
    // The tip is a point: only the head's apex reaches it.
    int atTip = 0;
    for (const Vertex& v : arrow.vertices) {
        if (v.position.z > tip - 1e-4f) {
            EXPECT_LT(std::fabs(v.position.x), 1e-4f);
            ++atTip;
        }
    }
    EXPECT_GT(atTip, 0);
    // Closed: every edge is shared by two triangles.
    std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int>
        edges;
    auto key = [&](uint32_t i) {
        const Vec3 p = arrow.vertices[i].position;
        return std::make_tuple(p.x, p.y, p.z);
    };
    for (size_t t = 0; t + 2 < arrow.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            auto a = key(arrow.indices[t + static_cast<size_t>(e)]);
            auto b = key(arrow.indices[t + static_cast<size_t>((e + 1) % 3)]);
            if (b < a) {
                std::swap(a, b);
            }
            ++edges[{a, b}];
        }
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
        open += count < 2 ? 1 : 0;
    }
    EXPECT_EQ(open, 0) << "the arrow has holes in it";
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
