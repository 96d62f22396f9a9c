// Costs of a large field: putting it into a status, a frame of a machine working it, the
// first frames after a scene with a large field loads, an idle headless frame, and what a
// tile costs in memory.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/farming/AllocationCounter.h"
#include "engine/core/Objects.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerGrid.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSystem.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingTrigger.h"
#include "game/farming/Field_Manager.h"
#include "game/hud/vHUDController.h"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 2.0f;

enum class Looks {
    // Each stage's visual is an empty root holding a plant with a renderer.
    Nested,
    // Each stage's visual is one object with a renderer, as the farm's content makes them.
    Flat,
};

// An engine with the services a gameplay frame runs, and the stage looks in a template scene.
struct Farm {
    Engine engine;
    InputFeed& feed = engine.AddSystem(std::make_unique<InputSystem>()).feed();
    VehicleSystem& vehicles = engine.AddSystem(std::make_unique<VehicleSystem>());
    PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
    Scene templates{"Templates"};
    std::shared_ptr<Field_Properties> looks = std::make_shared<Field_Properties>();
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>();
    Field_Manager* field = nullptr;
    int columns = 0;

    explicit Farm(Looks shape = Looks::Nested) {
        Log::SetQuiet(true);
        Time::fixedDeltaTime = kFrame;
        CropProperty* records[] = {&looks->clearedLand,   &looks->plowedLand,  &looks->seededLand,
                                   &looks->wateredLand,   &looks->sprayedLand, &looks->ripedLand,
                                   &looks->cultivatedLand};
        int i = 0;
        for (CropProperty* r : records) {
            SceneObject& look = templates.CreateObject("Look" + std::to_string(i++));
            SceneObject& plant =
                shape == Looks::Flat ? look : templates.CreateObject("Plant", &look.transform());
            auto& renderer = plant.AddComponent<MeshRenderer>();
            renderer.mesh = box;
            renderer.SetSharedMaterial(std::make_shared<Material>());
            r->_material = std::make_shared<Material>();
            r->_object = &look;
        }
    }
    ~Farm() { Log::SetQuiet(false); }

    // A square grid of `tiles` tiles along +X and +Z from the origin.
    void AddField(Scene& s, int tiles, CropStatus status, bool onStart = true) {
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(tiles))));
        SceneObject& obj = s.CreateObject("Field");
        field = &obj.AddComponent<Field_Manager>();
        field->fieldProperties = looks;
        field->cropStatus = status;
        field->OnStart = onStart;
        // The field draws the tiles' ground and holds their boxes, as the farm's content builds it.
        obj.AddComponent<InstanceRenderer>().AddLook(
            {{box, std::make_shared<Material>(), Mat4::Identity()}});
        auto& cells = obj.AddComponent<TriggerGrid>();
        cells.Reserve(tiles);
        for (int i = 0; i < tiles; ++i) {
            SceneObject& tile = s.CreateObject("Tile", &obj.transform());
            tile.transform().SetLocalPosition({kSpacing * static_cast<float>(i % columns), 0,
                                               kSpacing * static_cast<float>(i / columns)});
            tile.AddComponent<Crop_Entity>();
            cells.AddCell(tile, Vec3{}, Vec3{1.6f, 0.2f, 1.6f});
        }
    }
    float fieldLength() const { return kSpacing * static_cast<float>(columns); }
};

// A status change of every tile and the frame after it, which takes away whatever the change
// left behind. allocs_per_tile counts the heap allocations of both per tile.
void BM_SetStatus(benchmark::State& state) {
    Farm farm;
    farm.engine.scenes().Register("Farm", [&](Scene& s) {
        farm.AddField(s, static_cast<int>(state.range(0)), CropStatus::Plained);
    });
    farm.engine.scenes().LoadSceneNow("Farm");
    farm.engine.Step(kFrame);
    bool sown = false;
    // Both statuses once, so every tile has met both looks before measuring.
    for (int i = 0; i < 2; ++i) {
        farm.field->SetStatus(sown ? CropStatus::SowedSeeds : CropStatus::Plowed);
        sown = !sown;
        farm.engine.Step(kFrame);
    }
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        farm.field->SetStatus(sown ? CropStatus::SowedSeeds : CropStatus::Plowed);
        sown = !sown;
        farm.engine.Step(kFrame);
    }
    const auto allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    state.counters["allocs_per_tile"] =
        allocations / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetStatus)->Arg(10000)->Unit(benchmark::kMillisecond);

