#pragma once
// DesktopSettings: the player's settings that concern the window and the renderer, applied to
// the running desktop as the settings panel changes them: quality (shadows, render scale) and
// the frame cap every time, the window's size and fullscreen when that setting itself changed,
// so that turning the volume down does not undo an F11 or a window resized by hand.

#include <string_view>

#include "game/controls/PlayerSettings.h"

namespace furrow {

class Desktop;

// The settings as a window on `glRenderer` starts them: on a software rasteriser a player who
// never chose a quality gets the low preset (it also becomes the default the settings panel
// offers); a saved choice is kept.
PlayerSettings ForRenderer(PlayerSettings settings, std::string_view glRenderer);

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
