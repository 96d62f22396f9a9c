#include "tools/soundgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace furrow::soundgen {

namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source (the same sounds on every build).
class Noise {
public:
    // The seed must not be zero: shifts and exclusive-ors keep a zero state at zero, and Next
    // would return -1 for good.
    explicit Noise(uint32_t seed) : _state(seed) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on zero.
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t _state;
};

// Rounds down: 0.035 s is 771.75 samples and gives 771.
int Samples(float seconds) {
    return static_cast<int>(seconds * kSampleRate);
}
float At(int i) {
    return static_cast<float>(i) / kSampleRate;
}
// Phase counts cycles, not radians. The wave starts at its trough: phase 0 gives -1, 0.25 gives 0
// and 0.5 gives 1.
float Triangle(float phase) {
    return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f;
}
// Also in cycles: phase 0 gives 0, 0.25 gives 0.5, and the drop from 1 to -1 comes at 0.5.
float Saw(float phase) {
    return 2.0f * (phase - std::floor(phase + 0.5f));
}
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// Attack-decay envelope: rises for `attack` seconds, then falls exponentially.
float Envelope(float t, float attack, float decay) {
    // Both branches meet at 1 when t equals attack; one decay time later the level is about 0.37.
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

void Normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) {
        m = std::max(m, std::fabs(v));
    }
    // A silent clip stays as it is, which avoids dividing by zero.
    if (m > 0) {
        for (float& v : s) {
            v *= peak / m;
        }
    }
}

// A one-pole low-pass; `cutoff` in Hz.
void LowPass(std::vector<float>& s, float cutoff) {
    // The share of the gap to the input closed per sample: about 0.23 for 900 Hz and 0.82 for 6000
    // Hz, so a lower cutoff smooths more.
    float a = 1.0f - std::exp(-kTau * cutoff / kSampleRate);
    float y = 0;
    for (float& v : s) {
        y += a * (v - y);
        v = y;
    }
}

// Cross-fades the last `seconds` into the start so a looping clip has no seam.
void MakeSeamless(std::vector<float>& s, float seconds) {
    // Capping at half the clip keeps the head being written apart from the tail being read.
    int n = std::min(Samples(seconds), static_cast<int>(s.size()) / 2);
    int size = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        float w = static_cast<float>(i) / n;
        // At i = 0 the weight is 0, so the first sample becomes s[size - n]. That sample
        // originally followed s[size - n - 1], the last one left after the resize, so the wrap
        // repeats a step the clip already had.
        s[i] = s[i] * w + s[size - n + i] * (1 - w);
    }
    s.resize(size - n);
}

Clip Button() {
    std::vector<float> s(Samples(0.07f));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        float t = At(i);
        // The overtone an octave up fades faster than the main tone, so the click starts bright
        // and ends plain.
        s[i] = std::sin(kTau * 1300 * t) * Envelope(t, 0.002f, 0.015f) +
               0.4f * std::sin(kTau * 2600 * t) * Envelope(t, 0.001f, 0.006f);
    }
    Normalise(s, 0.8f);
    return {"Button", s};
}

Clip Typing() {
    Noise noise(7);
    std::vector<float> s(Samples(0.035f));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        float t = At(i);
        s[i] =
            (0.6f * noise.Next() + 0.4f * std::sin(kTau * 3200 * t)) * Envelope(t, 0.001f, 0.006f);
    }
    LowPass(s, 6000);
    Normalise(s, 0.6f);
    return {"Typing", s};
}

Clip TaskComplete() {
    // A rising major arpeggio with a held top note.
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6 relative to A4
    std::vector<float> s(Samples(0.75f));
    for (int k = 0; k < 4; ++k) {
        float start = 0.09f * k;
        float f = Note(notes[k]);
        // Each note rings to the end of the clip, so later notes add to earlier ones and the sum
        // may pass 1 until Normalise scales it.
        for (int i = Samples(start); i < static_cast<int>(s.size()); ++i) {
            float t = At(i) - start;
            float decay = k == 3 ? 0.25f : 0.12f;
            s[i] +=
                (Triangle(f * t) + 0.3f * std::sin(kTau * 2 * f * t)) * Envelope(t, 0.005f, decay);
        }
    }
    Normalise(s, 0.8f);
    return {"TaskComplete", s};
}

// Coins paid: two bright pings, a fourth apart, as a coin drops on another.
Clip Coins() {
    std::vector<float> s(Samples(0.3f));
    const float pings[][2] = {{0, Note(19)}, {0.07f, Note(24)}};  // E6 then A6
    for (const auto& ping : pings) {
        for (int i = Samples(ping[0]); i < static_cast<int>(s.size()); ++i) {
            float t = At(i) - ping[0];
            s[i] += (std::sin(kTau * ping[1] * t) + 0.25f * std::sin(kTau * 2.76f * ping[1] * t)) *
                    Envelope(t, 0.002f, 0.07f);
        }
    }
    Normalise(s, 0.6f);
    return {"Coins", s};
}

