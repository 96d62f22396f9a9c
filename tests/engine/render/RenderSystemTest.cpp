// Collecting renderers into batches and handing frames to the backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "tests/engine/BadFileCases.h"

namespace furrow {
namespace {

// Runs the real render system against a backend that records frames, so tests can check what would
// be drawn. Tests either read the recorded frame or look at the system's own draw list after a
// step.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() {
        auto backend = std::make_unique<RecordingRenderBackend>();
        // The raw pointer must be taken before the backend is moved into the system, which owns it
        // from then on. It is valid only while the engine keeps that system.
        recorder = backend.get();
        system =
            &engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend), Vec2{800, 600}));
        SceneObject& camObj = CreateObject("Main Camera");
        camObj.SetTag("MainCamera");
        camObj.transform().SetPosition({0, 30, -30});
        // LookAt depends on where the camera stands, so the position is set first. From 30 up and
        // 30 back, the view points down at 45 degrees through the origin.
        camObj.transform().LookAt({0, 0, 0});
        camera = &camObj.AddComponent<Camera>();
    }

    // A field of `count` tiles cloned from one inactive template, as the game builds it.
    std::vector<SceneObject*> MakeField(int count) {
        SceneObject& tmpl = CreateObject("Tile");
        auto& r = tmpl.AddComponent<MeshRenderer>();
        r.mesh = tileMesh;
        r.SetSharedMaterial(ground);
        // The template is switched off before cloning so that it does not add an instance of its
        // own; each clone is therefore switched on explicitly below.
        tmpl.SetActive(false);
        std::vector<SceneObject*> tiles;
        for (int i = 0; i < count; ++i) {
            // Lays the tiles out in rows of 40, half a unit apart. Tile 0 lands at (-10, 0, -6)
            // and tile 41 at (-9.5, 0, -5.5); 1000 tiles fill 25 rows and end at z = 6, all within
            // view of the camera.
            Vec3 pos{static_cast<float>(i % 40) * 0.5f - 10, 0,
                     static_cast<float>(i / 40) * 0.5f - 6};
            SceneObject& t = Clone(tmpl, pos, Quat::Identity());
            t.SetActive(true);
            tiles.push_back(&t);
        }
        return tiles;
    }

    MeshRenderer& MakeOne(const std::string& name, Vec3 pos, std::shared_ptr<Material> m) {
        SceneObject& o = CreateObject(name);
        o.transform().SetPosition(pos);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = tileMesh;
        r.SetSharedMaterial(std::move(m));
        return r;
    }

    // Every call advances the engine by one step before reading, so two calls mean two frames. If
    // nothing was recorded the test is marked as failed and an empty frame is returned, which
    // spares the caller a null dereference.
    const RecordedFrame& Frame() {
        engine.Step(1 / 60.f);
        const RecordedFrame* f = recorder->lastFrame();
        EXPECT_NE(f, nullptr);
        static const RecordedFrame empty;
        return f ? *f : empty;
    }

    // The engine owns the system and, through it, the recorder; the raw pointers below own
    // nothing.
    Engine engine;
    RecordingRenderBackend* recorder = nullptr;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> tileMesh = Mesh::Box({0.5f, 0.1f, 0.5f});
    std::shared_ptr<Material> ground = std::make_shared<Material>("Standard", "Ploughed");
};

TEST_F(RenderSystemTest, ThousandClonedTilesAreOneBatch) {
    MakeField(1000);
    const RecordedFrame& f = Frame();
    ASSERT_EQ(f.batches.size(), 1u);
    EXPECT_EQ(f.batches[0].instanceCount, 1000u);
    EXPECT_EQ(f.batches[0].mesh, tileMesh.get());
    EXPECT_EQ(f.batches[0].material, ground.get());
    EXPECT_EQ(system->stats().drawn, 1000u);
    EXPECT_EQ(f.cameraName, "Main Camera");
    EXPECT_EQ(f.screenSize, (Vec2{800, 600}));
}

