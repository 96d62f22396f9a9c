/*
 * Translates between keys and their names by linear search over a table built at compile time.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <utility>

namespace furrow {
namespace {

using KeyEntry = std::pair<Key, std::string_view>;

// Expanding the same list that defines the enum keeps names and values in step: a key added to
// FURROW_KEYS appears here by itself.
constexpr auto kKeys = std::to_array<KeyEntry>({
#define FURROW_KEY_NAME(name, value, scancode) {Key::name, #name},
    FURROW_KEYS(FURROW_KEY_NAME)
#undef FURROW_KEY_NAME
});

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative char values other than
        // EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    for (const auto& [k, name] : kKeys) {
        if (k == key) {
            return name;
        }
    }
    return {};
}

std::optional<Key> ParseKey(std::string_view name) {
    for (const auto& [k, n] : kKeys) {
        if (SameIgnoringCase(n, name)) {
            return k;
        }
    }
    return std::nullopt;
}

}  // namespace furrow