// One whole frame (input, vehicle and physics steps, every hook) while a started plough,
// 6 m wide, drives lane after lane across a ploughable field, working the tiles it meets.
void BM_FieldWorkFrame(benchmark::State& state) {
    Farm farm;
    FarmingMachinery* machinery = nullptr;
    farm.engine.scenes().Register("Farm", [&](Scene& s) {
        farm.AddField(s, static_cast<int>(state.range(0)), CropStatus::Plained);
        SceneObject& tractor = s.CreateObject("Tractor");
        tractor.SetTag("Tractor");
        tractor.AddComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2, 1, 3}, false);
        tractor.AddComponent<VehicleController>().canControl = true;
        machinery = &tractor.AddComponent<FarmingMachinery>();
        SceneObject& plough = s.CreateObject("Plough", &tractor.transform());
        plough.transform().SetLocalPosition({0, 0, -3});
        plough.SetActive(false);
        SceneObject& working = s.CreateObject("Working", &plough.transform());
        working.SetActive(false);
        SceneObject& zone = s.CreateObject("Zone", &working.transform());
        zone.AddComponent<BoxCollider>(Vec3{}, Vec3{6, 0.6f, 0.4f}, true);
        SceneObject& effect = s.CreateObject("Effect", &zone.transform());
        zone.AddComponent<FarmingTrigger>().particle = &effect;
        machinery->PlowingMachine.MainObject = &plough;
        machinery->PlowingMachine.InteractingObject = &working;
        // The driven vehicle reports to the HUD every frame, as in a level.
        SceneObject& hud = s.CreateObject("HUD");
        auto& controller = hud.AddComponent<vHUDController>();
        controller.machineReady = &s.CreateObject("MachineReady", &hud.transform());
        controller.machineMounted = &s.CreateObject("MachineMounted", &hud.transform());
    });
    float lane = 0;
    auto begin = [&] {
        farm.engine.scenes().LoadSceneNow("Farm");
        farm.engine.Step(kFrame);
        SceneObject& tractor = machinery->object();
        SendCall(tractor, "SwitchMachines", MachineType::Plowing_Machine, Receiver::Required);
        tractor.transform().SetPosition({0, 0, -5});
        farm.engine.Step(kFrame);
        BroadcastCall(tractor, "ChangeMachineStatus", {}, Receiver::Required);
        lane = 0;
    };
    begin();
    farm.feed.SetAxis("Vertical", InputSources::Script, 1);
    for (auto _ : state) {
        farm.engine.Step(kFrame);
        Transform& t = machinery->transform();
        if (t.position().z > farm.fieldLength() + 5) {
            state.PauseTiming();
            lane += 6;
            if (lane >= farm.fieldLength()) {
                begin();
            } else {
                t.SetPosition({lane, 0, -5});
            }
            state.ResumeTiming();
        }
    }
    state.counters["progress"] = farm.field->CurrentProgress;
}
BENCHMARK(BM_FieldWorkFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A field of N tiles that shows its status from the start, a camera that sees all of it,
// physics, vehicles and headless rendering: the services of a level.
// With `drawn`, frames go to a backend that takes every batch and keeps instance sets'
// batches uploaded, as the window's GL backend does.
std::unique_ptr<RenderBackend> DrawingBackend() {
    auto backend = std::make_unique<RecordingRenderBackend>();
    backend->keepBatches = true;
    return backend;
}

struct LevelFarm : Farm {
    explicit LevelFarm(int tiles, bool drawn = false) : Farm(Looks::Flat) {
        engine.AddSystem(std::make_unique<RenderSystem>(drawn ? DrawingBackend() : nullptr));
        engine.scenes().Register("Empty", [](Scene&) {});
        engine.scenes().Register("Farm", [this, tiles](Scene& s) {
            AddField(s, tiles, CropStatus::SowedSeeds);
            SceneObject& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.transform().SetPosition({fieldLength() * 0.5f, 60, -40});
            cam.transform().LookAt({fieldLength() * 0.5f, 0, fieldLength() * 0.5f});
            cam.AddComponent<Camera>().farClipPlane = 2000;
        });
    }
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The frames right after a scene with a large field has loaded, the load itself aside (it
// happens behind the loading screen). The time reported is the slowest of those frames.
void BM_FirstFrames(benchmark::State& state) {
    LevelFarm farm(static_cast<int>(state.range(0)));
    constexpr int kFrames = 10;
    double slowest = 0, first = 0, load = 0;
    int slowestIndex = 0;
    for (auto _ : state) {
        farm.engine.scenes().LoadScene("Empty");
        farm.engine.Step(kFrame);
        // The load frame: the level is requested, built and activated at its end.
        farm.engine.scenes().LoadScene("Farm");
        auto t0 = std::chrono::steady_clock::now();
        farm.engine.Step(kFrame);
        load += Milliseconds(std::chrono::steady_clock::now() - t0);
        double worst = 0;
        for (int f = 0; f < kFrames; ++f) {
            t0 = std::chrono::steady_clock::now();
            farm.engine.Step(kFrame);
            const double ms = Milliseconds(std::chrono::steady_clock::now() - t0);
            if (f == 0) {
                first += ms;
            }
            if (ms > worst) {
                worst = ms;
                if (ms > slowest) {
                    slowestIndex = f;
                }
            }
        }
        slowest = std::max(slowest, worst);
        state.SetIterationTime(worst / 1000.0);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load / n;
    state.counters["first_frame_ms"] = first / n;
    state.counters["max_frame_ms"] = slowest;
    state.counters["slowest_frame"] = slowestIndex;
}
BENCHMARK(BM_FirstFrames)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// A frame in which nothing moves, with headless rendering (no backend draws anything).
void BM_IdleFrame(benchmark::State& state) {
    LevelFarm farm(static_cast<int>(state.range(0)));
    farm.engine.scenes().LoadSceneNow("Farm");
    farm.engine.RunFrames(3, kFrame);
    for (auto _ : state) {
        farm.engine.Step(kFrame);
    }
}
BENCHMARK(BM_IdleFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Times gathering the draw list of the loaded idle scene, the camera turned first by `aim`.
template <typename Aim>
void TimeDrawList(benchmark::State& state, Aim aim) {
    LevelFarm farm(static_cast<int>(state.range(0)));
    farm.engine.scenes().LoadSceneNow("Farm");
    farm.engine.RunFrames(3, kFrame);
    RenderSystem& render = *farm.engine.GetSystem<RenderSystem>();
    Camera& camera = *FindObject("Main Camera")->GetComponent<Camera>();
    aim(camera.transform());
    for (auto _ : state) {
        render.BuildDrawList(camera);
    }
    size_t drawn = 0;
    for (const RenderBatch& b : render.drawList()) {
        drawn += b.instances.size();
    }
    state.counters["instances"] = static_cast<double>(drawn);
}

// Gathering the draw list of that idle scene for its camera, as a frame does for a backend that
// draws: the cost a windowed frame pays on the CPU before the GPU sees anything.
void BM_IdleDrawList(benchmark::State& state) {
    TimeDrawList(state, [](Transform&) {});
}
BENCHMARK(BM_IdleDrawList)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same scene with the camera turned away from the field: a field out of view should cost
// the draw list nothing per tile.
void BM_OffscreenDrawList(benchmark::State& state) {
    TimeDrawList(state, [](Transform& t) { t.LookAt(t.position() + Vec3{0, 0, -1}); });
}
BENCHMARK(BM_OffscreenDrawList)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Bytes in use on the heap: the arena's chunks and the large blocks malloc maps on their own
// (from 128 KiB up), which the arena's figure alone leaves out.
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Heap measurements run in a fresh copy of this program (`--measure-to FD WHAT ...`), which
// writes its figures to the pipe FD. Measured in the benchmark's own process, or in a fork
// of it, a scene would reuse what the benchmarks before it left in process-wide pools (life
// tokens, interned tags) and leave those out of its figure; a fresh program starts where
// the first scene of a game does. Returns NaN where the run failed.
constexpr std::string_view kMeasureFlag = "--measure-to";

template <size_t N>
std::array<double, N> MeasuredAfresh(std::vector<std::string> what) {
    std::array<double, N> out;
    out.fill(std::nan(""));
    int fds[2];
    if (pipe(fds) != 0) {
        return out;
    }
    std::vector<std::string> args{"bench_farming", std::string(kMeasureFlag),
                                  std::to_string(fds[1])};
    args.insert(args.end(), what.begin(), what.end());
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (child > 0) {
        std::array<double, N> found;
        if (read(fds[0], found.data(), sizeof found) == sizeof found) {
            out = found;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            out.fill(std::nan(""));
        }
    }
    close(fds[0]);
    return out;
}

// Heap a scene holds once it has loaded with a field of `tiles` tiles and shown its status.
std::array<double, 1> MeasureSceneHeap(int tiles, bool drawn) {
    LevelFarm farm(tiles, drawn);
    farm.engine.RunFrames(2, kFrame);
    const size_t before = HeapInUse();
    farm.engine.scenes().LoadScene("Farm");
    farm.engine.RunFrames(3, kFrame);
    return {static_cast<double>(HeapInUse()) - static_cast<double>(before)};
}

double SceneHeap(int tiles, bool drawn = false) {
    return MeasuredAfresh<1>({"scene", std::to_string(tiles), drawn ? "drawn" : "headless"})[0];
}

// Heap held per tile once a scene with a field of N tiles has loaded and shown its status:
// the tile, its components, its look and what the physics and render worlds keep on it.
// bytes_per_tile is the whole scene divided by N, so at small N it carries the scene's and
// the field's own share (camera, stage templates, pools); bytes_per_added_tile leaves that
// out by measuring the same scene with a one-tile field. bytes_per_tile_drawn is the
// scene's figure when a backend draws its frames and keeps the field's batches uploaded.
void BM_TileMemory(benchmark::State& state) {
    const auto tiles = static_cast<int>(state.range(0));
    double bytes = 0;
    double oneTile = 0;
    double drawn = 0;
    for (auto _ : state) {
        oneTile = SceneHeap(1);
        bytes = SceneHeap(tiles);
        drawn = SceneHeap(tiles, true);
    }
    if (std::isnan(oneTile + bytes + drawn)) {
        state.SkipWithError("a scene could not be measured in a child process");
        return;
    }
    state.counters["bytes_per_tile_drawn"] = drawn / static_cast<double>(tiles);
    state.counters["bytes_per_tile"] = bytes / static_cast<double>(tiles);
    state.counters["bytes_per_added_tile"] = (bytes - oneTile) / static_cast<double>(tiles - 1);
    state.counters["scene_with_one_tile_bytes"] = oneTile;
}
BENCHMARK(BM_TileMemory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

std::array<double, 5> MeasureTileParts(int tiles) {
    const auto n = static_cast<double>(tiles);
    double object = 0, crop = 0, collider = 0, renderer = 0, visual = 0;
    LevelFarm farm(tiles);
    farm.engine.scenes().Register("Parts", [](Scene&) {});
    farm.engine.scenes().LoadSceneNow("Parts");
    farm.engine.RunFrames(2, kFrame);
    Scene& s = farm.engine.scenes().active();
    SceneObject& root = s.CreateObject("Field");
    std::vector<SceneObject*> made;
    made.reserve(static_cast<size_t>(tiles));
    auto measure = [&](double& out, auto&& add) {
        const size_t before = HeapInUse();
        for (SceneObject* t : made) {
            add(*t);
        }
        farm.engine.RunFrames(2, kFrame);
        out = (static_cast<double>(HeapInUse()) - static_cast<double>(before)) / n;
    };
    {
        const size_t before = HeapInUse();
        for (int i = 0; i < tiles; ++i) {
            made.push_back(
                &s.CreateObject("Tile_" + std::to_string(i % 100) + "_" + std::to_string(i / 100),
                                &root.transform()));
            made.back()->transform().SetLocalPosition({kSpacing * static_cast<float>(i % 100), 0,
                                                       kSpacing * static_cast<float>(i / 100)});
        }
        farm.engine.RunFrames(2, kFrame);
        object = (static_cast<double>(HeapInUse()) - static_cast<double>(before)) / n;
    }
    measure(crop, [](SceneObject& t) { t.AddComponent<Crop_Entity>(); });
    measure(collider, [](SceneObject& t) {
        t.AddComponent<BoxCollider>(Vec3{}, Vec3{1.6f, 0.2f, 1.6f}, true);
    });
    auto ground = std::make_shared<Material>();
    measure(renderer, [&](SceneObject& t) {
        auto& r = t.AddComponent<MeshRenderer>();
        r.mesh = farm.box;
        r.SetSharedMaterial(ground);
    });
    const SceneObject& look = *farm.looks->seededLand._object.Get();
    measure(visual, [&](SceneObject& t) {
        Clone(look, t.transform().position(), t.transform().rotation(), &t.transform())
            .SetActive(true);
    });
    return {object, crop, collider, renderer, visual};
}

// What each part of a tile adds to the heap, per tile, in a loaded scene with physics and
// headless rendering: the object, its tile component, its trigger (after it joined the
// physics trees), its ground renderer and a one-renderer visual cloned below it. The sizes
// of the classes come along, to tell the object from what it allocates.
void BM_TileParts(benchmark::State& state) {
    const auto tiles = static_cast<int>(state.range(0));
    std::array<double, 5> parts{};
    for (auto _ : state) {
        parts = MeasuredAfresh<5>({"parts", std::to_string(tiles)});
    }
    if (std::isnan(parts[0])) {
        state.SkipWithError("the parts could not be measured in a child process");
        return;
    }
    state.counters["object"] = parts[0];
    state.counters["crop_entity"] = parts[1];
    state.counters["box_collider"] = parts[2];
    state.counters["mesh_renderer"] = parts[3];
    state.counters["cloned_visual"] = parts[4];
    state.counters["sizeof_object"] = sizeof(SceneObject);
    state.counters["sizeof_transform"] = sizeof(Transform);
    state.counters["sizeof_component"] = sizeof(Component);
    state.counters["sizeof_crop_entity"] = sizeof(Crop_Entity);
    state.counters["sizeof_box_collider"] = sizeof(BoxCollider);
    state.counters["sizeof_mesh_renderer"] = sizeof(MeshRenderer);
}
BENCHMARK(BM_TileParts)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace furrow

// The benchmarks, or one heap measurement for MeasuredAfresh.
int main(int argc, char** argv) {
    if (argc >= 4 && argv[1] == furrow::kMeasureFlag) {
        const int fd = std::atoi(argv[2]);
        const std::string_view what = argv[3];
        const int tiles = argc >= 5 ? std::atoi(argv[4]) : 0;
        if (tiles <= 0) {
            return 2;
        }
        std::vector<double> found;
        if (what == "scene") {
            const bool drawn = argc >= 6 && std::string_view(argv[5]) == "drawn";
            const auto heap = furrow::MeasureSceneHeap(tiles, drawn);
            found.assign(heap.begin(), heap.end());
        } else if (what == "parts") {
            const auto parts = furrow::MeasureTileParts(tiles);
            found.assign(parts.begin(), parts.end());
        } else {
            return 2;
        }
        const auto bytes = static_cast<ssize_t>(found.size() * sizeof(double));
        return write(fd, found.data(), static_cast<size_t>(bytes)) == bytes ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
