#pragma once
// What every fuzz target shares: a quiet log, and a way to stop on a broken promise so the
// fuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace furrow::fuzz {

// Readers log a line for every bad file; thousands a second would only slow the run. With
// FURROW_FUZZ_LOG=1 the lines are shown, for a look at what one input does.
inline void QuietLog() {
    const char* show = std::getenv("FURROW_FUZZ_LOG");
    Log::SetQuiet(!(show && std::string_view(show) == "1"));
}

// A reader's promise that did not hold: print it and abort, which the fuzzer reports as a
// crash with the input kept.
inline void Require(bool holds, std::string_view what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken promise: %.*s\n", static_cast<int>(what.size()),
                     what.data());
        std::abort();
    }
}

}  // namespace furrow::fuzz
