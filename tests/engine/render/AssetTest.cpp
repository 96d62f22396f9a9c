// Procedural meshes and textures.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace furrow {
namespace {

// Builds procedural meshes and textures and checks their geometry or pixels against values worked
// out by hand. A table of mesh cases runs through three shared tests: indices, winding and
// normals, and bounds. Single tests then pin what differs by shape, how colours and pixels are
// stored, and the revision numbers that mark a changed mesh or texture. Every test makes its own
// objects, so nothing carries over between them.
struct MeshCase {
    std::string name;
    // A function, so that each test builds its own mesh when it runs and not when the table is
    // registered.
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;  // expected extent of the bounds
    Vec3 centre;
    bool convex = true;  // every face points away from the inside
};

void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.name;
}

class ProceduralMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ProceduralMeshTest, IndicesFormTrianglesWithinTheVertexList) {
    auto mesh = GetParam().make();
    ASSERT_FALSE(mesh->vertices.empty());
    // Without triangles the loops over them would pass without checking anything.
    ASSERT_GT(mesh->triangleCount(), 0u);
    EXPECT_TRUE(mesh->IsValid());
    for (uint32_t i : mesh->indices) {
        ASSERT_LT(i, mesh->vertices.size());
    }
}

TEST_P(ProceduralMeshTest, WindingAndNormalsPointOutward) {
    auto mesh = GetParam().make();
    // The mean of the corners lies inside a convex mesh (the bounds' centre can lie on
    // a wedge's slope).
    Vec3 inside;
    for (const Vertex& v : mesh->vertices) {
        inside += v.position;
    }
    inside = inside / static_cast<float>(mesh->vertices.size());
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        const Vertex& a = mesh->vertices[mesh->indices[t * 3]];
        const Vertex& b = mesh->vertices[mesh->indices[t * 3 + 1]];
        const Vertex& c = mesh->vertices[mesh->indices[t * 3 + 2]];
        // The cross product follows the corner order, so it points to the side the winding faces.
        // Its length is twice the area, which the next check uses to catch collapsed triangles.
        Vec3 face = Cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(face.Length(), 1e-7f) << "degenerate triangle " << t;
        // A dot product above 0.1 of two unit vectors allows a lean of up to about 84 degrees.
        for (const Vertex* v : {&a, &b, &c}) {
            EXPECT_NEAR(v->normal.Length(), 1.0f, 1e-4f);
            // Smooth normals may lean, but never against the face they belong to.
            EXPECT_GT(Dot(face.Normalized(), v->normal), 0.1f) << "triangle " << t;
        }
        // On a flat mesh the centroids lie in the same plane as the mean, so the dot product would
        // be zero and say nothing about direction.
        if (GetParam().convex) {
            Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(Dot(face, centroid - inside), 0) << "triangle " << t << " faces inward";
        }
    }
}

TEST_P(ProceduralMeshTest, BoundsEncloseTheRequestedSize) {
    auto mesh = GetParam().make();
    EXPECT_TRUE(ApproxEqual(mesh->bounds().size(), GetParam().size))
        << mesh->bounds().size().x << "," << mesh->bounds().size().y << ","
        << mesh->bounds().size().z;
    EXPECT_TRUE(ApproxEqual(mesh->bounds().center, GetParam().centre));
}

