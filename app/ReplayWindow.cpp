#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include "app/ReplayRun.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/replay/ReplayPlayer.h"

namespace furrow {

namespace {

// The replay's own keys, read as presses counted by the keyboard: the game's latched input is
// the recording's, and a tap too quick for a frame still counts.
class ReplayKeys {
public:
    enum Action { Leave, Pause, Faster, Slower, Picture, kActions };

    explicit ReplayKeys(const InputFeed& feed) : _feed(feed) {
        for (int a = 0; a < kActions; ++a) {
            Pressed(static_cast<Action>(a));
        }
    }
    // Whether the action's key went down since it was last asked.
    bool Pressed(Action a) {
        const int count = _feed.KeyPressCount(kKeys[a]);
        const bool edge = count != _seen[a];
        _seen[a] = count;
        return edge;
    }

private:
    static constexpr std::array<Key, kActions> kKeys = {Key::Escape, Key::Space, Key::Right,
                                                        Key::Left, Key::F12};
    const InputFeed& _feed;
    std::array<int, kActions> _seen{};
};

// Recorded frames played per frame shown; below 1, one every few shown frames.
constexpr std::array<float, 6> kSpeeds = {0.25f, 0.5f, 1, 2, 4, 8};
constexpr size_t kNormalSpeed = 2;

// The keys heard between two shown frames: the speed changed (and told), the pause switched,
// a picture taken. False when the player leaves.
bool HearKeys(ReplayKeys& keys, Desktop& desktop, size_t& speed, bool& paused,
              const std::function<std::string()>& screenshotPath) {
    if (keys.Pressed(ReplayKeys::Leave)) {
        return false;
    }
    if (keys.Pressed(ReplayKeys::Picture) && screenshotPath) {
        const std::string path = screenshotPath();
        if (desktop.SaveScreenshot(path)) {
            Log::Info("[app] screenshot saved to " + path);
        }
    }
    if (keys.Pressed(ReplayKeys::Pause)) {
        // No notice: a paused replay runs no frame that could show one; it stands still.
        paused = !paused;
    }
    const bool faster = keys.Pressed(ReplayKeys::Faster);
    const bool slower = keys.Pressed(ReplayKeys::Slower);
    if ((faster && speed + 1 < kSpeeds.size()) || (slower && speed > 0)) {
        speed = faster ? speed + 1 : speed - 1;
        char text[32];
        std::snprintf(text, sizeof text, "Replay at %gx", static_cast<double>(kSpeeds[speed]));
        PlayerNotices::Post(text);
    }
    return true;
}

}  // namespace

int PlayReplayWindowed(Engine& engine, Desktop& desktop, const Replay& replay,
                       const std::function<std::string()>& screenshotPath) {
    InputSystem* input = InputSystem::Current();
    if (!input) {
        std::fprintf(stderr, "furrow: no input system to play the replay through\n");
        return 1;
    }
    GameStateHasher hasher;
    ReplayPlayer player(engine, *input, replay);
    player.stateHash = [&hasher] { return hasher(); };
    player.applyFrame = ApplyReplayFrame;
    size_t speed = kNormalSpeed;
    bool paused = false;
    bool holding = false;  // a frame that only shows the window and hears its keys
    engine.beforeStep = [&holding](float) { return !holding; };
    ReplayKeys keys(input->feed());
    // Every frame kept readable, so F12 can take any of them.
    desktop.renderer().SetUiFramesToWindow(false);
    FramePacer pacer(60);
    float owed = 0;
    bool open = true;
    auto playing = [&] { return open && !player.finished() && !player.mismatch(); };
    while (playing() && HearKeys(keys, desktop, speed, paused, screenshotPath)) {
        owed += paused ? 0 : kSpeeds[speed];
        holding = owed < 1;
        if (holding) {
            open = desktop.RunFrame(1.0f / 60);
            holding = false;
        }
        // Every frame but the last shown runs unseen; the last goes through the window.
        for (; owed >= 1 && playing(); owed -= 1) {
            const bool shown = owed < 2;
            player.PlayFrame([&](float dt) {
                if (shown) {
                    open = desktop.RunFrame(dt);
                } else {
                    engine.Step(dt);
                }
                return open;
            });
        }
        // A frame given its time is not paced by the window: the replay keeps real time.
        pacer.Wait();
    }
    engine.beforeStep = nullptr;
    return ReplayOutcome(player, replay);
}

}  // namespace furrow
