/*
 * Keeps preferences in a sorted map and implements transactions by copying that map. Beginning
 * pushes a copy, rolling back puts the newest copy back, and committing just drops it.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace furrow {

bool MemoryPreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
    }
    return true;
}

std::optional<PrefValue> MemoryPreferenceStore::Find(std::string_view key) const {
    if (auto it = _values.find(key); it != _values.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::vector<PrefEntry> MemoryPreferenceStore::Keys() const {
    std::vector<PrefEntry> out;
    out.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        // The map's order is already the byte order that Keys promises.
        out.push_back({key, value});
    }
    return out;
}

bool MemoryPreferenceStore::Write(std::string_view key, const PrefValue& value) {
    if (auto it = _values.find(key); it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    return true;
}

bool MemoryPreferenceStore::BeginTransaction() {
    _snapshots.push_back(_values);
    return true;
}

bool MemoryPreferenceStore::EndTransaction(bool commit) {
    if (!commit) {
        // Needs a matching BeginTransaction, since back() on an empty vector is undefined. After
        // an inner commit the outer copy remains, so an outer rollback still undoes the inner
        // writes.
        _values = std::move(_snapshots.back());
    }
    _snapshots.pop_back();
    return true;
}

}  // namespace furrow
