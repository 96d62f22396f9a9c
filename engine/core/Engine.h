#pragma once
// Engine: owns the scenes, the scheduler and the services (systems), and runs one frame
// at a time. One engine exists at a time; game code reaches it through the free
// functions of Objects.h.
//
// A frame: time advances (capped, scaled) → systems see the frame begin (input edges) →
// pending starts → fixed physics steps → starts → OnUpdate → routines and delayed calls →
// OnAfterUpdate → systems' late step and rendering → end-of-frame routines → timed and
// deferred destruction → scene loads. A frame longer than Time::maximumStepTime repeats all
// of it in shorter steps and renders in the last one only.

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace furrow {

// A service stepped by the frame loop (physics, input, audio, rendering, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnLateFrame() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull() { return _current; }

    SceneManager& scenes() { return _scenes; }
    Scheduler& scheduler() { return _scheduler; }

    // Systems are stepped in the order they were added and destroyed after the scenes.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        _systems.push_back(std::move(system));
        _found.clear();
        return ref;
    }
    // The UI asks for the render and event systems many times a frame: each answer is
    // remembered by type, so only the first question pays for the dynamic_cast.
    template <class T>
    T* GetSystem() const {
        const void* key = TypeKey<T>();
        for (const FoundSystem& f : _found) {
            if (f.type == key) {
                return static_cast<T*>(f.system);
            }
        }
        T* found = nullptr;
        for (const auto& s : _systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        }
        _found.push_back({key, found});
        return found;
    }

    // One frame that took `realDeltaSeconds` of real time: one step of the game, or several
    // when the frame is longer than Time::maximumStepTime, drawn once.
    void Step(float realDeltaSeconds);
    void RunFrames(int frames, float realDeltaSeconds = 1.0f / 60.0f);
    // Frames of `realDeltaSeconds` until at least `realSeconds` have passed.
    void RunRealSeconds(float realSeconds, float realDeltaSeconds = 1.0f / 60.0f);

    void DestroyLater(SceneObject& obj, float delaySeconds);
    void DestroyLater(Component& c, float delaySeconds);

    // Runs at the start of every step, before the systems see it begin, with the step's length
    // (the frame's seconds, capped at Time::maximumDeltaTime, shared among its steps; before the
    // time scale): a scripted driver feeds its input here, so it acts on each step of a long
    // frame as it does on a short one. Returning false ends the frame before that step.
    std::function<bool(float stepSeconds)> beforeStep;
    // Runs once a frame has run all its steps, with the frame time it was given (a recorder
    // keeps it).
    std::function<void(float realDeltaSeconds)> afterFrame;

    // Game seconds waiting for the next physics step: part of the clock a replay that starts
    // mid-run puts back.
    float fixedAccumulator() const { return _fixedAccumulator; }
    void SetFixedAccumulator(float seconds) { _fixedAccumulator = seconds; }

private:
    void RunStep(float realDelta, float gameDelta, bool draw);
    void ForEachScene(void (Scene::*step)());
    void ProcessDestruction();

    struct TimedDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        float remaining;
    };

    // One address per type, without comparing type names.
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    struct FoundSystem {
        const void* type;
        void* system;  // the T* found, or nullptr when the engine has none
    };

    static inline Engine* _current = nullptr;
    Scheduler _scheduler;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    mutable std::vector<FoundSystem> _found;
    SceneManager _scenes;  // declared last: destroyed first, while systems still exist
    std::vector<TimedDestroy> _timedDestroys;
    float _fixedAccumulator = 0;
};

}  // namespace furrow
