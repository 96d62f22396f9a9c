// The sound reader on any bytes: a clip whose samples fit what its header says, or none.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/WavFile.h"
#include "fuzz/FuzzSupport.h"

using namespace furrow;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::shared_ptr<AudioClip> clip = DecodeWav(std::span<const uint8_t>(data, size), "fuzz");
    if (clip) {
        fuzz::Require(clip->channels() >= 1 && clip->sampleRate() > 0, "a clip has a format");
        // The channel count was required to be at least 1 just above, so this never divides by
        // zero. With two channels, 6 samples are 3 whole frames and pass, while 5 leave a
        // remainder.
        fuzz::Require(clip->samples().size() % static_cast<size_t>(clip->channels()) == 0,
                      "whole sample frames");
        // This catches a clip sized from a header that claims more data than the input holds.
        fuzz::Require(clip->samples().size() <= size, "no more samples than bytes");
        for (const float s : clip->samples()) {
            fuzz::Require(std::isfinite(s) && s >= -1 && s <= 1, "samples in [-1, 1]");
        }
        fuzz::Require(std::isfinite(clip->length()), "a clip has a length");
    }
    return 0;
}
