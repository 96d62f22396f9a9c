/*
 * Pulls stored numbers that lie outside their allowed range back to the nearest bound, logging
 * each change. Missing keys and values of another kind than the range names are left alone.
 */
#include "engine/prefs/PrefRange.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"

namespace furrow {
namespace {

std::string Text(double v) {
    char text[32];
    const auto end = ToChars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

}  // namespace

int RepairOutOfRange(PreferenceStore& store, std::span<const PrefRange> ranges) {
    int repaired = 0;
    for (const PrefRange& range : ranges) {
        const std::optional<PrefValue> value = store.Find(range.key);
        if (!value || KindOf(*value) != range.kind) {
            continue;
        }
        // A double holds every int32 and float exactly, so both kinds share one comparison.
        double held = 0;
        if (const auto* i = std::get_if<std::int32_t>(&*value)) {
            held = *i;
        } else if (const auto* f = std::get_if<float>(&*value)) {
            held = *f;
        } else {
            continue;
        }
        // NaN fails both comparisons; it goes to the low end.
        if (held >= range.min && held <= range.max) {
            continue;
        }
        // With a range of 0..1, a held 1.5 becomes 1 and -2 becomes 0.
        const double fixed = held > range.max ? range.max : range.min;
        const bool saved = range.kind == PrefKind::Int
                               ? store.SetInt(range.key, static_cast<std::int32_t>(fixed))
                               : store.SetFloat(range.key, static_cast<float>(fixed));
        Log::Warning("[prefs] '" + std::string(range.key) + "' held " + Text(held) + ", outside " +
                     Text(range.min) + ".." + Text(range.max) + "; set to " + Text(fixed) +
                     (saved ? "" : " for this run"));
        // Counted even when the store reports that the write failed; the log line then says "for
        // this run".
        ++repaired;
    }
    return repaired;
}

}  // namespace furrow
