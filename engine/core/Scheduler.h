#pragma once
// Runs the routines and delayed calls of every component, between the frame updates.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace furrow {

class Component;

class Scheduler {
public:
    Scheduler() { frame = 0; }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    RoutineHandle Start(Component& owner, Routine routine, std::string name);
    void Stop(RoutineHandle handle);
    void Stop(Component& owner, std::string_view name);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t routineCount() const;

    // interval < 0: once.
    void Invoke(Component& owner, std::string_view name, float delay, float interval);
    // An empty name cancels every delayed call of the owner.
    void CancelInvoke(Component& owner, std::string_view name);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    // The engine counts frames here as each begins. A wait that starts in (or before)
    // frame N is first checked in frame N + 1.
    static inline int frame = 0;
    void BeginFrame() { ++frame; }

    // Resumes what waits on the next frame, game or real seconds, or a condition.
    void RunFrameResumes();
    // Runs the delayed calls that are due.
    void RunInvokes();
    void RunEndOfFrame();

private:
    struct Delayed {
        Ref<Component> owner;
        std::string name;
        float remaining;
        float interval;
        int frameQueued;
        bool cancelled = false;
    };
    void Resume(detail::RoutineState& s);
    void Release(detail::RoutineState& s);  // destroys the frames, settles the owner's count
    void Sweep();

    std::vector<std::unique_ptr<detail::RoutineState>> _routines;
    std::vector<Delayed> _delayed;
    unsigned long long _nextId = 1;
    int _running = 0;  // depth of routine steps and resume passes in progress
};

}  // namespace furrow
