#pragma once
// Short messages for the player about the game itself rather than the farm: progress that
// will not be saved, a save that had to be set aside. Any part of the engine posts one; the
// scene's notice banner (NoticeBanner) takes them in order and shows each for a few seconds.
// Unlike the developer log these are meant to be read by the player, so keep them short
// and plain.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class PlayerNotices {
public:
    PlayerNotices() = delete;

    // The same text posted again while it still waits is not queued twice.
    static void Post(std::string_view text);
    // Removes and returns every waiting notice, oldest first.
    static std::vector<std::string> TakeAll();
    static bool Empty();
    static void Clear();

private:
    static std::mutex& Mutex();
    static std::vector<std::string>& Queue();
};

}  // namespace furrow
