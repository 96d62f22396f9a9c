#pragma once
// The window as the player left it: the desktop options the saved settings ask for, and the
// window's state taken back into the settings at exit.

#include "engine/platform/Desktop.h"
#include "game/controls/PlayerSettings.h"

namespace furrow {

DesktopOptions DesktopFromSettings(const PlayerSettings& settings);

// Saves the window's fullscreen state and, when windowed, its size and place. What else was
// saved during the run (the settings panel) is kept.
void RememberWindow(const SdlWindow& window);

}  // namespace furrow
