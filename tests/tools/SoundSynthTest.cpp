// The synthesised sounds: every clip the game names exists, is audible and unclipped, and
// loops join without a click.

#include "tools/soundgen/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace furrow::soundgen {
namespace {

// Checks the clips in memory and then the bytes of a written file. The first test takes the list
// from SynthesiseAll and judges level, loop joint and names; the second sends four known samples
// through WriteWav and reads them back from the temporary directory.
TEST(SoundSynthTest, EveryNamedSoundIsAudibleUnclippedAndLoopsCleanly) {
    std::set<std::string> names;
    for (const Clip& c : SynthesiseAll()) {
        names.insert(c.name);
        // Fatal on purpose: the division by the sample count and the calls to front and back below
        // need at least one sample.
        ASSERT_FALSE(c.samples.empty()) << c.name;
        float peak = 0, energy = 0;
        for (float v : c.samples) {
            peak = std::max(peak, std::fabs(v));
            energy += v * v;
        }
        EXPECT_LE(peak, 1.0f) << c.name;
        EXPECT_GT(std::sqrt(energy / c.samples.size()), 0.02f) << c.name << " is too quiet";
        if (c.loops) {
            // The step from the last sample back to the first must look like any other step.
            float largestStep = 0;
            // The limit comes from the clip itself, so a noisy clip may have a wider seam than a
            // smooth one.
            for (size_t i = 1; i < c.samples.size(); ++i) {
                largestStep = std::max(largestStep, std::fabs(c.samples[i] - c.samples[i - 1]));
            }
            float seam = std::fabs(c.samples.back() - c.samples.front());
            EXPECT_LE(seam, largestStep) << c.name << " clicks where it loops";
        }
    }
    for (const char* needed : {"Button", "Typing", "TaskComplete", "EngineHum", "Music"}) {
        EXPECT_EQ(names.count(needed), 1u) << needed;
    }
}

TEST(SoundSynthTest, WavFileHasAPcmHeaderAndTheSamples) {
    std::string path = ::testing::TempDir() + "/furrow_click.wav";
    ASSERT_TRUE(WriteWav(path, {0.0f, 1.0f, -1.0f, 0.5f}, kSampleRate));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(b.size(), 44u + 8u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    // Low byte first; the cast restores the sign, so bytes 01 80 give 0x8001, which is -32767.
    auto i16 = [&](size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); };
    EXPECT_EQ(i16(44 + 2), 32767);
    EXPECT_EQ(i16(44 + 4), -32767);
    // 22050 is 0x5622, stored as 34 then 86: 86 * 256 + 34.
    EXPECT_EQ(b[24] | (b[25] << 8) | (b[26] << 16), kSampleRate);
    std::remove(path.c_str());
    EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", {0.0f}, kSampleRate));
}

}  // namespace
}  // namespace furrow::soundgen
