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

class SqlitePreferenceStore;

// `furrow --dump-prefs`: the listing of what the store read from its file, or one line
// saying the store is empty. Returns the exit code: 0 when the saved state was read, 1 (after
// one "furrow: ..." line on `errors`) when it could not be, so a script can tell an empty save
// from one it could not read.
int DumpSavedState(const SqlitePreferenceStore& store, std::ostream& out, std::ostream& errors);

}  // namespace furrow