TEST_F(RenderSystemTest, InstancesCarryTheirWorldMatrices) {
    MakeOne("A", {1, 0, 2}, ground);
    MeshRenderer& b = MakeOne("B", {-3, 0, 1}, ground);
    b.transform().SetLocalScale({2, 2, 2});
    engine.Step(1 / 60.f);
    ASSERT_EQ(system->drawList().size(), 1u);
    const auto& inst = system->drawList()[0].instances;
    ASSERT_EQ(inst.size(), 2u);
    bool sawScaled = false;
    // The order of instances within a batch is not part of the check, so either position is
    // accepted for either matrix.
    for (const Mat4& m : inst) {
        // The translation sits in elements 12 to 14 of the matrix. Element (0, 0) is the x scale
        // here because neither object is rotated, so 2 identifies B.
        Vec3 t{m.m[12], m.m[13], m.m[14]};
        EXPECT_TRUE(t == Vec3(1, 0, 2) || t == Vec3(-3, 0, 1));
        sawScaled |= std::fabs(m.At(0, 0) - 2) < 1e-6f;
    }
    EXPECT_TRUE(sawScaled);
}

TEST_F(RenderSystemTest, DisabledInactiveAndDestroyedRenderersAreNotDrawn) {
    auto tiles = MakeField(100);
    for (int i = 0; i < 10; ++i) {
        tiles[i]->GetComponent<MeshRenderer>()->SetEnabled(false);
    }
    for (int i = 10; i < 15; ++i) {
        tiles[i]->SetActive(false);
    }
    // Under an inactive parent the tile is inactive in the hierarchy.
    SceneObject& hidden = CreateObject("Hidden");
    hidden.SetActive(false);
    tiles[15]->transform().SetParent(&hidden.transform());
    Destroy(*tiles[16]);
    // The count is read after two steps, this one and the one inside Frame(), so it does not show
    // in which of them the destroyed tile drops out.
    engine.Step(1 / 60.f);
    // From 100 tiles, 10 are disabled, 5 inactive, 1 hidden by its parent and 1 destroyed, which
    // leaves 83.
    EXPECT_EQ(Frame().instanceCount(), 83u);

    tiles[0]->GetComponent<MeshRenderer>()->SetEnabled(true);
    tiles[10]->SetActive(true);
    hidden.SetActive(true);
    // One tile returns by each route: component, object and parent. That makes 83 + 3 = 86, and
    // the destroyed tile stays gone.
    EXPECT_EQ(Frame().instanceCount(), 86u);
}

TEST_F(RenderSystemTest, RenderersWithoutMeshOrMaterialAreSkipped) {
    MakeOne("Drawn", {}, ground);
    MakeOne("NoMaterial", {}, nullptr);
    MakeOne("NoMesh", {}, ground).mesh = nullptr;
    EXPECT_EQ(Frame().instanceCount(), 1u);
    // Incomplete renderers have their own counter, apart from the culled ones, so a forgotten mesh
    // or material can be told from something out of view.
    EXPECT_EQ(system->stats().incomplete, 2u);
}

TEST_F(RenderSystemTest, OwnAndOtherMaterialsMakeTheirOwnBatches) {
    auto tiles = MakeField(50);
    // Asking for material() gives tile 3 a separate copy, and batches are split by material
    // object, so this one tile leaves the common batch even though its mesh is the same.
    tiles[3]->GetComponent<MeshRenderer>()->material()->SetColor({1, 0, 0, 1});
    auto wet = std::make_shared<Material>("Standard", "Watered");
    for (int i = 10; i < 20; ++i) {
        tiles[i]->GetComponent<MeshRenderer>()->SetMaterial(wet);
    }
    const RecordedFrame& f = Frame();
    ASSERT_EQ(f.batches.size(), 3u);
    std::map<std::string, size_t> counts;
    for (const RecordedBatch& b : f.batches) {
        // The map is keyed by name, so two batches with equal names would overwrite each other;
        // the size check above rules out an extra batch hidden that way.
        counts[b.materialName] = b.instanceCount;
    }
    // 50 tiles less the one with its own copy and the 10 watered ones.
    EXPECT_EQ(counts["Ploughed"], 39u);
    EXPECT_EQ(counts["Watered"], 10u);
    EXPECT_EQ(counts["Ploughed (Instance)"], 1u);
}

