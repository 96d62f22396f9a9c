// Costs of the frame loop, routines and calls by name.

#include <benchmark/benchmark.h>

#include "engine/core/Objects.h"

namespace furrow {
namespace {

class Idle : public Component {
public:
    // The empty override leaves the loop's cost per component to measure, with no work of its own.
    void OnUpdate() override {}
};

// One frame with N idle components, each on its own object.
void BM_FrameStep(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine;
    Scene& scene = engine.scenes().active();
    for (int i = 0; i < n; ++i) {
        scene.CreateObject("Tile").AddComponent<Idle>();
    }
    engine.Step(1 / 60.f);  // starts
    for (auto _ : state) {
        engine.Step(1 / 60.f);
    }
    // The rate is n times the iterations over the elapsed time, and kInvert turns it into seconds
    // per component per frame: 1000 components in a 1 ms frame give 1 microsecond.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

class Looper : public Component {
public:
    // Never returns, so each resume ends in a new wait and all the routines are still there for
    // the next pass.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
        }
    }
};

// One routine resumed from a NextFrame wait (1000 routines per pass).
void BM_RoutineResume(benchmark::State& state) {
    constexpr int kRoutines = 1000;
    Engine engine;
    Scheduler& scheduler = engine.scheduler();
    for (int i = 0; i < kRoutines; ++i) {
        auto& l = engine.scenes().active().CreateObject("L").AddComponent<Looper>();
        l.StartRoutine(l.Loop());
    }
    // Drives the scheduler directly instead of through Engine::Step, which keeps the rest of the
    // frame out of the figure.
    for (auto _ : state) {
        scheduler.BeginFrame();
        scheduler.RunFrameResumes();
    }
    state.SetItemsProcessed(state.iterations() * kRoutines);
    state.counters["per_resume"] = benchmark::Counter(
        kRoutines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume);

// Declares no calls, so the two added ahead of the receiver have nothing to answer Ping with.
class Other : public Component {};
class Receiver1 : public Component {
public:
    int total = 0;
    void Ping(int v) { total += v; }
    FURROW_CALLS(Receiver1, FURROW_CALL(Ping))
};

// SendCall to an object whose third component answers.
void BM_CallByName(benchmark::State& state) {
    Engine engine;
    SceneObject& o = engine.scenes().active().CreateObject("Target");
    o.AddComponent<Other>();
    o.AddComponent<Other>();
    auto& r = o.AddComponent<Receiver1>();
    for (auto _ : state) {
        SendCall(o, "Ping", 1);
    }
    // Makes the sum count as used, so the compiler cannot drop the additions in Ping as dead work.
    benchmark::DoNotOptimize(r.total);
}
BENCHMARK(BM_CallByName);

}  // namespace
}  // namespace furrow
