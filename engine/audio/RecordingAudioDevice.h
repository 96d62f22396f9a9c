#pragma once
// RecordingAudioDevice: the headless device. It makes no sound; it keeps a record of
// every voice started and its current parameters, and plays them out in time (scaled by
// their pitch) so finished voices end as they would on a real device.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace furrow {

struct VoiceRecord {
    VoiceId id = 0;
    std::string clipName;
    float clipLength = 0;
    VoiceParams atStart;
    VoiceParams current;  // after the latest update
    float time = 0;       // playback position in the clip
    int updates = 0;
    bool paused = false;
    bool stopped = false;   // stopped by the caller
    bool finished = false;  // played to its end

    bool playing() const { return !stopped && !finished; }
    // Playing, not paused, and neither silent nor held at pitch 0.
    bool audible() const { return playing() && !paused && current.volume > 0 && current.pitch > 0; }
};

class RecordingAudioDevice : public AudioDevice {
public:
    // Ended voices beyond this many are forgotten, oldest first, so long runs stay small.
    size_t historyKept = 4096;

    std::string name() const override { return "headless"; }
    bool Open() override { return true; }

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void SetListener(Vec3 position, Quat rotation) override;
    void Advance(float realSeconds) override;

    // Every voice started (oldest first, within the kept history).
    const std::vector<VoiceRecord>& voices() const { return _voices; }
    const VoiceRecord* Find(VoiceId voice) const;
    // Voices of the clip with this name, oldest first.
    std::vector<const VoiceRecord*> VoicesOf(const std::string& clipName) const;
    size_t playingCount() const;
    size_t audibleCount() const;
    size_t voicesStarted() const { return _started; }
    Vec3 listenerPosition() const { return _listenerPosition; }
    Quat listenerRotation() const { return _listenerRotation; }

private:
    VoiceRecord* FindMutable(VoiceId voice);
    void Prune();

    std::vector<VoiceRecord> _voices;  // ordered by id
    VoiceId _nextId = 1;
    size_t _started = 0;
    Vec3 _listenerPosition;
    Quat _listenerRotation;
};

}  // namespace furrow
