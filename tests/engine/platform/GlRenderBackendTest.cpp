// The GL backend drawing real frames offscreen: lighting and shadows, materials and their
// properties, instancing, edits after the first frame, screenshots.

#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/InstanceRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PngFile.h"
#include "tests/engine/platform/GlTestSupport.h"

namespace furrow::test {
namespace {

// Adds a top-down set-up to the GlTest fixture. Its tests build a scene from the fixture's
// helpers, step a frame, and compare mean colours around world points that ScreenOf turns into
// pixels. Most bounds compare channels or regions with each other, because lighting scales a
// material's colour; exact values are left to the unlit material.
class GlSceneTest : public GlTest {
protected:
    // A grey ground, and a camera straight above looking down at a 13 × 10 m area.
    Camera& TopDown() {
        // The ground lies 5 cm below zero, so tiles placed at y = 0 do not compete with it for the
        // same depth.
        MakeRenderer("Ground", Mesh::Plane({40, 40}), Coloured("Ground", {0.5f, 0.5f, 0.5f, 1}),
                     {0, -0.05f, 0});
        SceneObject& o = CreateObject("Main Camera");
        o.transform().SetPosition({0, 10, 0});
        // The view runs along the vertical axis, so a vertical up vector would be parallel to it
        // and give no orientation. Forward is passed instead, which puts +Z at the top of the
        // image and +X at the right.
        o.transform().LookAt({0, 0, 0}, Vec3::Forward());
        Camera& c = o.AddComponent<Camera>();
        c.orthographic = true;
        // This is half the visible height: 10 m over 240 pixels makes 24 pixels a metre. A 2 m
        // tile then covers 48 pixels, and the 9 × 9 samples the tests take at a tile's centre stay
        // well inside it.
        c.orthographicSize = 5;
        return c;
    }
};

// Two kinds of check share one frame: a statistical one that the image varies at all, then probes
// at known places that tell sky, grass and boxes apart. The first alone would also pass on noise.
TEST_F(GlSceneTest, ALitSceneIsNotAFlatImage) {
    MakeCamera({0, 6, -12}, {0, 0, 0});
    MakeSun();
    MakeRenderer("Ground", Mesh::Plane({40, 40}), Coloured("Grass", {0.3f, 0.6f, 0.25f, 1}), {});
    auto box = Mesh::Box();
    MakeRenderer("Crate", box, Coloured("Red", {0.8f, 0.2f, 0.15f, 1}), {-2, 0.5f, 0});
    MakeRenderer("Silo", box, Coloured("Blue", {0.2f, 0.3f, 0.9f, 1}), {2, 1, 2}, {2, 2, 2});

    Texture shot = Frame();
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);

    // The colours of a 4 × 4 grid of regions spread out; one flat colour would not.
    std::vector<Rgb> regions;
    // Starts black and gathers a sixteenth of each of the 16 regions, so it is the finished mean
    // once both loops end. Each region is 80 × 60 pixels.
    Rgb mean;
    for (int gy = 0; gy < 4; ++gy) {
        for (int gx = 0; gx < 4; ++gx) {
            Rgb c = MeanColour(shot, gx * kWidth / 4, gy * kHeight / 4, kWidth / 4, kHeight / 4);
            regions.push_back(c);
            mean = {mean.r + c.r / 16, mean.g + c.g / 16, mean.b + c.b / 16};
        }
    }
    float spread = 0;
    for (const Rgb& c : regions) {
        // The average distance of a region from the mean: 0 for an image of one colour, larger the
        // more the regions differ.
        spread += ColourDistance(c, mean) / 16;
    }
    EXPECT_GT(spread, 0.08f);

