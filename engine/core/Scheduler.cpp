/*
 * Steps coroutines and named delayed calls as the engine's frames pass. Start runs a routine's
 * first step at once; each await then records in the shared RoutineState which handle to resume,
 * what it waits for and in which frame it suspended, and the Run passes test that record and call
 * Resume. A routine and those it awaits share one state, whose leaf is the handle to resume next.
 * Stopping only sets a flag, and Sweep frees flagged states once _running is back at zero.
 * BeginFrame has to come before the passes, since a wait or delayed call from the current frame is
 * passed over by RunFrameResumes and RunInvokes.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Calls.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace furrow {

// Waits that fall due within this much of their time resume (float sums of frame times).
constexpr float kTimeEpsilon = 1e-5f;

// ---- awaitables -------------------------------------------------------------------------

namespace {
// The promise must already have its state: Start sets it for a root, Routine::Awaiter for a child.
detail::RoutineState& StateOf(Routine::Handle h) {
    return *h.promise().state;
}
void Suspend(Routine::Handle h, WaitKind kind, float seconds = 0) {
    detail::RoutineState& s = StateOf(h);
    s.leaf = h;
    s.wait = kind;
    s.remaining = seconds;
    // Keeps RunFrameResumes off this wait until the count moves on: suspended in frame 5, it is
    // first tested in frame 6.
    s.frameSuspended = Scheduler::frame;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::GameSeconds, seconds);
}
void WaitSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::RealSeconds, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::NextFrame);
}
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::EndOfFrame);
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    Suspend(h, WaitKind::Until);
    // The state holds the condition from here on, so RunFrameResumes can poll it; Resume drops it
    // before the next step.
    StateOf(h).condition = std::move(condition);
}

// Does not run the child itself. It makes the child the leaf and sets handOver, and the loop in
// Resume runs it once the parent has suspended, so deep nesting does not deepen the native stack.
void Routine::Awaiter::await_suspend(Handle parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    child.promise().state->leaf = child;
    child.promise().state->handOver = true;
}

void Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (!p.state) {
        return;
    }
    // An awaited routine passes control back to its parent within the same Resume loop, so the
    // parent goes on in this frame. Only a routine without a continuation marks the state as done.
    if (p.continuation) {
        p.state->leaf = Handle::from_address(p.continuation.address());
        p.state->handOver = true;
        return;
    }
    p.state->done = true;
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is the way to get at the exception in flight and read its text; both handlers
        // end it here, so it does not leave through resume().
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[core] a routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("[core] a routine stopped on an exception");
    }
    if (state) {
        state->stopped = true;
    }
}

// ---- scheduler --------------------------------------------------------------------------

Scheduler::~Scheduler() {
    for (auto& s : _routines) {
        if (s->root) {
            s->root.destroy();
        }
    }
}

// Returns an empty handle when the routine is invalid or the owner is inactive. Otherwise the
// handle may name a routine that has already ended in its first step, for which IsRunning is
// false.
RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
    if (!routine.valid()) {
        return {};
    }
    if (!owner.object().activeInHierarchy()) {
        Log::Error("[core] routine not started: \"" + owner.object().name() + "\" is inactive");
        return {};
    }
    auto state = std::make_unique<detail::RoutineState>();
    detail::RoutineState& s = *state;
    s.id = _nextId++;
    s.owner = &owner;
    // The owner pointer is raw; Release asks this token whether the owner is still alive before it
    // touches the count.
    s.ownerLife = owner.lifeToken();
    ++owner._routineCount;
    s.name = std::move(name);
    s.root = routine.Release();
    // Must be set before Resume, because the first await reaches the state through the promise.
    s.root.promise().state = &s;
    s.leaf = s.root;
    _routines.push_back(std::move(state));
    RoutineHandle handle{s.id};
    // The first step runs at once; `s` stays valid (it is heap-held) even if the
    // routine starts others.
    Resume(s);
    // A routine that ended in its first step goes at once when nothing else runs, so
    // starting many of them stays linear.
    if (_running == 0 && (s.done || s.stopped) && _routines.back().get() == &s) {
        // Popping is right only while this state is still the last one; if the first step left
        // others behind it, a later Sweep collects it.
        Release(*_routines.back());
        _routines.pop_back();
    }
    return handle;
}

// Runs one step, which may take several resumes: a parent that awaits a child ending without a
// wait gives parent, child, parent. The old wait is cleared first, so what the state holds
// afterwards was set by this step.
void Scheduler::Resume(detail::RoutineState& s) {
    s.wait = WaitKind::None;
    s.condition = nullptr;
    ++_running;
    do {
        s.handOver = false;
        s.leaf.resume();
    } while (s.handOver);
    --_running;
}

void Scheduler::Stop(RoutineHandle handle) {
    // Stopped routines are skipped from now on; their frames go at the next sweep.
    for (auto& s : _routines) {
        if (s->id == handle.id) {
            s->stopped = true;
        }
    }
}

void Scheduler::Stop(Component& owner, std::string_view name) {
    // The count includes ended routines that are not yet released, so zero proves that the list
    // holds none of this owner's.
    if (owner._routineCount == 0) {
        return;
    }
    for (auto& s : _routines) {
        // Stops each routine of the owner with this name. An empty name is no wildcard here,
        // unlike in CancelInvoke.
        if (s->owner == &owner && s->name == name) {
            s->stopped = true;
        }
    }
}

void Scheduler::StopAll(Component& owner) {
    if (owner._routineCount == 0) {
        return;  // the usual case: disabling a component that never ran a routine
    }
    for (auto& s : _routines) {
        if (s->owner == &owner) {
            s->stopped = true;
        }
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(_routines.begin(), _routines.end(), [&](const auto& s) {
        // An ended routine can stay listed until the next sweep, so finding its id is not enough.
        return s->id == handle.id && !s->done && !s->stopped;
    });
}

size_t Scheduler::routineCount() const {
    return static_cast<size_t>(std::count_if(
        _routines.begin(), _routines.end(), [](const auto& s) { return !s->done && !s->stopped; }));
}

void Scheduler::Release(detail::RoutineState& s) {
    if (s.root) {
        s.root.destroy();
        s.root = {};
    }
    if (s.ownerLife && s.ownerLife->alive) {
        --s.owner->_routineCount;
    }
    // With the token gone, a second call would not lower the count again.
    s.ownerLife.reset();
}

void Scheduler::Sweep() {
    // Frames are destroyed only here, never while one of them is running.
    if (_running != 0) {
        // Erasing now would also shift the entries that a pass further up is indexing; the flagged
        // ones wait for a sweep at depth zero.
        return;
    }
    auto it = std::remove_if(_routines.begin(), _routines.end(), [this](auto& s) {
        if (s->done || s->stopped) {
            Release(*s);
            return true;
        }
        return false;
    });
    _routines.erase(it, _routines.end());
}

void Scheduler::RunFrameResumes() {
    // Holds off Sweep and the early removal in Start, so the list can only grow during the pass
    // and the indexes below n stay good.
    ++_running;
    const float dt = Time::deltaTime;
    const float udt = Time::unscaledDeltaTime;
    // Routines started or re-suspended during this pass wait for a later frame.
    const size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineState& s = *_routines[i];
        if (s.done || s.stopped || s.frameSuspended >= frame) {
            continue;
        }
        bool due = false;
        switch (s.wait) {
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::GameSeconds:
                s.remaining -= dt;
                // A wait of 0.05 s at 0.02 s a frame goes to 0.03, 0.01 and -0.01, so it ends on
                // the third check. The overshoot is not carried into the next wait.
                due = s.remaining <= kTimeEpsilon;
                break;
            case WaitKind::RealSeconds:
                s.remaining -= udt;
                due = s.remaining <= kTimeEpsilon;
                break;
            case WaitKind::Until:
                // An empty condition counts as met, so its routine goes on instead of waiting for
                // ever.
                due = !s.condition || s.condition();
                break;
            default:
                break;
        }
        // The condition is game code and may have stopped this very routine, hence the second look
        // at the flag.
        if (due && !s.stopped) {
            Resume(s);
        }
    }
    --_running;
    Sweep();
}

void Scheduler::RunEndOfFrame() {
    ++_running;
    const size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineState& s = *_routines[i];
        // frameSuspended is not tested, so a wait begun earlier in this frame ends in it. A
        // routine that waits for the end of frame again is not met twice, as the index has moved
        // on.
        if (!s.done && !s.stopped && s.wait == WaitKind::EndOfFrame) {
            Resume(s);
        }
    }
    --_running;
    Sweep();
}

// Only queues: the name is looked up when the call falls due, so a wrong one shows up then.
void Scheduler::Invoke(Component& owner, std::string_view name, float delay, float interval) {
    _delayed.push_back({Ref<Component>(&owner), std::string(name), delay, interval, frame});
}

void Scheduler::CancelInvoke(Component& owner, std::string_view name) {
    for (auto& d : _delayed) {
        if (d.owner == &owner && (name.empty() || d.name == name)) {
            // Flagged rather than erased, because this may be called from inside RunInvokes, which
            // erases after its loop.
            d.cancelled = true;
        }
    }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(_delayed.begin(), _delayed.end(), [&](const Delayed& d) {
        // A one-time call is flagged before it runs, so it no longer counts when asked from within
        // itself; a repeating one does.
        return !d.cancelled && d.owner.Get() == &owner && (name.empty() || d.name == name);
    });
}

void Scheduler::RunInvokes() {
    const float dt = Time::deltaTime;
    const size_t n = _delayed.size();
    for (size_t i = 0; i < n; ++i) {
        // Calls may queue more delayed calls: index, never hold a reference across one.
        if (_delayed[i].cancelled || _delayed[i].frameQueued >= frame) {
            continue;
        }
        Component* owner = _delayed[i].owner.Get();
        if (!owner) {
            _delayed[i].cancelled = true;
            continue;
        }
        _delayed[i].remaining -= dt;
        if (_delayed[i].remaining > kTimeEpsilon) {
            continue;
        }
        // A copy, since the call below may grow the list and move the entry.
        std::string name = _delayed[i].name;
        if (_delayed[i].interval >= 0) {
            // Adding to the remainder keeps the rhythm: with an interval of 0.1 and 0.01 s
            // overshot, the next call is due in 0.09 s. An entry runs at most once per pass,
            // however short its interval.
            _delayed[i].remaining += std::max(_delayed[i].interval, 1e-4f);
        } else {
            _delayed[i].cancelled = true;
        }
        const CallEntry* entry = owner->Calls().Find(name);
        if (!entry) {
            Log::Error("[core] delayed call \"" + name + "\" is not an operation of \"" +
                       owner->object().name() + "\"");
            continue;
        }
        Routine r;
        // For an operation that is a routine, the call only yields it in r; Start then runs its
        // first step.
        if (!entry->invoke(*owner, CallArg{}, &r)) {
            Log::Error("[core] delayed call \"" + name + "\" needs an argument");
        } else if (entry->isRoutine) {
            Start(*owner, std::move(r), name);
        }
    }
    _delayed.erase(std::remove_if(_delayed.begin(), _delayed.end(),
                                  [](const Delayed& d) { return d.cancelled; }),
                   _delayed.end());
}

}  // namespace furrow
