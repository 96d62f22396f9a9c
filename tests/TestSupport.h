#pragma once
// What most fixtures share: the frame step of a headless run, and a preference store in
// memory installed for the fixture's whole life.

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace furrow::test {

// The step a headless run takes unless --dt says otherwise.
inline constexpr float kFrame = 1.0f / 60.0f;

// Declare it before the engine: the store is in place before anything is built and is still
// there while the engine's objects are torn down.
class ScopedMemoryPrefs {
public:
    ScopedMemoryPrefs() { Prefs::SetStore(&store); }
    ~ScopedMemoryPrefs() { Prefs::SetStore(nullptr); }
    ScopedMemoryPrefs(const ScopedMemoryPrefs&) = delete;
    ScopedMemoryPrefs& operator=(const ScopedMemoryPrefs&) = delete;

    MemoryPreferenceStore store;
};

}  // namespace furrow::test