TEST_F(RenderSystemTest, CullingLeavesOutWhatTheCameraCannotSee) {
    MakeOne("InView", {0, 0, 0}, ground);
    MakeOne("Behind", {0, 40, -60}, ground);
    MakeOne("BeyondFar", {0, 0, 2000}, ground);
    MakeOne("FarToTheSide", {500, 0, 0}, ground);
    MeshRenderer& ui = MakeOne("OtherLayer", {0, 0, 1}, ground);
    ui.object().SetLayer(5);
    // Clears bit 5 and leaves the other bits set, so the camera skips layer 5 and sees the
    // remaining layers.
    camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(Frame().instanceCount(), 1u);
    // Layer rejections count as culled too: three objects fall outside the view and one is masked
    // out.
    EXPECT_EQ(system->stats().culled, 4u);

    system->frustumCulling = false;
    EXPECT_EQ(Frame().instanceCount(), 4u) << "layers still apply without frustum culling";
}

TEST_F(RenderSystemTest, BigObjectsOverlappingTheViewEdgeAreKept) {
    // Seen from (0, 30, -30) along the 45 degree view, this centre lies about 14 units behind the
    // camera. The scale stretches the mesh's 0.5 to 200 along z, which carries it past the origin
    // and into view, so testing the centre alone would wrongly drop it.
    MeshRenderer& r = MakeOne("Ground", {0, 0, -80}, ground);
    r.transform().SetLocalScale({400, 1, 400});  // centre behind the camera, surface in view
    EXPECT_EQ(Frame().instanceCount(), 1u);
}

TEST_F(RenderSystemTest, TransparentBatchesFollowOpaqueOnesFarToNear) {
    auto glass = std::make_shared<Material>("Standard", "Glass");
    glass->SetTransparent(true);
    // The near pane is created first, so plain creation order would give the wrong result and
    // cannot pass by luck.
    MakeOne("NearGlass", {0, 0, -10}, glass);
    MakeOne("FarGlass", {0, 0, 10}, glass);
    MakeOne("Soil", {0, 0, 0}, ground);
    engine.Step(1 / 60.f);
    auto list = system->drawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].material, ground);
    EXPECT_EQ(list[1].material, glass);
    // Both panes share one batch, so the far-to-near order has to hold among the instances inside
    // it and not just between batches.
    ASSERT_EQ(list[1].instances.size(), 2u);
    EXPECT_FLOAT_EQ(list[1].instances[0].m[14], 10) << "the far pane is drawn first";
}

TEST_F(RenderSystemTest, EachCameraDrawsAFrameInDepthOrder) {
    MakeOne("Soil", {}, ground);
    SceneObject& overlay = CreateObject("Overlay Camera");
    overlay.transform().SetPosition({0, 30, -30});
    overlay.transform().LookAt({0, 0, 0});
    auto& second = overlay.AddComponent<Camera>();
    // The lower depth draws first. The overlay camera is created after the main one, so the
    // expected order is the reverse of creation order.
    second.depth = -1;
    camera->depth = 1;
    // The check is on the increase, one frame per enabled camera from a single step.
    size_t before = recorder->framesRecorded();
    engine.Step(1 / 60.f);
    ASSERT_EQ(recorder->framesRecorded(), before + 2);
    const auto& frames = recorder->frames();
    EXPECT_EQ(frames[frames.size() - 2].cameraName, "Overlay Camera");
    EXPECT_EQ(frames.back().cameraName, "Main Camera");
}

TEST_F(RenderSystemTest, WithoutACameraNothingIsDrawnAndOneLineIsLogged) {
    MakeOne("Soil", {}, ground);
    camera->SetEnabled(false);
    LogCapture log;
    // Three frames run without a camera but one line is expected, so the message must not repeat
    // each frame.
    engine.RunFrames(3);
    EXPECT_EQ(recorder->framesRecorded(), 0u);
    EXPECT_EQ(log.Count("[render] no enabled camera; nothing is drawn"), 1);
}

