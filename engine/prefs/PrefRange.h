#pragma once
// The range a saved number must lie in. A save edited by hand, written by a faulty build or
// damaged in a way the file's checks cannot see can hold any number; the tables of ranges
// (the game's keys, the player's settings) are checked when the values are loaded, so no
// code reading a key has to distrust it.

#include <span>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace furrow {

struct PrefRange {
    std::string_view key;
    PrefKind kind;  // Int or Float; a key holding another kind reads as the caller's default
    double min;
    double max;
};

// Every listed key the store holds outside its range is set to the nearest end of it, with
// one "[prefs]" line each. Absent keys and keys of another kind are left alone. Returns how
// many values were repaired.
int RepairOutOfRange(PreferenceStore& store, std::span<const PrefRange> ranges);

}  // namespace furrow
