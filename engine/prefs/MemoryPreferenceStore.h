#pragma once
// A preference store that lives only as long as the object: for tests, and for the runs where
// no file can be used.

#include <functional>
#include <map>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace furrow {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool DeleteKey(std::string_view key) override;
    bool Flush() override { return true; }
    std::optional<PrefValue> Find(std::string_view key) const override;
    std::vector<PrefEntry> Keys() const override;

protected:
    bool Write(std::string_view key, const PrefValue& value) override;
    bool BeginTransaction() override;
    bool EndTransaction(bool commit) override;

private:
    using Map = std::map<std::string, PrefValue, std::less<>>;

    Map _values;
    // One copy of the map per open transaction, taken when it began; the stores are small.
    std::vector<Map> _snapshots;
};

}  // namespace furrow
