#include "game/keys/KeyRanges.h"

#include <array>
#include <limits>

#include "game/keys/PrefKeys.h"

namespace furrow::keys {
namespace {

constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();

}  // namespace

std::span<const PrefRange> Ranges() {
    // Built on first use: the key names are strings defined in another header.
    static const auto table = std::to_array<PrefRange>({
        // Coins never go below nothing.
        {money, PrefKind::Int, 0, kIntMax},
        // At least the first level is open; beyond the last level every level is.
        {UnlockedLevels, PrefKind::Int, 1, kIntMax},
        {UnlockedCharacters[0], PrefKind::Int, 0, 1},
        {UnlockedCharacters[1], PrefKind::Int, 0, 1},
        {UnlockedCharacters[2], PrefKind::Int, 0, 1},
        {UnlockedCharacters[3], PrefKind::Int, 0, 1},
        {UnlockedWeapons[0], PrefKind::Int, 0, 1},
        {UnlockedWeapons[1], PrefKind::Int, 0, 1},
        {UnlockedWeapons[2], PrefKind::Int, 0, 1},
        {UnlockedWeapons[3], PrefKind::Int, 0, 1},
        {controlUsed, PrefKind::Int, 0, 1},
        // Any value but 0 silences the game: every number means something.
        {isSound_Disable, PrefKind::Int, kIntMin, kIntMax},
        {rateus, PrefKind::Int, 0, kIntMax},
        {Sound, PrefKind::Float, 0, 1},
    });
    return table;
}

int RepairSavedValues(PreferenceStore& store) {
    return RepairOutOfRange(store, Ranges());
}

}  // namespace furrow::keys
