// One rendered frame of a working farm: a field of N crop tiles in two ground stages with
// plants on the sown half, a tractor with its machine, trees, fences, sheds and a HUD, at
// 1280 × 720 through the GL backend on an offscreen context, shadows and UI included.
// Reports the draw calls of each frame; the frame time includes waiting for the GPU.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FontFace.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UiOverlaySystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace furrow {
namespace {

// Builds a static farm scene and times whole engine frames of it through the GL backend. BuildFarm
// fills the active engine with objects, using Surface for materials and Place for meshes, and adds
// a canvas on top. BM_RenderFrame opens the window and its context first, then creates the
// backend, then the engine that takes the backend over; they must come down in the reverse order.
// One untimed frame runs before the measured loop, and the counters are read from the backend's
// last frame while the engine still exists.
std::shared_ptr<Material> Surface(const std::string& name, Vec4 colour,
                                  std::shared_ptr<Texture> texture = nullptr) {
    auto m = std::make_shared<Material>("Standard", name);
    m->SetColor(colour);
    if (texture) {
        m->SetMainTexture(std::move(texture));
    }
    return m;
}

// Mesh and material are shared pointers, so passing the same ones to many calls leaves those
// objects pointing at one mesh and one material. The tile field relies on this: thousands of
// objects, one mesh, two materials.
void Place(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
           Vec3 position, Vec3 scale = Vec3::One(), float yaw = 0) {
    SceneObject& o = CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetRotation(Quat::Euler(0, yaw, 0));
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(std::move(m));
}

void BuildFarm(int tiles) {
    SceneObject& cam = CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // Far enough back that the whole field is in view: every tile is drawn.
    cam.transform().SetPosition({0, 55, -80});
    cam.transform().LookAt({0, 0, -2});
    cam.AddComponent<Camera>().backgroundColor = {0.55f, 0.7f, 0.9f, 1};
    SceneObject& sun = CreateObject("Sun");
    sun.transform().SetRotation(Quat::Euler(50, 30, 0));
    sun.AddComponent<Light>();

    // The field: tiles in rows of a square, the near half sown with a plant on each tile.
    auto tile = Mesh::Plane({1, 1});
    auto sprout = Mesh::Box({0.15f, 0.4f, 0.15f});
    auto ploughed =
        Surface("Ploughed", {1, 1, 1, 1},
                Texture::Stripes("Furrows", {0.45f, 0.3f, 0.18f, 1}, {0.38f, 0.25f, 0.15f, 1}));
    auto sown = Surface("Sown", {1, 1, 1, 1}, Texture::Noise("Soil", {0.4f, 0.3f, 0.2f, 1}, 0.1f));
    auto plant = Surface("Sprout", {0.3f, 0.65f, 0.2f, 1});
    // Rounding up gives every tile a cell even when the count is no perfect square; the last row
    // is then short. For 10000 tiles side is 100 and half is 50, so tile centres run from -49.5 to
    // 49.5 on both axes, centred on the origin.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(tiles))));
    float half = static_cast<float>(side) * 0.5f;
    for (int i = 0; i < tiles; ++i) {
        float x = static_cast<float>(i % side) - half + 0.5f;
        float z = static_cast<float>(i / side) - half + 0.5f;
        bool isSown = z < 0;
        Place("Tile", tile, isSown ? sown : ploughed, {x, 0, z});
        // Every fourth sown tile gets a plant. With 10000 tiles the 50 rows below z = 0 hold 5000
        // sown tiles, hence 1250 plants. The y of 0.2 is half the sprout's height.
        if (isSown && i % 4 == 0) {
            Place("Plant", sprout, plant, {x, 0.2f, z});
        }
    }

    // A few dozen other objects, sharing materials as clones of one template do.
    auto box = Mesh::Box();
    auto tyre = Surface("Tyre", {0.1f, 0.1f, 0.1f, 1});
    auto bark = Surface("Bark", {0.35f, 0.25f, 0.15f, 1});
    auto leaves = Surface("Leaves", {0.2f, 0.45f, 0.15f, 1});
    auto fence = Surface("Fence", {0.6f, 0.5f, 0.35f, 1});
    auto wheel = Mesh::Cylinder(0.5f, 0.4f, 16);
    auto trunk = Mesh::Cylinder(0.25f, 3, 8);
    // Slightly below the tiles at y = 0, so the two planes don't fight for the same depth where
    // they overlap.
    Place("Grass", Mesh::Plane({400, 400}), Surface("Grass", {0.35f, 0.55f, 0.25f, 1}),
          {0, -0.02f, 0});
    Place("Tractor body", box, Surface("Tractor red", {0.8f, 0.15f, 0.1f, 1}), {3, 1.2f, -half - 4},
          {1.6f, 1.2f, 3});
    Place("Tractor cab", box, Surface("Glass", {0.6f, 0.7f, 0.8f, 1}), {3, 2.4f, -half - 4.5f},
          {1.4f, 1.2f, 1.4f});
    // The low bit of w picks the side (x = 2 or 4) and w < 2 picks which end of the body, giving
    // the four corners.
    for (int w = 0; w < 4; ++w) {
        Place("Wheel", wheel, tyre, {w % 2 ? 4.0f : 2.0f, 0.6f, -half - 4 + (w < 2 ? 1.0f : -1.0f)},
              {1, 1, 1}, 0);
    }
    Place("Seeder", box, Surface("Seeder yellow", {0.9f, 0.75f, 0.1f, 1}), {3, 0.6f, -half - 6.5f},
          {3, 0.6f, 1});
    for (int t = 0; t < 12; ++t) {
        // Twelve steps of 0.52 radians make 6.24, just short of a full turn, so the trees stand
        // almost evenly in a ring 12 units outside half the field's width.
        float a = static_cast<float>(t) * 0.52f;
        Vec3 at{std::cos(a) * (half + 12), 1.5f, std::sin(a) * (half + 12)};
        Place("Trunk", trunk, bark, at);
        Place("Crown", box, leaves, at + Vec3{0, 2.5f, 0}, {2.5f, 2, 2.5f});
    }
    // Eight pieces, each half / 4 long and spaced by the same amount, form an unbroken line. With
    // half at 50 they are 12.5 long, centred at z = -50, -37.5 and so on to 37.5.
    for (int f = 0; f < 8; ++f) {
        Place("Fence", box, fence, {-half - 2, 0.5f, -half + static_cast<float>(f) * half / 4},
              {0.1f, 1, half / 4});
    }
    Place("Shed", box, Surface("Shed", {0.7f, 0.2f, 0.15f, 1}), {-half - 10, 2, -half - 8},
          {8, 4, 6}, 20);
    // 4.75 is the shed's top at 4 plus half the roof's 1.5 height; x, z and yaw must match the
    // shed's.
    Place("Shed roof", Mesh::Wedge(), Surface("Roof", {0.3f, 0.3f, 0.35f, 1}),
          {-half - 10, 4.75f, -half - 8}, {8, 1.5f, 6}, 20);

    // The HUD: objective banner, coins, a progress bar.
    Canvas& canvas = CreateObject("HUD").AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    // Anchors and pivot all sit at the canvas's zero corner, so a Rect's minimum is directly the
    // element's position and its size the sizeDelta, in units of the 1280 × 720 reference.
    auto rect = [&](const std::string& name, Rect r) -> SceneObject& {
        SceneObject& o = CreateObject(name, &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = r.min();
        rt.sizeDelta = r.size();
        return o;
    };
    rect("Banner", {340, 640, 600, 60}).AddComponent<Image>().color = {0, 0, 0, 0.5f};
    Text& objective = rect("Objective", {360, 650, 560, 40}).AddComponent<Text>();
    objective.text = "Sow the field with the seeder";
    objective.fontSize = 26;
    Text& coins = rect("Coins", {1080, 660, 180, 40}).AddComponent<Text>();
    coins.text = "0250";
    coins.fontSize = 30;
    Image& bar = rect("Progress", {40, 40, 400, 24}).AddComponent<Image>();
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.4f);
    bar.color = {0.3f, 0.8f, 0.3f, 1};
}

void BM_RenderFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.videoDriver = "offscreen";
    // With vsync on, buffer swaps could wait for the display and hide the real frame time.
    options.vsync = false;
    std::string error;
    auto window = SdlWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    auto font = FontFace::LoadDefault();
    auto backend = GlRenderBackend::Create(&SdlWindow::GetProcAddress, font, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Installed before BuildFarm creates any Text, and taken out again only once the engine and
    // its texts are gone.
    TextMetrics::Install(font);
    // Taken before the move below hands ownership to the RenderSystem. The reference is good only
    // while the engine lives, so everything that uses gl stays inside this block.
    GlRenderBackend& gl = *backend;
    {
        Engine engine;
        engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend), Vec2{1280, 720}));
        engine.AddSystem(std::make_unique<UiOverlaySystem>(gl));
        BuildFarm(static_cast<int>(state.range(0)));
        engine.Step(1.0f / 60);  // uploads
        // Lets the GPU finish the first frame, so its work doesn't spill into the first timed one.
        gl.WaitIdle();
        // FURROW_BENCH_SHOT=<file.png> keeps the measured frame for a look.
        if (const char* shot = std::getenv("FURROW_BENCH_SHOT")) {
            SavePng(gl.Screenshot(), shot);
        }
        for (auto _ : state) {
            engine.Step(1.0f / 60);
            // Without this wait the loop would time little more than issuing the commands, and
            // frames could queue up behind one another.
            gl.WaitIdle();
        }
        // These describe the last frame alone; nothing here changes the scene between steps, so it
        // stands for the others.
        const GlFrameStats& s = gl.lastFrameStats();
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["shadow_draws"] = s.shadowDrawCalls;
        state.counters["ui_draws"] = s.uiDrawCalls;
        state.counters["batches"] = static_cast<double>(s.batches);
        state.counters["instances"] = static_cast<double>(s.instances);
        state.counters["triangles"] = static_cast<double>(s.triangles);
    }
    TextMetrics::Install(nullptr);
    Log::SetQuiet(false);
}
// Wall-clock time is used because a thread blocked on the GPU may use little CPU time, which would
// understate the frame.
BENCHMARK(BM_RenderFrame)->Arg(10000)->Arg(2500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace furrow