// An objective met: a low fifth under a bright major chord, held a moment.
Clip ObjectiveDone() {
    const int notes[] = {-2, 5, 9, 12};  // G4 D5 F#5 A5
    std::vector<float> s(Samples(0.6f));
    for (int k = 0; k < 4; ++k) {
        float start = k == 0 ? 0 : 0.06f;
        float f = Note(notes[k]);
        for (int i = Samples(start); i < static_cast<int>(s.size()); ++i) {
            float t = At(i) - start;
            s[i] +=
                (Triangle(f * t) + 0.2f * std::sin(kTau * 2 * f * t)) * Envelope(t, 0.004f, 0.2f);
        }
    }
    Normalise(s, 0.7f);
    return {"ObjectiveDone", s};
}

// The tractor's engine at idle; the game raises its pitch with the throttle.
Clip EngineHum() {
    Noise noise(11);
    const float base = 45.0f;  // 1 s holds a whole number of cycles: loops cleanly
    std::vector<float> s(Samples(1.0f));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        float t = At(i);
        float firing = 0.5f + 0.5f * std::sin(kTau * base * 2 * t);  // cylinder pulses
        s[i] = 0.6f * Saw(base * t) * firing + 0.3f * std::sin(kTau * base * 3 * t) +
               0.15f * noise.Next() * firing;
    }
    LowPass(s, 900);
    Normalise(s, 0.7f);
    return {"EngineHum", s, true};
}

// A work sound per machine: a loop of filtered noise shaped by the machine's rhythm.
Clip Work(const std::string& name, uint32_t seed, float cutoff, float rhythmHz, float depth,
          float toneHz) {
    Noise noise(seed);
    // MakeSeamless takes off 0.1 s, leaving about 2 s. Every rhythm passed in fits that a whole
    // number of times, for example 1.5 Hz three times, so the pulse carries on across the loop.
    std::vector<float> s(Samples(2.1f));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        float t = At(i);
        // Swings between 1 - depth and 1: a depth of 0.8 moves the level between 0.2 and 1.
        float rhythm = 1.0f - depth * (0.5f + 0.5f * std::sin(kTau * rhythmHz * t));
        float tone = toneHz > 0 ? 0.35f * Saw(toneHz * t) : 0.0f;
        s[i] = (noise.Next() + tone) * rhythm;
    }
    LowPass(s, cutoff);
    MakeSeamless(s, 0.1f);
    Normalise(s, 0.6f);
    return {name, s, true};
}

// A light looping tune over sixteen beats of a pentatonic melody with a bass line.
Clip Music() {
    const float beat = 0.42f;
    const int melody[] = {3, 5, 7, 10, 7, 5, 3, 0, 3, 5, 7, 12, 10, 7, 5, 7};
    const int bass[] = {-21, -21, -14, -14, -16, -16, -19, -19};
    std::vector<float> s(Samples(beat * 16));
    for (int k = 0; k < 16; ++k) {
        float start = beat * k;
        float f = Note(melody[k]);
        // A note lasts a beat and a half and so overlaps the next by half a beat; the second bound
        // cuts the last note at the end of the clip.
        for (int i = Samples(start);
             i < Samples(start + beat * 1.5f) && i < static_cast<int>(s.size()); ++i) {
            float t = At(i) - start;
            s[i] += 0.5f * Triangle(f * t) * Envelope(t, 0.01f, 0.18f);
        }
    }
    // Eight bass notes of two beats span the same sixteen beats as the melody; changing either
    // array's length means changing its loop count too.
    for (int k = 0; k < 8; ++k) {
        float start = beat * 2 * k;
        float f = Note(bass[k]);
        for (int i = Samples(start);
             i < Samples(start + beat * 2) && i < static_cast<int>(s.size()); ++i) {
            float t = At(i) - start;
            s[i] += 0.45f * (std::sin(kTau * f * t) + 0.3f * Triangle(2 * f * t)) *
                    Envelope(t, 0.02f, 0.5f);
        }
    }
    Normalise(s, 0.6f);
    return {"Music", s, true};
}

}  // namespace

std::vector<Clip> SynthesiseAll() {
    return {
        Button(),
        Typing(),
        TaskComplete(),
        Coins(),
        ObjectiveDone(),
        EngineHum(),
        Work("Work_Plaining_Machine", 21, 700, 3.0f, 0.5f, 60),  // land clearer: grinding
        Work("Work_Plowing_Machine", 22, 350, 1.5f, 0.3f, 0),    // plough: deep rumble
        Work("Work_Seeding_Machine", 23, 2500, 8.0f, 0.8f, 0),   // seeder: rattling feed
        Work("Work_Watering_Machine", 24, 4000, 0.5f, 0.2f, 0),  // watering rig: hiss
        Work("Work_Spraying_Machine", 25, 6000, 4.0f, 0.4f, 0),  // sprayer: pulsing mist
        Work("Work_Harvestor", 26, 1200, 6.0f, 0.6f, 90),        // harvester: threshing
        Music(),
    };
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    // Shifting out the low byte first gives the little-endian order RIFF needs, whatever the
    // host's byte order.
    auto u32 = [&](uint32_t v) {
        char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts everything after this field: four samples make 8 data bytes, so 44 is stored and the
    // file is 52 bytes long.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The size of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : samples) {
        // Clamping first keeps the value within 16 bits, where the cast would otherwise wrap; 0.5
        // scales to 16383.5 and rounds to 16384.
        int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return static_cast<bool>(out);
}

}  // namespace furrow::soundgen
