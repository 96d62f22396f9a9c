#pragma once
// AudioClip: decoded sound data shared by every source that plays it. Samples are
// interleaved floats in [-1, 1].

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace furrow {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // 16-bit PCM, as decoded from most files.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                const std::vector<int16_t>& samples);

    const std::string& name() const { return _name; }
    int sampleRate() const { return _sampleRate; }
    int channels() const { return _channels; }
    const std::vector<float>& samples() const { return _samples; }
    // Sample frames: one sample per channel.
    size_t frames() const;
    float length() const;

    // A sine tone with short fades so it does not click; for synthesised effects and
    // tests.
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds,
                                           float amplitude = 0.5f, int sampleRate = 44100);
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds,
                                              int sampleRate = 44100);

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _samples;
};

}  // namespace furrow
