#pragma once
// FramePacer: holds a frame loop to a rate. Without vsync (a software renderer, some drivers)
// a loop otherwise renders as fast as the machine allows and burns every core it gets. Call
// Wait() once per frame: it sleeps until the next frame is due. A frame that ran late is not
// made up for with a burst of short ones: the schedule restarts from it.
//
//   FramePacer pacer(60);
//   while (running) { step(); pacer.Wait(); }

#include <chrono>
#include <functional>
#include <optional>

namespace furrow {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Frames per second; 0 or less runs uncapped.
    explicit FramePacer(double rate = 60);

    void SetRate(double rate);
    double rate() const { return _rate; }
    // Forgets the schedule (after a pause, or a long load), so the next frame is not late.
    void Reset() { _next.reset(); }

    void Wait();

    // The clock and the sleep, replaceable in tests.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<void(Clock::time_point)> sleepUntil;

private:
    double _rate = 60;
    std::optional<Clock::time_point> _next;
};

}  // namespace furrow