TEST_F(RenderSystemTest, AScreenWithoutRenderersNeedsNoCameraAndSaysNothing) {
    camera->SetEnabled(false);
    LogCapture log;
    engine.RunFrames(3);
    EXPECT_EQ(recorder->framesRecorded(), 0u);
    EXPECT_EQ(log.Count("[render] no enabled camera; nothing is drawn"), 0);
    // A renderer turning up without a camera to see it is still told.
    MakeOne("Soil", {}, ground);
    // The total is still one after five frames: the empty frames neither logged the message nor
    // used it up, and the second frame with a renderer did not repeat it.
    engine.RunFrames(2);
    EXPECT_EQ(log.Count("[render] no enabled camera; nothing is drawn"), 1);
}

TEST_F(RenderSystemTest, TheMainLightReachesTheBackend) {
    EXPECT_FALSE(Frame().lit);
    SceneObject& sun = CreateObject("Sun");
    // A tilted rotation keeps the direction check from passing on an unrotated default.
    sun.transform().SetRotation(Quat::Euler(50, -30, 0));
    auto& light = sun.AddComponent<Light>();
    EXPECT_EQ(Light::main(), &light);
    const RecordedFrame& f = Frame();
    EXPECT_TRUE(f.lit);
    EXPECT_TRUE(ApproxEqual(f.lightDirection, sun.transform().forward()));
}

TEST_F(RenderSystemTest, ScreenshotIsTheBackgroundAndSurvivesAPngRoundTrip) {
    camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    system->SetScreenSize({64, 48});
    engine.Step(1 / 60.f);
    Texture shot = system->Screenshot();
    ASSERT_EQ(shot.width(), 64);
    ASSERT_EQ(shot.height(), 48);
    // One step of an 8-bit channel is allowed, since the colour may be rounded when it is stored
    // as a pixel.
    EXPECT_NEAR(shot.GetPixel(10, 40).y, 0.4f, 1.0f / 255);
    // Opposite corners match because the whole picture is one colour. That is also why a pixel
    // must be marked below: rows written upside down would otherwise look the same.
    EXPECT_EQ(shot.GetPixel(0, 0), shot.GetPixel(63, 47));

    // Rows must keep their order through the file: mark the bottom-left pixel.
    shot.SetPixel(0, 0, {1, 0, 0, 1});
    auto path = (std::filesystem::temp_directory_path() / "furrow_render_test.png").string();
    ASSERT_TRUE(SavePng(shot, path));
    std::optional<Texture> back = LoadPng(path);
    // Removing the file before the assertions means a failed load does not leave it in the temp
    // folder.
    std::filesystem::remove(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width(), 64);
    EXPECT_EQ(back->pixels(), shot.pixels());
}

TEST_F(RenderSystemTest, UnreadableImagesAreReportedNotFatal) {
    LogCapture log;
    EXPECT_FALSE(LoadPng("/nonexistent/furrow.png").has_value());
    EXPECT_FALSE(SavePng(Texture("empty", 0, 0), "/tmp/never.png"));
    EXPECT_FALSE(SavePng(Texture("t", 2, 2), "/nonexistent/dir/shot.png"));
    // One entry for each of the three calls above: a missing file, a picture with no pixels and a
    // folder that does not exist.
    EXPECT_EQ(log.entries().size(), 3u);
}

