#pragma once
// The autoplay's driver for the legacy checkpoint race: on the title menu it presses PLAY;
// in the race it drives the chosen vehicle along the track's road, gate after gate, with the
// same driving axes a player holds, until the finish panel or the fail panel shows.

#include <optional>
#include <string>

#include "app/Steering.h"
#include "engine/core/Math.h"

namespace furrow {

class InputFeed;

class RaceDriver {
public:
    struct Result {
        int level = 0;
        bool finished = false;
        float seconds = 0;  // game time from the start to the last gate, or to the fail
    };

    // Whether the open scene is one of the race's; only then does Step do anything.
    static bool InRaceScenes();

    // One frame: taps, or drives. Returns the race's result once it has one.
    std::optional<Result> Step(InputFeed& feed, int frame);

private:
    PathFollower _follower;
    const void* _gate = nullptr;  // the gate the current path leads to
    int _tapFrame = -1;
    int _wait = 0;
    Vec2 _tapAt{};
};

}  // namespace furrow
