#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace furrow {
namespace {

// A NaN or infinite frame time or time scale would stay in the clock and the fixed-step
// accumulator for good (game time NaN, physics stopped), so such values are refused where they
// enter and the last good one is used; each kind is reported once per engine.
struct ClockGuard {
    float lastDelta = 0;
    float lastTimeScale = 1;
    bool deltaReported = false;
    bool timeScaleReported = false;
};

ClockGuard clockGuard;

float FiniteDelta(float realDelta) {
    if (std::isfinite(realDelta)) {
        clockGuard.lastDelta = std::max(realDelta, 0.0f);
        return clockGuard.lastDelta;
    }
    if (!clockGuard.deltaReported) {
        clockGuard.deltaReported = true;
        Log::Error("[core] a frame time of " + std::to_string(realDelta) +
                   " was refused; using the last good one (" +
                   std::to_string(clockGuard.lastDelta) + " s). Further ones are not logged");
    }
    return clockGuard.lastDelta;
}

float FiniteTimeScale(float timeScale) {
    if (std::isfinite(timeScale)) {
        clockGuard.lastTimeScale = std::max(timeScale, 0.0f);
        return clockGuard.lastTimeScale;
    }
    if (!clockGuard.timeScaleReported) {
        clockGuard.timeScaleReported = true;
        Log::Error("[core] a time scale of " + std::to_string(timeScale) +
                   " was refused; keeping " + std::to_string(clockGuard.lastTimeScale) +
                   ". Further ones are not logged");
    }
    return clockGuard.lastTimeScale;
}

}  // namespace

Engine::Engine() {
    if (_current) {
        Log::Error("[core] a second engine was created while one exists");
        std::abort();
    }
    _current = this;
    Time::Reset();
    clockGuard = ClockGuard{};
}

Engine::~Engine() {
    // Scenes go first, while their hooks can still reach the engine and its systems.
    _timedDestroys.clear();
    _scenes.UnloadAll();
    _current = nullptr;
}

Engine& Engine::Current() {
    if (!_current) {
        Log::Error("[core] no engine exists");
        std::abort();
    }
    return *_current;
}

void Engine::ForEachScene(void (Scene::*step)()) {
    // Objects kept across loads first: they are the longest-lived services.
    (_scenes.persistent().*step)();
    (_scenes.active().*step)();
}

void Engine::Step(float givenDelta) {
    const float realDelta = FiniteDelta(givenDelta);
    // A long frame runs as several short steps of the game: a vehicle moves a long frame's
    // distance in one go otherwise, and its working zone jumps over the tiles in between. The
    // frame is drawn once, after the last step.
    const float gameSpan = std::min(realDelta, Time::maximumDeltaTime);
    int steps = 1;
    if (Time::maximumStepTime > 0 && gameSpan > Time::maximumStepTime) {
        steps = static_cast<int>(std::ceil(gameSpan / Time::maximumStepTime - 1e-4f));
    }
    const float realStep = realDelta / static_cast<float>(steps);
    const float gameStep = gameSpan / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        if (beforeStep && !beforeStep(gameStep)) {
            return;
        }
        RunStep(realStep, gameStep, i + 1 == steps);
    }
    ++Time::frameCount;
    if (afterFrame) {
        afterFrame(givenDelta);
    }
}

void Engine::RunStep(float realDelta, float gameDelta, bool draw) {
    Time::timeScale = FiniteTimeScale(Time::timeScale);
    Time::unscaledDeltaTime = realDelta;
    Time::unscaledTime += realDelta;
    Time::deltaTime = gameDelta * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::timeSinceLevelLoad += Time::deltaTime;
    _scheduler.BeginFrame();

    for (auto& s : _systems) {
        s->OnFrameBegin();
    }

    ForEachScene(&Scene::RunStarts);
    // Fixed steps: the same number per second of game time, so per real second they
    // follow timeScale / fixedDeltaTime; none at time scale 0.
    if (Time::fixedDeltaTime > 0) {
        _fixedAccumulator += Time::deltaTime;
        const float step = Time::fixedDeltaTime;
        while (_fixedAccumulator >= step - 1e-6f) {
            _fixedAccumulator -= step;
            for (auto& s : _systems) {
                s->OnFixedStep(step);
            }
            ++Time::fixedStepCount;
        }
        _fixedAccumulator = std::max(_fixedAccumulator, 0.0f);
    }

    ForEachScene(&Scene::RunStarts);
    ForEachScene(&Scene::RunUpdates);
    _scheduler.RunFrameResumes();
    _scheduler.RunInvokes();
    ForEachScene(&Scene::RunAfterUpdates);

    for (auto& s : _systems) {
        s->OnLateFrame();
    }
    if (draw) {
        for (auto& s : _systems) {
            s->OnRender();
        }
    }
    _scheduler.RunEndOfFrame();

    ProcessDestruction();
    ForEachScene(&Scene::CompactLive);
    _scenes.ProcessLoads();
    for (auto& s : _systems) {
        s->OnFrameEnd();
    }
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        Step(dt);
    }
}

void Engine::RunRealSeconds(float seconds, float dt) {
    // Count frames rather than summing floats, so the number of frames is exact.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    RunFrames(frames, dt);
}

void Engine::DestroyLater(SceneObject& obj, float delay) {
    _timedDestroys.push_back({Ref<SceneObject>(&obj), {}, delay});
}

void Engine::DestroyLater(Component& c, float delay) {
    _timedDestroys.push_back({{}, Ref<Component>(&c), delay});
}

void Engine::ProcessDestruction() {
    for (auto& t : _timedDestroys) {
        t.remaining -= Time::deltaTime;
        if (t.remaining > 1e-5f) {
            continue;
        }
        if (SceneObject* o = t.object.Get()) {
            o->scene().QueueDestroy(*o);
        } else if (Component* c = t.component.Get()) {
            c->object().scene().QueueDestroy(*c);
        }
        t.remaining = -1;
        t.object = nullptr;
        t.component = nullptr;
    }
    std::erase_if(_timedDestroys, [](const TimedDestroy& t) {
        return !t.object.IsAlive() && !t.component.IsAlive();
    });
    // Hooks of one scene may destroy objects of the other.
    for (bool more = true; more;) {
        bool kept = _scenes.persistent().ProcessDestroyQueue();
        bool active = _scenes.active().ProcessDestroyQueue();
        more = kept || active;
    }
}

}  // namespace furrow