TEST(PngFileTest, EveryBadFileIsOneLineAndNoCrash) {
    Texture picture("p", 40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            picture.SetPixel(x, y, {x / 40.0f, y / 30.0f, 0.5f, 1});
        }
    }
    testing::BadFileFolder folder("png");
    const std::filesystem::path goodPath = folder.dir() / "good.png";
    ASSERT_TRUE(SavePng(picture, goodPath.string()));
    const std::string good = testing::ReadAll(goodPath);
    // Loading the undamaged file first shows that the failures below come from the damage and not
    // from a reader that refuses everything.
    ASSERT_TRUE(LoadPng(goodPath.string()).has_value());

    // A PNG opens with an 8-byte signature and a 25-byte header chunk, so 8 and 33 fall on their
    // ends. The closing chunk takes 12 bytes, so size - 13 falls on the last byte of the chunk
    // before it.
    std::vector<testing::BadFile> cases =
        folder.Make(good, ".png", {1, 8, 16, 33, 60, good.size() / 2, good.size() - 13});
    // A header claiming a picture far larger than memory allows (its checksum fixed up, so
    // only the size is wrong).
    std::string huge = good;
    const unsigned char side[4] = {0x00, 0x0f, 0x42, 0x40};  // 1,000,000 pixels
    // Width occupies bytes 16 to 19 and height bytes 20 to 23, both most significant byte first.
    // With 1,000,000 in each, the header claims 10^12 pixels.
    for (int i = 0; i < 4; ++i) {
        huge[16 + i] = static_cast<char>(side[i]);
        huge[20 + i] = static_cast<char>(side[i]);
    }
    uint32_t crc = 0xffffffffu;
    // The chunk checksum covers the 4-byte type and the 13 data bytes, 12 to 28, but not the
    // length field before them. It must be computed after the new sizes are written.
    for (int i = 12; i < 29; ++i) {
        crc ^= static_cast<unsigned char>(huge[static_cast<size_t>(i)]);
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero gives all ones when it is set and zero when it is
            // clear, so the polynomial is applied only when a one is shifted out.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    crc ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i) {
        // Stores the checksum most significant byte first: i = 0 shifts by 24 into byte 29, and i
        // = 3 shifts by 0 into byte 32.
        huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    cases.push_back({"huge header", folder.Write("huge.png", huge)});

    for (const testing::BadFile& bad : cases) {
        SCOPED_TRACE(bad.label);
        // A new capture for each file keeps lines from earlier cases out of the count.
        LogCapture log;
        EXPECT_FALSE(LoadPng(bad.path.string()).has_value());
        // This has to stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string line = log.Lines().front();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix check.
        EXPECT_EQ(line.rfind("[render] ", 0), 0u) << line;
        EXPECT_NE(line.find(bad.path.string()), std::string::npos) << line;
    }
}

TEST(RenderWorldTest, EndingTheEngineLeavesNoRendererBehind) {
    {
        // RenderWorld is reached through a global instance that is still there after the engine
        // ends, so a renderer left in its list would be a dangling entry. The inner scope ends the
        // engine before the last check.
        Engine engine;
        for (int i = 0; i < 5; ++i) {
            CreateObject("Tile").AddComponent<MeshRenderer>();
        }
        // No step has run and the renderers have no mesh or material, so being listed depends on
        // neither.
        EXPECT_EQ(RenderWorld::Instance().renderers().size(), 5u);
    }
    EXPECT_TRUE(RenderWorld::Instance().renderers().empty());
}

