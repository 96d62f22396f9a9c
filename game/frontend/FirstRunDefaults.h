#pragma once
// The saved state's first-run shape, which the main menu brings the store into every time it
// starts (only absent or zero values change, and values out of their range are repaired, so a
// player's progress is kept):
//   "money" 0 when absent (read with -1 to tell absent from spent), "unlockedlevel" 1,
//   "c1" 1 (the first vehicle is always free), "soundStatus" 0, "controlUsed" 0.
// The autoplay driver applies it before a run from a fresh start, as the menu would.

namespace furrow {

void ApplyFirstRunDefaults();

}  // namespace furrow
