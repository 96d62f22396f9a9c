/*
 * Paces a loop by keeping an absolute due time in _next and moving it on one period per Wait, so
 * small oversleeps do not add up.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace furrow {

FramePacer::FramePacer(double rate) : _rate(rate) {
    sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

void FramePacer::SetRate(double rate) {
    _rate = rate;
    _next.reset();
}

void FramePacer::Wait() {
    if (_rate <= 0) {
        return;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _rate));
    const Clock::time_point t = now();
    // At 50 per second, a frame due at 100 ms makes the next due at 120 ms.
    _next = (_next ? *_next : t) + period;
    if (*_next <= t) {
        // Late: the schedule starts again from this frame.
        _next = t;
        return;
    }
    sleepUntil(*_next);
}

}  // namespace furrow
