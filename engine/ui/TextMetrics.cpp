/*
 * Holds one shared slot for the installed metrics and a counter. Current falls back to fixed
 * advances while the slot is empty, and Install raises the counter so that layouts cached under
 * the old metrics no longer match.
 */
#include "engine/ui/TextMetrics.h"

namespace furrow {
namespace {

struct Installed {
    std::shared_ptr<const TextMetrics> metrics;
    std::uint32_t generation = 0;
};

// Created on first use, so it is ready even for calls made during static initialization.
Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

float FixedAdvanceMetrics::Advance(char32_t c, float fontSize, bool bold) const {
    // Zero-width joiners and the like take no room.
    if (c == 0x200B || c == 0x200D || c == 0xFEFF) {
        return 0;
    }
    return fontSize * (bold ? boldAdvanceEm : advanceEm);
}

float TextMetrics::Kerning(char32_t, char32_t, float, bool) const {
    return 0;
}

const TextMetrics& TextMetrics::Current() {
    static const FixedAdvanceMetrics fallback;
    const auto& m = State().metrics;
    return m ? *m : fallback;
}

void TextMetrics::Install(std::shared_ptr<const TextMetrics> metrics) {
    // Releases the slot's hold on the old metrics, so a reference from an earlier Current() must
    // not be kept across an Install.
    State().metrics = std::move(metrics);
    ++State().generation;
}

std::uint32_t TextMetrics::generation() {
    return State().generation;
}

}  // namespace furrow
