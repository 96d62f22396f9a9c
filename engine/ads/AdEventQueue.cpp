/*
 * Passes closures between threads: Drain swaps the list out under the lock and runs it unlocked,
 * so an event may itself call Post without deadlocking.
 */
#include "engine/ads/AdEventQueue.h"

namespace furrow {

void AdEventQueue::Post(std::function<void()> event) {
    std::lock_guard lock(_mutex);
    _events.push_back(std::move(event));
}

size_t AdEventQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_events);
    }
    for (auto& e : batch) {
        e();
    }
    return batch.size();
}

size_t AdEventQueue::pending() const {
    std::lock_guard lock(_mutex);
    return _events.size();
}

}  // namespace furrow
