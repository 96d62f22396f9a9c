#pragma once
// Procedural sounds for the game: every clip is synthesised from oscillators, noise and
// envelopes, deterministically, so the build needs no recorded audio.

#include <cstdint>
#include <string>
#include <vector>

namespace furrow::soundgen {

constexpr int kSampleRate = 22050;

struct Clip {
    std::string name;
    std::vector<float> samples;  // mono, -1..1
    bool loops = false;          // written so the end joins the start without a click
};

std::vector<Clip> SynthesiseAll();

// 16-bit PCM mono RIFF/WAVE; false when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace furrow::soundgen