// Headless, where nothing is drawn, a frame gathers no batches but still reaches the backend;
// turned back on, the very next frame carries the whole draw list again.
// Matrices and bounds are kept between frames; every kind of change must still show in the
// very next frame: a move of the object or of a parent, a new mesh, a mesh edited in place,
// and renderers leaving the list (whose kept poses must stay with their renderers).
TEST_F(RenderSystemTest, KeptPosesFollowEveryChangeByTheNextFrame) {
    auto translations = [&] {
        std::vector<Vec3> out;
        for (const RenderBatch& b : system->drawList()) {
            for (const Mat4& m : b.instances) {
                out.push_back({m.m[12], m.m[13], m.m[14]});
            }
        }
        // The order of the draw list may change as renderers leave and return, so positions are
        // sorted by x. The tiles keep distinct x values, which makes the result unambiguous.
        std::sort(out.begin(), out.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; });
        return out;
    };
    SceneObject& field = CreateObject("Field");
    std::vector<MeshRenderer*> tiles;
    for (int i = 0; i < 4; ++i) {
        tiles.push_back(
            &MakeOne("Tile" + std::to_string(i), {static_cast<float>(i), 0, 0}, ground));
        tiles.back()->transform().SetParent(&field.transform());
    }
    // This frame fills the kept matrices; without it the moves below would not be tested against
    // stale ones.
    Frame();
    EXPECT_EQ(translations(), (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));

    tiles[1]->transform().SetLocalPosition({1, 0, 5});
    Frame();
    EXPECT_EQ(translations()[1], (Vec3{1, 0, 5})) << "its own move";

    field.transform().SetPosition({0, 2, 0});
    Frame();
    // Only the parent moved, yet each tile must rise by 2, and tile 1 must also keep its own z of
    // 5.
    EXPECT_EQ(translations(), (std::vector<Vec3>{{0, 2, 0}, {1, 2, 5}, {2, 2, 0}, {3, 2, 0}}))
        << "the parent's move";

    // The first ones leave the list; the last ones take their places in it.
    tiles[0]->SetEnabled(false);
    tiles[1]->object().SetActive(false);
    Frame();
    EXPECT_EQ(translations(), (std::vector<Vec3>{{2, 2, 0}, {3, 2, 0}}));
    tiles[1]->object().SetActive(true);
    // Tile 3 moves in the same frame in which tile 1 returns, so a pose kept by list position
    // could end up with the wrong renderer. Its world position is (3, 0, 1) plus the parent's (0,
    // 2, 0).
    tiles[3]->transform().SetLocalPosition({3, 0, 1});
    Frame();
    EXPECT_EQ(translations(), (std::vector<Vec3>{{1, 2, 5}, {2, 2, 0}, {3, 2, 1}}));

    // Just off the side of the view, a tile is culled until its mesh reaches into it.
    MeshRenderer& aside = MakeOne("Aside", {60, 0, 0}, ground);
    EXPECT_EQ(Frame().instanceCount(), 3u);
    // At x = 60, a width of 120 reaches back to the origin, so the object comes into view without
    // having moved.
    aside.mesh = Mesh::Box({120, 0.1f, 1});
    EXPECT_EQ(Frame().instanceCount(), 4u) << "a new mesh";
    auto edited = Mesh::Box({0.5f, 0.1f, 0.5f});
    aside.mesh = edited;
    EXPECT_EQ(Frame().instanceCount(), 3u);
    // Widens the mesh in place by 0.5 * 240 = 120, matching the wide box above. The renderer still
    // holds the same mesh pointer, so comparing pointers would not reveal the change.
    for (Vertex& v : edited->vertices) {
        v.position.x *= 240;
    }
    // Culling works from the bounds, which do not follow a direct write to the vertices until they
    // are recalculated.
    edited->RecalculateBounds();
    EXPECT_EQ(Frame().instanceCount(), 4u) << "the same mesh, edited";
}

TEST_F(RenderSystemTest, ABackendThatDrawsNoBatchesIsHandedNone) {
    MakeField(100);
    // Starting with a full list matters: the empty list below then shows that old batches are
    // cleared and not merely never gathered.
    EXPECT_EQ(Frame().instanceCount(), 100u);

    recorder->recordBatches = false;
    const RecordedFrame& quiet = Frame();
    EXPECT_EQ(quiet.cameraName, "Main Camera") << "the frame itself is still recorded";
    EXPECT_TRUE(quiet.batches.empty());
    EXPECT_TRUE(system->drawList().empty());
    EXPECT_EQ(system->stats().drawn, 0u);

    recorder->recordBatches = true;
    // Nothing in the scene changed in between, so the full count must come back without any
    // renderer being touched.
    EXPECT_EQ(Frame().instanceCount(), 100u);
    EXPECT_EQ(system->stats().drawn, 100u);
}

TEST(HeadlessRenderSystemTest, WithoutABackendNoDrawListIsGathered) {
    Engine engine;
    RenderSystem& system = engine.AddSystem(std::make_unique<RenderSystem>());
    SceneObject& cam = CreateObject("Main Camera");
    cam.transform().SetPosition({0, 10, -10});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>();
    auto& r = CreateObject("Box").AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box();
    r.SetSharedMaterial(std::make_shared<Material>());
    engine.Step(1 / 60.f);
    // Even when none is passed in, backend() refers to an object; it answers that it draws no
    // batches, and that is why the step leaves the list empty.
    EXPECT_FALSE(system.backend().drawsBatches());
    EXPECT_TRUE(system.drawList().empty());
    // Asked for explicitly, the list is still there to inspect.
    system.BuildDrawList(*cam.GetComponent<Camera>());
    // The explicit call gathers regardless of the backend's answer: one box with one material
    // gives one batch holding one instance.
    ASSERT_EQ(system.drawList().size(), 1u);
    EXPECT_EQ(system.drawList()[0].instances.size(), 1u);
}

}  // namespace
}  // namespace furrow
