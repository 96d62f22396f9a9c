#pragma once
// AdEventQueue: advert services report from their own threads; their reports wait here
// until the main loop delivers them, so handlers (which write saved state, change
// scenes) only ever run on the main thread.

#include <functional>
#include <mutex>
#include <vector>

namespace furrow {

class AdEventQueue {
public:
    // Any thread.
    void Post(std::function<void()> event);
    // Main loop only. Runs what was posted before the call, in order; events posted while
    // draining wait for the next call. Returns how many ran.
    size_t Drain();
    size_t pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _events;
};

}  // namespace furrow
