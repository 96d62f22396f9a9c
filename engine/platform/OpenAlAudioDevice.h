#pragma once
// OpenAlAudioDevice: the audio device on OpenAL Soft. A fixed pool of sources plays the
// voices; when all are busy a new voice takes the source of the least important one (the
// highest priority number; among equals a one-shot before a loop, the oldest first), or
// is dropped when everything playing matters more. Spatial blend 0 plays at the listener,
// 1 at the voice's position with distance attenuation, values between place the voice
// that fraction of the way out from the listener. Stereo clips are mixed down to mono
// for positioned voices, since only mono sources can be placed.
//
// When no output device can be opened, Open() fails without a log line of its own: the
// audio system logs one and plays on through its silent device.

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace furrow {

struct OpenAlOptions {
    std::string deviceName;  // empty: the system's default output
    int maxVoices = 32;
    // Mixes into memory through RenderLoopback() instead of a sound card (offline
    // rendering, tests). Stereo floats at loopbackSampleRate.
    bool loopback = false;
    int loopbackSampleRate = 44100;
    // Inverse-distance attenuation of positioned voices, in metres.
    float referenceDistance = 3;
    float maxDistance = 300;
    float rolloff = 1;
    // Keeps what the sound libraries print themselves (ALSA's and OpenAL's own complaints about
    // a missing sound card) off the terminal while the device opens: the game says it in its
    // one line instead.
    bool quietLibraries = true;
};

class OpenAlAudioDevice : public AudioDevice {
public:
    explicit OpenAlAudioDevice(OpenAlOptions options = {});
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    std::string name() const override;
    bool Open() override;

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void SetListener(Vec3 position, Quat rotation) override;
    void Advance(float realSeconds) override;

    bool isOpen() const;
    // Why the last Open() failed; empty after a successful one.
    const std::string& openError() const;
    // The output device's own name once open.
    std::string deviceName() const;
    // Loopback devices only: mixes `frames` stereo frames into `interleaved`.
    bool RenderLoopback(float* interleaved, int frames);

    size_t voiceCount() const;   // voices holding a source now
    size_t sourceCount() const;  // the size of the pool
    size_t bufferCount() const;  // clips held as OpenAL buffers

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace furrow
