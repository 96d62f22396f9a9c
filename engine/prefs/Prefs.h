#pragma once
// The preference store as game code sees it: static calls that go to the store the
// application installed at start. Before one is installed (and in tests that install none) a
// process-wide memory store answers, so no call ever lands nowhere.
//
//   if (Prefs::GetInt("money", -1) == -1) Prefs::SetInt("money", 0);

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace furrow {

class Prefs {
public:
    Prefs() = delete;

    // The store is not owned and must outlive its use; nullptr goes back to the built-in
    // memory store.
    static void SetStore(PreferenceStore* store);
    static PreferenceStore& Store();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool SetInt(std::string_view key, std::int32_t value) {
        return Store().SetInt(key, value);
    }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) {
        return Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool Flush() { return Store().Flush(); }
};

}  // namespace furrow
