#pragma once
// A readable listing of a preference store, for `furrow --dump-prefs`.

#include <iosfwd>

#include "engine/prefs/PreferenceStore.h"

namespace furrow {

// One line per key, sorted by key: "<key> <kind> <value>", e.g. "money int 250",
// "Sound float 0.5", "israted string yes". Floats use the shortest text that reads back as
// the same value. Backslashes and control characters in keys and strings are escaped
// ("\\", "\n", "\t", "\r", "\xHH") so every entry stays on its own line.
void DumpPrefs(const PreferenceStore& store, std::ostream& out);

}  // namespace furrow
