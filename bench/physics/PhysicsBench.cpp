// Cost of a physics step over a field of static trigger tiles, and what a tile costs in memory.
// The step is called on the world directly: the frame loop's own per-component cost is the
// core's to measure.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <memory>

#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;

class EnterCounter : public Component {
public:
    int64_t enters = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++enters; }
};

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// `tiles` 2 x 2 trigger tiles edge to edge in a square grid, and a 3-wide trigger that sweeps
// along the middle row at 5 m/s, wrapping round at the far edge.
class Field {
public:
    explicit Field(int tiles) : side(static_cast<int>(std::ceil(std::sqrt(tiles)))) {
        Scene& scene = engine.scenes().active();
        for (int k = 0; k < tiles; ++k) {
            SceneObject& tile = scene.CreateObject("Tile");
            tile.transform().SetPosition(
                {2.0f * static_cast<float>(k % side), 0, 2.0f * static_cast<float>(k / side)});
            tile.AddComponent<BoxCollider>(Vec3{}, Vec3{2, 1, 2}, true);
        }
        SceneObject& s = scene.CreateObject("Sweeper");
        s.transform().SetPosition({_x, 0, row()});
        s.AddComponent<BoxCollider>(Vec3{}, Vec3{3, 1, 3}, true);
        counter = &s.AddComponent<EnterCounter>();
        sweeper = &s.transform();
        const size_t before = HeapInUse();
        world.OnFixedStep(kStep);  // the tiles join
        joinBytes = static_cast<double>(HeapInUse()) - static_cast<double>(before);
    }

    void Move() {
        _x += 0.1f;
        if (_x > 2.0f * static_cast<float>(side)) {
            _x = -2;
        }
        sweeper->SetPosition({_x, 0, row()});
    }

    float row() const { return 2.0f * static_cast<float>(side / 2); }

    Engine engine;
    PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    int side;
    Transform* sweeper = nullptr;
    EnterCounter* counter = nullptr;
    double joinBytes = 0;

private:
    float _x = -2;
};

void BM_TriggerSweep(benchmark::State& state) {
    const auto tiles = static_cast<int>(state.range(0));
    Field field(tiles);
    for (auto _ : state) {
        field.Move();
        field.world.OnFixedStep(kStep);
    }
    const auto n = static_cast<double>(tiles);
    state.counters["enters_per_step"] =
        static_cast<double>(field.counter->enters) / static_cast<double>(state.iterations());
    state.counters["pairs"] = field.world.pairCount();
    state.counters["tree_bytes_per_tile"] = field.joinBytes / n;
    state.counters["collider_bytes"] = static_cast<double>(sizeof(BoxCollider) - sizeof(Component));
}
BENCHMARK(BM_TriggerSweep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A step in which nothing moved.
void BM_IdleStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        field.world.OnFixedStep(kStep);
    }
}
BENCHMARK(BM_IdleStep)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

// A ray straight down onto the field, at a new place each time.
void BM_RaycastDown(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    const float extent = 2.0f * static_cast<float>(field.side);
    float u = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        u = std::fmod(u + 7.31f, extent);
        RaycastHit hit;
        hits += field.world.Raycast({u, 10, std::fmod(u * 3.7f, extent)}, {0, -1, 0}, 100,
                                    PhysicsWorld::kAllLayers, hit);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastDown)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace furrow
