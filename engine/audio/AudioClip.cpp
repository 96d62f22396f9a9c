/*
 * Holds decoded samples and makes clips from 16-bit data, a sine wave or silence. The factories
 * all end in the constructor, which turns an invalid format into an empty mono clip at 44100 Hz,
 * so frames and length never divide by zero.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace furrow {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate),
      _channels(channels),
      _samples(std::move(samples)) {
    if (_sampleRate <= 0 || _channels <= 0) {
        Log::Warning("[audio] clip \"" + _name + "\" has no valid format (" +
                     std::to_string(sampleRate) + " Hz, " + std::to_string(channels) +
                     " channels); it is silent");
        _sampleRate = 44100;
        _channels = 1;
        _samples.clear();
    }
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                                const std::vector<int16_t>& samples) {
    std::vector<float> f(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 ends just below 1.
    std::transform(samples.begin(), samples.end(), f.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(f));
}

size_t AudioClip::frames() const {
    // Whole division drops an incomplete last frame: 5 stereo samples count as 2 frames.
    return _samples.size() / static_cast<size_t>(_channels);
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(frames()) / _sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequency, float seconds,
                                           float amplitude, int sampleRate) {
    // A negative duration gives an empty clip, and a fraction of a sample is cut off.
    auto n = static_cast<size_t>(std::max(seconds, 0.0f) * static_cast<float>(sampleRate));
    std::vector<float> s(n);
    // At 44100 Hz the fade is 220 samples; a tone too short for two fades uses half its length for
    // each.
    const size_t fade = std::min(n / 2, static_cast<size_t>(sampleRate / 200));  // 5 ms
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        float env = 1.0f;
        if (fade > 0) {
            // The smallest of the three wins: with a fade of 220, sample 0 gets 0, sample 110 gets
            // 0.5, the middle gets 1 and the last sample gets 0 again.
            env = std::min({1.0f, static_cast<float>(i) / static_cast<float>(fade),
                            static_cast<float>(n - 1 - i) / static_cast<float>(fade)});
        }
        s[i] = amplitude * env * std::sin(2.0f * kPi * frequency * t);
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    auto n = static_cast<size_t>(std::max(seconds, 0.0f) * static_cast<float>(sampleRate));
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<float>(n));
}

}  // namespace furrow
