#pragma once
// The sounds that carry meaning, each named once here with the caption a player who cannot
// hear it reads instead. Whatever plays one of them plays it as a SoundCue (through
// AudioManager::PlayCue, or by calling SoundCues::Heard beside a loop it starts), so the
// HUD's caption line learns of it from the same call; a cue added to the enum without a row
// below does not compile.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

namespace furrow {

enum class SoundCue : int {
    EngineStarted,   // the driven vehicle's engine takes the controls
    MachineWorking,  // a hitched machine starts its work
    TaskComplete,    // the level's last objective met
    ObjectiveDone,   // one objective met, the guide moving on
    TimeRunningOut,  // the level clock is nearly out
    Coins,           // coins paid for a step
};
inline constexpr size_t kSoundCueCount = static_cast<size_t>(SoundCue::Coins) + 1;

struct SoundCueInfo {
    SoundCue cue;
    // The sound AudioManager plays by name; empty for a loop its own component plays.
    std::string_view sound;
    std::string_view caption;
};

inline constexpr std::array<SoundCueInfo, kSoundCueCount> kSoundCues{{
    {SoundCue::EngineStarted, "", "Engine started"},
    {SoundCue::MachineWorking, "", "Machine working"},
    {SoundCue::TaskComplete, "TaskComplete", "Task complete"},
    {SoundCue::ObjectiveDone, "ObjectiveDone", "Objective done"},
    {SoundCue::TimeRunningOut, "TimeRunningOut", "Time running out"},
    {SoundCue::Coins, "Coins", "Coins earned"},
}};

constexpr bool EveryCueHasItsRow() {
    for (size_t i = 0; i < kSoundCues.size(); ++i) {
        if (static_cast<size_t>(kSoundCues[i].cue) != i || kSoundCues[i].caption.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(EveryCueHasItsRow(), "every SoundCue needs its row, in order, with a caption");

constexpr const SoundCueInfo& CueInfo(SoundCue cue) {
    return kSoundCues[static_cast<size_t>(cue)];
}

// What was heard, in order, for whoever shows it. Kept short: a reader that falls behind
// by more than a screenful has nothing left to show of the rest anyway.
class SoundCues {
public:
    struct Entry {
        uint64_t serial;
        SoundCue cue;
    };

    static void Heard(SoundCue cue);
    // Cues heard after `serial` (0 for all kept), oldest first; `serial` becomes the newest.
    template <class F>
    static void Since(uint64_t& serial, F&& each) {
        for (const Entry& h : _heard) {
            if (h.serial > serial) {
                each(h.cue);
                serial = h.serial;
            }
        }
    }
    static uint64_t latest() { return _serial; }
    // A fresh start (tests, a new run).
    static void Clear() { _heard.clear(); }

private:
    static constexpr size_t kKept = 16;
    static inline std::deque<Entry> _heard;
    static inline uint64_t _serial = 0;
};

inline void SoundCues::Heard(SoundCue cue) {
    _heard.push_back({++_serial, cue});
    if (_heard.size() > kKept) {
        _heard.pop_front();
    }
}

}  // namespace furrow
