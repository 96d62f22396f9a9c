#pragma once
// DesktopSettings: the player's settings that concern the window and the renderer, applied to
// the running desktop as the settings panel changes them: quality (shadows, render scale) and
// the frame cap every time, the window's size and fullscreen when that setting itself changed,
// so that turning the volume down does not undo an F11 or a window resized by hand.

#include "game/controls/PlayerSettings.h"

namespace furrow {

class Desktop;

class DesktopSettings {
public:
    // `opened`: the settings the desktop was opened with.
    DesktopSettings(Desktop& desktop, const PlayerSettings& opened);

    void Apply(const PlayerSettings& settings);

private:
    Desktop& _desktop;
    PlayerSettings _applied;
};

}  // namespace furrow
