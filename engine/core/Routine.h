#pragma once
// Timed routines: C++20 coroutines that run on their component between frames.
//
//   Routine Blink() {
//       for (int i = 0; i < 3; ++i) {
//           light->SetActive(!light->activeSelf());
//           co_await WaitSeconds{0.5f};       // game time: stands still at time scale 0
//       }
//       co_await NextFrame{};
//       co_await Fade(1.0f);                   // another Routine, run to its end first
//   }
//   StartRoutine(Blink());                     // first step runs at once
//
// A routine stops when its component is disabled or destroyed, or by StopRoutine.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/core/LifeToken.h"

namespace furrow {

class Component;

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        coro::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it inside the awaiting one until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {_handle}; }
    Awaiter operator co_await() && noexcept { return {_handle}; }

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

// Resumes once this many seconds of game time have passed (never at time scale 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once this many real seconds have passed, whatever the time scale.
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the frame updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after updates) in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Names a started routine so it can be stopped; empty when nothing was started.
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

struct RoutineState {
    unsigned long long id = 0;
    Component* owner = nullptr;
    LifePtr ownerLife;  // the owner may be gone by the time this is swept
    std::string name;   // set when started by name, for StopRoutine(name)
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine to resume
    // The leaf changed without a wait (a routine awaited another, or one it awaited ended):
    // the scheduler resumes the new leaf at once. Handing over here rather than by returning
    // the next handle from await_suspend needs no tail calls, which not every target has.
    bool handOver = false;
    WaitKind wait = WaitKind::None;
    float remaining = 0;
    int frameSuspended = 0;
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
};

}  // namespace detail

}  // namespace furrow
