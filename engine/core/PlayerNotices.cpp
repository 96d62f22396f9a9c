/*
 * Keeps the waiting notices in one list for the whole process, in the order they were posted. The
 * public methods take the same mutex before they touch it, so posting and taking can happen on
 * different threads.
 */
#include "engine/core/PlayerNotices.h"

#include <algorithm>
#include <utility>

namespace furrow {

std::mutex& PlayerNotices::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& PlayerNotices::Queue() {
    static std::vector<std::string> queue;
    return queue;
}

void PlayerNotices::Post(std::string_view text) {
    std::lock_guard lock(Mutex());
    auto& q = Queue();
    if (std::find(q.begin(), q.end(), text) == q.end()) {
        q.emplace_back(text);
    }
}

std::vector<std::string> PlayerNotices::TakeAll() {
    std::lock_guard lock(Mutex());
    // Swaps in an empty list under the lock, so a notice is handed out once.
    return std::exchange(Queue(), {});
}

bool PlayerNotices::Empty() {
    std::lock_guard lock(Mutex());
    return Queue().empty();
}

void PlayerNotices::Clear() {
    std::lock_guard lock(Mutex());
    Queue().clear();
}

}  // namespace furrow
