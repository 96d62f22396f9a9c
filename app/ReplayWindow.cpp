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
    // Recorded frames played per frame shown; below 1, one every few shown frames.
    constexpr std::array<float, 6> kSpeeds = {0.25f, 0.5f, 1, 2, 4, 8};
    constexpr size_t kNormal = 2;
    size_t speed = kNormal;
    bool paused = false;
    bool holding = false;  // a frame that only shows the window and hears its keys
    engine.beforeStep = [&holding](float) { return !holding; };
    const InputFeed& feed = input->feed();
    // The replay's own keys, read straight from the keyboard: the game hears only the
    // recording.
    std::array<int, 5> seen{};
    // Every frame kept readable, so F12 can take any of them.
    desktop.renderer().SetUiFramesToWindow(false);
    auto pressed = [&](size_t i, Key key) {
        const int count = feed.KeyPressCount(key);
        const bool edge = count != seen[i];
        seen[i] = count;
        return edge;
    };
    for (size_t i = 0; const Key key : {Key::Escape, Key::Space, Key::Right, Key::Left, Key::F12}) {
        seen[i++] = feed.KeyPressCount(key);
    }
    FramePacer pacer(60);
    float owed = 0;
    bool open = true;
    while (open && !player.finished() && !player.mismatch()) {
        if (pressed(0, Key::Escape)) {
            break;
        }
        if (pressed(4, Key::F12) && screenshotPath) {
            const std::string path = screenshotPath();
            if (desktop.SaveScreenshot(path)) {
                Log::Info("[app] screenshot saved to " + path);
            }
        }
        if (pressed(1, Key::Space)) {
            // No notice: a paused replay runs no frame that could show one; it stands still.
            paused = !paused;
        }
        const bool faster = pressed(2, Key::Right);
        const bool slower = pressed(3, Key::Left);
        if ((faster && speed + 1 < kSpeeds.size()) || (slower && speed > 0)) {
            speed = faster ? speed + 1 : speed - 1;
            char text[32];
            std::snprintf(text, sizeof text, "Replay at %gx", static_cast<double>(kSpeeds[speed]));
            PlayerNotices::Post(text);
        }
        owed += paused ? 0 : kSpeeds[speed];
        if (owed < 1) {
            holding = true;
            open = desktop.RunFrame(1.0f / 60);
            holding = false;
            pacer.Wait();
            continue;
        }
        // Every frame but the last shown runs unseen; the last goes through the window.
        for (; owed >= 1 && open && !player.finished() && !player.mismatch(); owed -= 1) {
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
