#pragma once
// AudioDevice: what actually makes sound. The audio system starts one voice per playing
// clip and keeps its parameters up to date; the device mixes the voices and reports which
// have finished. Volumes reaching the device already include the listener's master
// volume; distance attenuation of positioned voices is the device's own.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace furrow {

class AudioClip;

using VoiceId = uint64_t;

struct VoiceParams {
    float volume = 1;
    float pitch = 1;  // playback rate; 0 holds the voice where it is
    bool loop = false;
    float spatialBlend = 0;  // 0 flat, 1 fully positioned
    Vec3 position;
    int priority = 128;  // 0 most important; the device may drop the least important first

    bool operator==(const VoiceParams&) const = default;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string name() const = 0;
    // False when the device cannot be used; the system then plays silently.
    virtual bool Open() = 0;

    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip,
                          const VoiceParams& params) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Started, not stopped, not finished (a paused voice is still playing here).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Playback position in seconds of the clip.
    virtual float PlaybackTime(VoiceId voice) const = 0;

    virtual void SetListener(Vec3 position, Quat rotation) = 0;
    // Called once per frame with the real time that passed.
    virtual void Advance(float realSeconds) = 0;
};

}  // namespace furrow
