#pragma once
// AudioSystem: owns the audio device and the voices of every source. Each frame it plays
// the device forward by the real time that passed, forgets voices that ended, and sends
// changed source settings (pitch following the time scale, the master volume, poses)
// and the listener's pose to the device.

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace furrow {

class AudioSource;
class AudioClip;

class AudioSystem : public EngineSystem {
public:
    // Without a device the headless one is used; a device that fails to open is replaced
    // by it too, after one log line, so the game runs on silently. Starts a session: the
    // master volume goes back to 1.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);

    AudioDevice& device() const { return *_device; }
    // True when the requested device could not be opened.
    bool silent() const { return _silent; }

    void OnFrameBegin() override;
    void OnLateFrame() override;

    // The audio system of the current engine, if it has one.
    static AudioSystem* Find();

    // Called by AudioSource.
    void PlayMain(AudioSource& source);
    void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                     float volumeScale);
    void StopAll(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float MainTime(const AudioSource& source) const;
    size_t voiceCount() const { return _voices.size(); }

private:
    struct Voice {
        VoiceId id;
        Ref<AudioSource> source;
        const AudioSource* owner;  // for lookups; valid while `source` is alive
        float volumeScale;
        bool main;
        bool paused;
        VoiceParams sent;
    };

    VoiceParams ParamsFor(const AudioSource& source, const Voice& voice) const;
    void Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale,
               bool main);
    bool Owns(const Voice& v, const AudioSource& s) const;

    std::unique_ptr<AudioDevice> _device;
    bool _silent = false;
    std::vector<Voice> _voices;
    bool _warnedListeners = false;
};

}  // namespace furrow
