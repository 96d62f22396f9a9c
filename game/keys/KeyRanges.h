#pragma once
// The range of every saved number named in PrefKeys.h, in one table. The player's settings
// declare theirs beside their defaults (game/controls/PlayerSettings).

#include <span>

#include "engine/prefs/PrefRange.h"

namespace furrow::keys {

std::span<const PrefRange> Ranges();

// Repairs every key of the table the store holds out of its range; run once the store is
// open, before anything reads it. Returns how many were repaired.
int RepairSavedValues(PreferenceStore& store);

}  // namespace furrow::keys