    // Sky above, grass below, each box in its own colour where it stands.
    Camera& cam = *Camera::main();
    // Row 0 is the bottom of the image, so the sky is read from the top six rows and the grass
    // from the bottom ten.
    Rgb sky = MeanColour(shot, 0, kHeight - 6, kWidth, 6);
    EXPECT_GT(sky.b, sky.r);
    Rgb grass = MeanColour(shot, 0, 0, kWidth, 10);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    // The box is one metre wide and centred at z = 0, so z = -0.5 is the middle of the face turned
    // to the camera at z = -12.
    Rgb crate = MeanAround(shot, ScreenOf(cam, {-2, 0.5f, -0.5f}), 2);
    EXPECT_GT(crate.r, crate.g + 0.15f);
    // The face towards the camera is the outside one, turned to the sun: lit, not the
    // dark inside of the far face.
    EXPECT_GT(crate.r, 0.6f);
    // Scaled to two metres and centred at z = 2, this box has its near face at z = 1.
    Rgb silo = MeanAround(shot, ScreenOf(cam, {2, 1, 1}), 2);
    EXPECT_GT(silo.b, silo.r + 0.15f);
}

// Ground in a tall post's shadow against ground beside it, at each shadow strength.
TEST_F(GlSceneTest, ThePostCastsAShadowAsStrongAsTheLightSays) {
    // Bounds on the luminance of a shadowed point divided by that of a lit one. 1 means no visible
    // shadow, so strength 0 and shadows switched off share the range 0.95 to 1.05. The
    // half-strength range lies above most of the full-strength one, which catches a strength that
    // is ignored.
    struct Case {
        float strength;
        bool shadows;
        float minRatio, maxRatio;  // shadowed over lit luminance
    } cases[] = {
        {1.0f, true, 0.0f, 0.7f},
        {0.5f, true, 0.6f, 0.92f},
        {0.0f, true, 0.95f, 1.05f},
        {1.0f, false, 0.95f, 1.05f},
    };
    Camera& cam = MakeCamera({0, 10, -14}, {0, 0, 0});
    Light& sun = MakeSun({55, 90, 0});  // falling towards +X, so the shadow lies beside the post
    MakeRenderer("Ground", Mesh::Plane({60, 60}), Coloured("Ground", {0.7f, 0.7f, 0.7f, 1}), {});
    MakeRenderer("Post", Mesh::Box(), Coloured("Post", {0.4f, 0.3f, 0.2f, 1}), {0, 2, 0},
                 {0.8f, 4, 0.8f});
    // The post's top meets the ground this far behind it along the light.
    Vec3 d = sun.direction();
    // The light travels down, so d.y is negative and the minus makes the length positive. At 55
    // degrees it drops about 0.82 for each 0.57 it moves sideways, so a 4 m post throws a shadow
    // of about 2.8 m.
    float reach = 4 / -d.y * std::sqrt(d.x * d.x + d.z * d.z);
    // Sixty per cent of the way along, about 1.7 m out, is clear of the post's own 0.4 m half
    // width and short of the shadow's tip. The lit point mirrors it on the other side, so both
    // have the same ground colour and the same distance to the camera.
    Vec3 shadowed{reach * 0.6f, 0, 0};
    Vec3 lit{-reach * 0.6f, 0, 0};

    for (const Case& c : cases) {
        // The scene stays as it is between cases; just these two values change, so they have to
        // take effect on the very next frame.
        sun.shadowStrength = c.strength;
        backend->settings.shadows = c.shadows;
        Texture shot = Frame();
        float ratio = MeanAround(shot, ScreenOf(cam, shadowed), 2).luminance() /
                      MeanAround(shot, ScreenOf(cam, lit), 2).luminance();
        EXPECT_GE(ratio, c.minRatio) << "strength " << c.strength << " shadows " << c.shadows;
        EXPECT_LE(ratio, c.maxRatio) << "strength " << c.strength << " shadows " << c.shadows;
    }
}

// Three frames follow one scene through two edits. The order matters: B must have its own copy
// before the shared green is recoloured, or the last check could not tell a private copy from the
// shared material.
TEST_F(GlSceneTest, TilesSharingAMaterialChangeTogetherAndOwnCopiesApart) {
    Camera& cam = TopDown();
    // Light from straight above falls on the flat tiles alike, so their colours differ by material
    // alone.
    MakeSun({90, 0, 0});
    auto tile = Mesh::Plane({2, 2});
    // The test keeps its own pointer to this material so that it can recolour it after A and B
    // have been given it.
    auto green = Coloured("Sown", {0.2f, 0.7f, 0.2f, 1});
    auto brown = Coloured("Ploughed", {0.55f, 0.35f, 0.15f, 1});
    MakeRenderer("A", tile, green, {-3, 0, 0});
    MeshRenderer& b = MakeRenderer("B", tile, green, {0, 0, 0});
    MakeRenderer("C", tile, brown, {3, 0, 0});

    Texture shot = Frame();
    Rgb ca = MeanAround(shot, ScreenOf(cam, {-3, 0, 0}), 4);
    Rgb cb = MeanAround(shot, ScreenOf(cam, {0, 0, 0}), 4);
    Rgb cc = MeanAround(shot, ScreenOf(cam, {3, 0, 0}), 4);
    EXPECT_LT(ColourDistance(ca, cb), 0.02f);
    EXPECT_GT(ColourDistance(ca, cc), 0.2f);
    EXPECT_GT(ca.g, ca.r + 0.2f);
    EXPECT_GT(cc.r, cc.g + 0.1f);

    // B's own copy turns yellow; A keeps the shared green.
    b.material()->SetColor({0.9f, 0.85f, 0.1f, 1});
    shot = Frame();
    Rgb ca2 = MeanAround(shot, ScreenOf(cam, {-3, 0, 0}), 4);
    Rgb cb2 = MeanAround(shot, ScreenOf(cam, {0, 0, 0}), 4);
    // A must look as it did before: an edit through B's copy that reached the shared material
    // would turn A yellow as well.
    EXPECT_LT(ColourDistance(ca, ca2), 0.02f);
    EXPECT_GT(cb2.r, 0.5f);
    EXPECT_GT(cb2.g, 0.5f);
    EXPECT_LT(cb2.b, 0.3f);

    // The shared material itself changes every tile that still uses it.
    green->SetColor({0.1f, 0.2f, 0.8f, 1});
    shot = Frame();
    // A follows the shared material to blue, while B still shows the yellow of its copy, whose red
    // stays high.
    EXPECT_GT(MeanAround(shot, ScreenOf(cam, {-3, 0, 0}), 4).b, 0.4f);
    EXPECT_GT(MeanAround(shot, ScreenOf(cam, {0, 0, 0}), 4).r, 0.5f);
}

TEST_F(GlSceneTest, MaterialPropertiesReachTheShaderByNameWithoutLeaking) {
    Camera& cam = TopDown();
    MakeSun({90, 0, 0});
    auto tile = Mesh::Plane({2, 2});
    // Tiles 2 m wide with centres 3 m apart leave a metre of ground between them. The outer ones
    // end at 5.5 m, inside the view's half width of about 6.7 m.
    Vec3 at[4] = {{-4.5f, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}, {4.5f, 0, 0}};

    auto dissolved = Coloured("Dissolved", {0.9f, 0.1f, 0.1f, 1});
    dissolved->SetFloat("_SliceAmount", 1.02f);
    MakeRenderer("Dissolved", tile, dissolved, at[0]);
    // Drawn after the dissolved one with the same program: must not inherit its slice.
    MakeRenderer("Solid", tile, Coloured("Solid", {0.9f, 0.1f, 0.1f, 1}), at[1]);
    // White material colour leaves the hue to the texture, so blue on this tile can come from
    // nowhere but the texture.
    auto textured = Coloured("Textured", {1, 1, 1, 1});
    auto blue = Texture::Solid("Blue", {0.1f, 0.2f, 0.9f, 1});
    textured->SetMainTexture(blue);
    MakeRenderer("Textured", tile, textured, at[2]);
    auto unlit = Coloured("Marker", {0.8f, 0.6f, 0.1f, 1}, "Unlit/Color");
    MakeRenderer("Marker", tile, unlit, at[3]);

    backend->settings.fogEnd = 0;  // keep colours exact for the unlit check
    Texture shot = Frame();
    // The lower-left corner of the image lies beyond the tiles and shows bare ground, the
    // reference for the dissolved tile.
    Rgb ground = MeanColour(shot, 2, 2, 10, 10);
    Rgb c0 = MeanAround(shot, ScreenOf(cam, at[0]), 4);
    Rgb c1 = MeanAround(shot, ScreenOf(cam, at[1]), 4);
    Rgb c2 = MeanAround(shot, ScreenOf(cam, at[2]), 4);
    Rgb c3 = MeanAround(shot, ScreenOf(cam, at[3]), 4);
    EXPECT_LT(ColourDistance(c0, ground), 0.03f) << "a slice past 1 dissolves the whole tile";
    EXPECT_GT(c1.r, c1.g + 0.3f);
    EXPECT_GT(c2.b, c2.r + 0.3f);
    // The unlit material is checked against its own numbers, since no light scales them. The lit
    // tiles are checked by which channel leads.
    EXPECT_NEAR(c3.r, 0.8f, 0.03f);
    EXPECT_NEAR(c3.g, 0.6f, 0.03f);
    EXPECT_NEAR(c3.b, 0.1f, 0.03f);
}

TEST_F(GlSceneTest, ARimColourLightsFacesSeenEdgeOn) {
    // Low over a crate: its top is seen almost edge-on, its front face-on.
    Camera& cam = MakeCamera({0, 2.5f, -6}, {0, 0.5f, 0});
    MakeSun();
    auto m = Coloured("Crate", {0.5f, 0.3f, 0.2f, 1});
    MakeRenderer("Crate", Mesh::Box(), m, {0, 0.5f, 0});
    // The camera is about 1.5 m above this point and 6 m away, so it sees the top at roughly 14
    // degrees. The front face is seen about 20 degrees off its normal, nearly head-on, and should
    // gain little from the rim.
    Vec2 top = ScreenOf(cam, {0, 1, 0.1f});
    Vec2 front = ScreenOf(cam, {0, 0.5f, -0.5f});

    Texture plain = Frame();
    m->SetColor("_RimColor", {1, 1, 1, 1});
    Texture glowing = Frame();
    // Setting the rim back to black must restore the first image, which shows that the value is
    // read anew and does not stick after a change.
    m->SetColor("_RimColor", {0, 0, 0, 1});
    Texture back = Frame();
    EXPECT_GT(MeanAround(glowing, top, 1).luminance(),
              MeanAround(plain, top, 1).luminance() + 0.2f);
    EXPECT_LT(MeanAround(glowing, front, 2).luminance(),
              MeanAround(plain, front, 2).luminance() + 0.05f);
    EXPECT_LT(ColourDistance(MeanAround(back, top, 1), MeanAround(plain, top, 1)), 0.01f);
}

// The first frame has to be drawn before the edits: it puts the old texture and vertices in use,
// so the second frame shows whether changes to resources already drawn are picked up.
TEST_F(GlSceneTest, EditsToTexturesAndMeshesAfterTheFirstFrameShow) {
    Camera& cam = TopDown();
    MakeSun({90, 0, 0});
    auto paint = std::make_shared<Texture>("Paint", 8, 8, Vec4{0.1f, 0.2f, 0.9f, 1});
    auto m = Coloured("Painted", {1, 1, 1, 1});
    m->SetMainTexture(paint);
    MakeRenderer("Painted", Mesh::Plane({2, 2}), m, {-2, 0, 0});
    auto mesh = Mesh::Plane({2, 2}, 1, {0.9f, 0.1f, 0.1f, 1});
    MakeRenderer("Tinted", mesh, Coloured("White", {1, 1, 1, 1}), {2, 0, 0});

    Texture before = Frame();
    paint->Fill({0.9f, 0.8f, 0.1f, 1});
    for (Vertex& v : mesh->vertices) {
        v.colour = {0.1f, 0.9f, 0.1f, 1};
    }
    // The vertices are written straight into the mesh's array, so the mesh has to be told that
    // they changed. The texture is changed through its own Fill and needs no such call here.
    mesh->MarkChanged();
    Texture after = Frame();

    Rgb p0 = MeanAround(before, ScreenOf(cam, {-2, 0, 0}), 4);
    Rgb p1 = MeanAround(after, ScreenOf(cam, {-2, 0, 0}), 4);
    EXPECT_GT(p0.b, p0.r);
    EXPECT_GT(p1.r, p1.b + 0.3f);
    Rgb t0 = MeanAround(before, ScreenOf(cam, {2, 0, 0}), 4);
    Rgb t1 = MeanAround(after, ScreenOf(cam, {2, 0, 0}), 4);
    EXPECT_GT(t0.r, t0.g + 0.3f);
    EXPECT_GT(t1.g, t1.r + 0.3f);
}

TEST_F(GlSceneTest, TransparentSurfacesBlendOverWhatLiesBehind) {
    Camera& cam = TopDown();
    MakeSun({90, 0, 0});
    MakeRenderer("Red", Mesh::Plane({4, 4}), Coloured("Red", {0.9f, 0.05f, 0.05f, 1}), {});
    auto glass = Coloured("Glass", {0.05f, 0.05f, 0.9f, 0.5f});
    glass->SetTransparent(true);
    MakeRenderer("Glass", Mesh::Plane({2, 2}), glass, {0, 1, 0});

    Texture shot = Frame();
    // This point is on the red plane, which reaches 2 m from the centre, but outside the glass,
    // which reaches 1 m. Seen from straight above without perspective, the glass's height does not
    // shift it on screen.
    Rgb under = MeanAround(shot, ScreenOf(cam, {1.5f, 0, 1.5f}), 2);
    // With alpha 0.5, red is 0.5 × 0.05 + 0.5 × 0.9 = 0.475 before lighting, and blue comes to the
    // same.
    Rgb through = MeanAround(shot, ScreenOf(cam, {0, 0, 0}), 3);
    EXPECT_GT(under.r, under.b + 0.4f);
    // Half of each: neither the red below nor the blue glass wins.
    EXPECT_GT(through.r, 0.2f);
    EXPECT_GT(through.b, 0.2f);
}

// The boxes share one mesh and one material object, which lets them form a single batch. The
// counters prove the batching and the colour probe proves that the boxes reach the image.
TEST_F(GlSceneTest, AThousandIdenticalBoxesCostAFewDrawCalls) {
    Camera& cam = MakeCamera({0, 24, -22}, {0, 0, 12});
    MakeSun();
    auto box = Mesh::Box({0.9f, 0.9f, 0.9f});
    auto mat = Coloured("Hay", {0.85f, 0.75f, 0.3f, 1});
    for (int i = 0; i < 1000; ++i) {
        // A grid of 40 columns and 25 rows: i = 85 lands at x = 5 - 20 = -15 and z = 2. Boxes 0.9
        // m wide stand a metre apart, and a centre at 0.45 m rests them on y = 0.
        MakeRenderer("Bale", box, mat,
                     {static_cast<float>(i % 40) - 20, 0.45f, static_cast<float>(i / 40)});
    }
    Texture shot = Frame();
    const GlFrameStats& s = backend->lastFrameStats();
    EXPECT_EQ(s.instances, 1000u);
    EXPECT_EQ(s.batches, 1u);
    // More than one draw is allowed for a single batch, as a frame may take several passes.
    EXPECT_LE(s.drawCalls, 4);
    Rgb middle = MeanAround(shot, ScreenOf(cam, {0.5f, 0.9f, 12}), 2);
    EXPECT_GT(middle.r, middle.b + 0.2f) << "the bales are drawn, not just counted";
}

// Four frames make the upload counts 101, 1, 101 and 1: first use, unchanged, one look changed,
// unchanged again. The steps depend on each other, so a frame added between them would change what
// the next count means.
TEST_F(GlSceneTest, AnInstanceSetThatDidNotChangeIsNotUploadedAgain) {
    Camera& cam = TopDown();
    MakeSun({90, 0, 0});
    auto plane = Mesh::Plane({0.9f, 0.9f});
    auto red = Coloured("Red", {0.9f, 0.1f, 0.1f, 1});
    auto blue = Coloured("Blue", {0.1f, 0.1f, 0.9f, 1});
    auto& set = CreateObject("Field").AddComponent<InstanceRenderer>();
    const int redLook = set.AddLook({{plane, red, Mat4::Identity()}});
    // Registered without any instance, so the blue look adds nothing to the first frame's counts.
    // It waits for the change further down.
    const int blueLook = set.AddLook({{plane, blue, Mat4::Identity()}});
    for (int i = 0; i < 100; ++i) {
        const Vec3 at{static_cast<float>(i % 10) - 4.5f, 0.01f, static_cast<float>(i / 10) - 4.5f};
        set.AddInstance(Mat4::TRS(at, {}, {1, 1, 1}), redLook);
    }
    // The ground is an ordinary renderer: its one matrix goes up every frame.
    constexpr size_t kGround = 1;
    Frame();
    EXPECT_EQ(backend->lastFrameStats().uploadedInstances, 100u + kGround);
    EXPECT_EQ(set.gatheredInstances(), 0u) << "uploaded, the set's matrices are let go";
    Texture still = Frame();
    EXPECT_EQ(backend->lastFrameStats().uploadedInstances, kGround) << "kept from the frame before";
    EXPECT_EQ(backend->lastFrameStats().instances, 100u + kGround);
    const Vec2 first = ScreenOf(cam, {-4.5f, 0, -4.5f});
    EXPECT_GT(MeanAround(still, first, 2).r, 0.5f) << "and drawn from there";

    // One instance turns blue: both batches it leaves and joins are sent again, nothing else.
    set.SetLook(0, blueLook);
    Texture changed = Frame();
    EXPECT_EQ(backend->lastFrameStats().uploadedInstances, 100u + kGround);
    const Rgb now = MeanAround(changed, first, 2);
    EXPECT_GT(now.b, now.r + 0.3f);
    EXPECT_GT(MeanAround(changed, ScreenOf(cam, {-3.5f, 0, -4.5f}), 2).r, 0.5f);
    // One more frame shows that the change was sent once and did not leave the set uploading from
    // then on.
    Frame();
    EXPECT_EQ(backend->lastFrameStats().uploadedInstances, kGround);
    EXPECT_EQ(set.gatheredInstances(), 0u);
}

TEST_F(GlSceneTest, ScreenshotsRoundTripThroughPng) {
    MakeCamera({0, 4, -8}, {0, 0, 0});
    MakeSun();
    MakeRenderer("Ground", Mesh::Plane({20, 20}), Coloured("Grass", {0.3f, 0.6f, 0.2f, 1}), {});
    Texture shot = Frame();
    // The process id keeps test processes running side by side from writing the same file.
    auto path = std::filesystem::temp_directory_path() /
                ("furrow-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(SavePng(shot, path.string()));
    ASSERT_TRUE(std::filesystem::exists(path));
    std::optional<Texture> back = LoadPng(path.string());
    // Removed before the checks on the loaded image, because a failed ASSERT returns at once and
    // would leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->width(), shot.width());
    ASSERT_EQ(back->height(), shot.height());
    // Two points near opposite corners and one at the centre, so a shifted or flipped image can
    // show up. PNG stores 8 bits a channel here, hence a tolerance of one step, 1/255.
    for (auto [x, y] : {std::pair{5, 5}, {160, 120}, {300, 230}}) {
        Vec4 a = shot.GetPixel(x, y), b = back->GetPixel(x, y);
        EXPECT_NEAR(a.x, b.x, 1.0f / 255) << x << "," << y;
        EXPECT_NEAR(a.y, b.y, 1.0f / 255) << x << "," << y;
        EXPECT_NEAR(a.z, b.z, 1.0f / 255) << x << "," << y;
    }
}

// Covers both cases in which a screenshot has no new frame behind it: before the first one it is
// empty and says so in the log, and while suspended it repeats the last frame drawn.
TEST_F(GlSceneTest, NothingIsDrawnBeforeTheFirstFrameOrWhileSuspended) {
    {
        LogCapture log;
        Texture early = backend->Screenshot();
        EXPECT_EQ(early.width(), 0);
        EXPECT_TRUE(log.Contains("[gl] screenshot before any frame was drawn; image is empty"));
    }
    MakeCamera({0, 4, -8}, {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    Texture red = Frame();
    // Changed while the red frame is still the last one drawn: if the suspended step drew
    // anything, the image would turn blue. After resuming, the same pending colour must appear.
    Camera::main()->backgroundColor = {0.1f, 0.1f, 0.9f, 1};
    backend->SetSuspended(true);
    Texture still = Frame();
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 0);
    EXPECT_LT(ColourDistance(MeanColour(still, 0, 0, kWidth, kHeight),
                             MeanColour(red, 0, 0, kWidth, kHeight)),
              0.01f);
    backend->SetSuspended(false);
    Rgb blue = MeanColour(Frame(), 0, 0, kWidth, kHeight);
    EXPECT_GT(blue.b, blue.r);
}

// The same shader bodies under the ES 3.0 header, on an ES context as phones have.
class GlEsTest : public GlTest {
protected:
    // Replaces the base SetUp instead of calling it, since that would open a desktop GL context
    // first.
    void SetUp() override { Open(true); }
};

TEST_F(GlEsTest, TheShadersBuildAndDrawOnOpenGlEs3) {
    // Asserted before drawing: on a desktop context the colour checks below could pass without
    // having tried the ES shaders at all.
    ASSERT_TRUE(backend->gles()) << backend->glVersion();
    Camera& cam = MakeCamera({0, 6, -10}, {0, 0, 0});
    MakeSun();
    MakeRenderer("Ground", Mesh::Plane({30, 30}), Coloured("Grass", {0.3f, 0.6f, 0.2f, 1}), {});
    MakeRenderer("Crate", Mesh::Box(), Coloured("Red", {0.8f, 0.2f, 0.15f, 1}), {0, 0.5f, 0});
    Texture shot = Frame();
    Rgb crate = MeanAround(shot, ScreenOf(cam, {0, 0.5f, -0.5f}), 2);
    Rgb grass = MeanColour(shot, 0, 0, kWidth, 10);
    EXPECT_GT(crate.r, crate.g + 0.15f);
    EXPECT_GT(grass.g, grass.r);
}

}  // namespace
}  // namespace furrow::test
