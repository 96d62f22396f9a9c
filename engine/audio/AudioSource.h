#pragma once
// AudioSource: plays clips from its object's position. Play starts its own clip (one at a
// time); PlayOneShot adds a clip on top that mixes with whatever else the source plays.
// Changes to volume, pitch, mute, spatial blend or the pose reach the playing voices at
// the end of the frame. Disabling or destroying the source stops its voices.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace furrow {

class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; 0 holds playback
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0;  // 0 flat, 1 positioned in the world
    int priority = 128;      // 0 most important .. 256 least
    bool playOnAwake = true;

    // Starts `clip` from the beginning, replacing the source's own clip if it plays.
    void Play();
    // Stops everything the source plays, one-shots included.
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    // Whether anything (its clip or a one-shot) is playing and not paused.
    bool isPlaying() const;
    // Playback position of the source's own clip, in seconds.
    float time() const;

    // Plays `clip` at `position` on a new object that is destroyed after the clip's length.
    static AudioSource& PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position,
                                        float volume = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Logs once per source when the engine has no audio system.
    AudioSystem* SystemToPlay() const;

    mutable bool _warnedNoSystem = false;
};

}  // namespace furrow
