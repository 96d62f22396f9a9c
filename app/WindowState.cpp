/*
 * Carries window size, place and fullscreen state between the saved settings and the desktop, out
 * at start-up and back at exit.
 */
#include "app/WindowState.h"

namespace furrow {

// Fields not set here keep their defaults; OpenDesktop fills in the fonts afterwards.
DesktopOptions DesktopFromSettings(const PlayerSettings& s) {
    DesktopOptions d;
    d.window.width = s.windowWidth;
    d.window.height = s.windowHeight;
    d.window.fullscreen = s.fullscreen;
    d.window.position = s.windowPosition;
    d.maxFrameRate = s.frameRateCap;
    return d;
}

// Needs a live window, so FinishRun calls it before closing the desktop.
void RememberWindow(const SdlWindow& window) {
    PlayerSettings s = PlayerSettings::Load();
    s.fullscreen = window.fullscreen();
    // A fullscreen window keeps the windowed size and place from before.
    if (!s.fullscreen) {
        const Vec2 size = window.windowSize();
        s.windowWidth = static_cast<int>(size.x);
        s.windowHeight = static_cast<int>(size.y);
        s.windowPosition = window.windowPosition();
    }
    s.Save();
}

}  // namespace furrow
