/*
 * Holds the process-wide store pointer that each preference call looks up afresh.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/MemoryPreferenceStore.h"

namespace furrow {
namespace {

PreferenceStore* installedStore = nullptr;

PreferenceStore& FallbackStore() {
    static MemoryPreferenceStore store;
    return store;
}

}  // namespace

void Prefs::SetStore(PreferenceStore* store) {
    // Only the pointer changes: values written to the previous store are not carried over.
    installedStore = store;
}

PreferenceStore& Prefs::Store() {
    return installedStore ? *installedStore : FallbackStore();
}

}  // namespace furrow
