/*
 * Typed reads and writes over a backend's untyped Find and Write. Setters wrap their value and go
 * through Store, which counts refusals; a Transaction compares that count at its start and at
 * Commit to decide between keeping and rolling back. Transactions must therefore be ended
 * innermost first, on the store they were opened on.
 */
#include "engine/prefs/PreferenceStore.h"

#include <cassert>
#include <cmath>

#include "engine/core/Log.h"

namespace furrow {

PrefKind KindOf(const PrefValue& value) {
    // The cast relies on PrefValue listing its alternatives in PrefKind order: index 1 is float
    // and Float is 1.
    return static_cast<PrefKind>(value.index());
}

std::string_view KindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "?";
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const std::optional<PrefValue> v = Find(key);
    const auto* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const std::optional<PrefValue> v = Find(key);
    const auto* f = v ? std::get_if<float>(&*v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<PrefValue> v = Find(key);
    auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
    // Find returned a copy, so moving the string out leaves the store untouched.
    return s ? std::move(*s) : std::string(defaultValue);
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    return Store(key, PrefValue(value));
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    // No setting means infinity or NaN; kept, one would pass every clamp and spoil the game on
    // each later start.
    if (!std::isfinite(value)) {
        Log::Error("[prefs] not saving " + std::string(key) + ": " + std::to_string(value) +
                   " is not a finite number");
        // Counted here because this path never reaches Store; without it an enclosing transaction
        // would commit without the value.
        ++_refusedWrites;
        return false;
    }
    return Store(key, PrefValue(value));
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Store(key, PrefValue(std::string(value)));
}

bool PreferenceStore::Store(std::string_view key, const PrefValue& value) {
    if (beforeWrite) {
        beforeWrite();
    }
    if (_failedBegins == 0 && Write(key, value)) {
        return true;
    }
    ++_refusedWrites;
    return false;
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store)
    : _store(store),
      _refusedAtStart(store._refusedWrites),
      _depth(++store._openTransactions),
      _begun(store.BeginTransaction()) {
    // Blocks writes until End, including those meant for an outer transaction that did begin.
    if (!_begun) {
        ++_store._failedBegins;
    }
}

PreferenceStore::Transaction::~Transaction() {
    if (_open) {
        End(false);
    }
}

bool PreferenceStore::Transaction::Commit() {
    if (!_open) {
        return false;
    }
    // The count never goes down, so a refusal in an inner transaction (say 4 to 5) also makes
    // every enclosing Commit roll back.
    const bool clean = _store._refusedWrites == _refusedAtStart;
    if (!End(clean)) {
        // Makes an enclosing transaction fail too, since the inner writes it counted on were lost.
        ++_store._refusedWrites;
        return false;
    }
    return clean;
}

bool PreferenceStore::Transaction::End(bool commit) {
    // Ending an outer transaction while an inner one is open would end the inner one instead.
    assert(_depth == _store._openTransactions && "transactions must end innermost first");
    --_store._openTransactions;
    _open = false;
    // The backend has nothing open to end; only the block on writes is lifted.
    if (!_begun) {
        --_store._failedBegins;
        return false;
    }
    return _store.EndTransaction(commit);
}

}  // namespace furrow