// The 12-segment cylinder of radius 0.5 has corners at 0, 90, 180 and 270 degrees and so reaches
// its full width of 1. With three segments and radius 1 the corners have x of 1, -0.5 and -0.5,
// giving a width of 1.5 and a centre of 0.25; z spans 0.866 either way, 1.732 in all.
INSTANTIATE_TEST_SUITE_P(
    Builders, ProceduralMeshTest,
    ::testing::Values(MeshCase{"Box",
                               [] {
                                   return Mesh::Box({2, 1, 3});
                               },
                               {2, 1, 3},
                               {}},
                      MeshCase{
                          "Cylinder", [] { return Mesh::Cylinder(0.5f, 2, 12); }, {1, 2, 1}, {}},
                      // A triangular prism: the corners sit at 0, 120 and 240 degrees.
                      MeshCase{"CylinderFewSegments",
                               [] { return Mesh::Cylinder(1, 1, 3); },
                               {1.5f, 1, 1.7320508f},
                               {0.25f, 0, 0}},
                      MeshCase{"Plane",
                               [] {
                                   return Mesh::Plane({4, 2}, 3);
                               },
                               {4, 0, 2},
                               {},
                               false},
                      MeshCase{"Wedge",
                               [] {
                                   return Mesh::Wedge({1, 0.5f, 2});
                               },
                               {1, 0.5f, 2},
                               {}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(ProceduralMeshDetail, PlaneFacesUpAndWedgeSlopesTowardTheFront) {
    auto plane = Mesh::Plane({1, 1}, 2);
    // 2 by 2 cells of two triangles each.
    EXPECT_EQ(plane->triangleCount(), 8u);
    for (const Vertex& v : plane->vertices) {
        EXPECT_EQ(v.normal, Vec3::Up());
    }
    auto wedge = Mesh::Wedge({1, 1, 1});
    // Guards the loop below, which checks nothing if no normal points up.
    bool slopeFound = false;
    for (const Vertex& v : wedge->vertices) {
        if (v.normal.y > 0) {
            slopeFound = true;
            EXPECT_LT(v.normal.z, 0) << "the slope faces the low front edge";
        }
    }
    EXPECT_TRUE(slopeFound);
    EXPECT_EQ(wedge->triangleCount(), 8u);  // three quads and two side triangles
}

TEST(ProceduralMeshDetail, ColourReachesEveryVertex) {
    Vec4 soil{0.4f, 0.3f, 0.2f, 1};
    for (const auto& mesh : {Mesh::Box(Vec3::One(), soil), Mesh::Cylinder(1, 1, 8, soil),
                             Mesh::Plane({1, 1}, 1, soil), Mesh::Wedge(Vec3::One(), soil)}) {
        for (const Vertex& v : mesh->vertices) {
            ASSERT_EQ(v.colour, soil) << mesh->name;
        }
    }
}

TEST(TextureTest, PixelsRoundTripAndStayInBounds) {
    Texture t("t", 3, 2, {0, 0, 0, 1});
    EXPECT_EQ(t.pixels().size(), 3u * 2u * 4u);
    uint64_t before = t.revision();
    t.SetPixel(2, 1, {1, 0.5f, 0, 1});
    EXPECT_GT(t.revision(), before);
    Vec4 p = t.GetPixel(2, 1);
    EXPECT_FLOAT_EQ(p.x, 1);
    // 0.5 falls between bytes 127 and 128; either is within one step of 1/255.
    EXPECT_NEAR(p.y, 0.5f, 1.0f / 255);
    EXPECT_FLOAT_EQ(p.z, 0);
    // Last pixel of the buffer: bottom row first, so (2, 1) is the final four bytes.
    EXPECT_EQ(t.pixels()[20], 255);
    // x runs from 0 to 2, so both writes are out of range; a read out of range gives a default
    // Vec4.
    t.SetPixel(3, 0, {1, 1, 1, 1});
    t.SetPixel(-1, 0, {1, 1, 1, 1});
    EXPECT_EQ(t.GetPixel(0, 0), (Vec4{0, 0, 0, 1}));
    EXPECT_EQ(t.GetPixel(5, 5), Vec4{});
}

TEST(TextureTest, ProceduralFills) {
    Vec4 a{1, 0, 0, 1}, b{0, 0, 1, 1};
    // Four squares across 8 pixels are 2 pixels wide: (2, 0) is one square over and takes b, (2,
    // 2) is one over and one up and is a again.
    auto checker = Texture::Checker("c", a, b, 8, 4);
    EXPECT_EQ(checker->GetPixel(0, 0), a);
    EXPECT_EQ(checker->GetPixel(2, 0), b);
    EXPECT_EQ(checker->GetPixel(2, 2), a);

    auto stripes = Texture::Stripes("s", a, b, 8, 4);
    EXPECT_EQ(stripes->GetPixel(0, 0), stripes->GetPixel(7, 1)) << "bands run along x";
    EXPECT_NE(stripes->GetPixel(0, 0), stripes->GetPixel(0, 2));

    Vec4 base{0.5f, 0.4f, 0.3f, 1};
    auto n1 = Texture::Noise("n", base, 0.2f, 16, 7);
    auto n2 = Texture::Noise("n", base, 0.2f, 16, 7);
    auto n3 = Texture::Noise("n", base, 0.2f, 16, 8);
    EXPECT_EQ(n1->pixels(), n2->pixels()) << "same seed, same ground";
    EXPECT_NE(n1->pixels(), n3->pixels());
    Vec4 mean = n1->Average();
    EXPECT_NEAR(mean.x, base.x, 0.05f);
    // Red may stray by a fifth of 0.5, that is 0.1, plus one byte step for rounding.
    for (int i = 0; i < 16; ++i) {
        Vec4 p = n1->GetPixel(i, i);
        EXPECT_LE(std::fabs(p.x - base.x), base.x * 0.2f + 1.0f / 255);
    }
}

// A GPU copy is current while the revision stands, so every kind of edit must move it,
// and two meshes never share one (a mesh can be made where a freed one lived).
TEST(MeshRevisionTest, EveryEditMovesTheRevisionAndNoTwoMeshesShareOne) {
    auto a = Mesh::Box();
    auto b = Mesh::Box();
    EXPECT_NE(a->revision(), b->revision());
    EXPECT_NE(a->revision(), 0u);

    // SetVertices and SetIndices get the mesh's own data back: the revision moves even when the
    // contents are equal.
    const std::pair<const char*, std::function<void(Mesh&)>> edits[] = {
        {"RecalculateBounds", [](Mesh& m) { m.RecalculateBounds(); }},
        {"MarkChanged", [](Mesh& m) { m.MarkChanged(); }},
        {"SetVertices", [](Mesh& m) { m.SetVertices(m.vertices); }},
        {"SetIndices", [](Mesh& m) { m.SetIndices(m.indices); }},
    };
    for (const auto& [name, edit] : edits) {
        const uint64_t before = a->revision();
        // b is never edited, so its number stays put; a counter of a's own could run into it.
        edit(*a);
        EXPECT_NE(a->revision(), before) << name;
        EXPECT_NE(a->revision(), b->revision()) << name;
    }
    const uint64_t settled = a->revision();
    (void)a->bounds();
    (void)a->IsValid();
    EXPECT_EQ(a->revision(), settled) << "reading changes nothing";

    Mesh shifted;
    shifted.SetVertices({{{1, 2, 3}, {}, {}}, {{-1, 0, 5}, {}, {}}});
    EXPECT_EQ(shifted.bounds().center, (Vec3{0, 1, 4})) << "SetVertices recomputes the bounds";
}

}  // namespace
}  // namespace furrow
