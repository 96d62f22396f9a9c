/*
 * Turns calls on a source into calls on the current engine's audio system, which holds the voices;
 * the source itself keeps only settings. The system is looked up on each call. Without one,
 * stopping and pausing do nothing and the queries return false or 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"

namespace furrow {
namespace {

// OnDisable is what silences a source, so a voice started while it is already disabled would miss
// that stop.
bool CanPlay(const AudioSource& s) {
    if (!s.isActiveAndEnabled()) {
        Log::Warning("[audio] \"" + s.name() + "\" cannot play while disabled or inactive");
        return false;
    }
    return true;
}

}  // namespace

AudioSystem* AudioSource::SystemToPlay() const {
    AudioSystem* sys = AudioSystem::Find();
    if (!sys && !_warnedNoSystem) {
        // The flag is mutable so that this const method can set it, and it is not cleared again.
        _warnedNoSystem = true;
        Log::Warning("[audio] no audio system; \"" + name() + "\" cannot play");
    }
    return sys;
}

void AudioSource::Play() {
    if (!CanPlay(*this)) {
        return;
    }
    if (!clip) {
        Log::Warning("[audio] \"" + name() + "\" has no clip to play");
        return;
    }
    if (AudioSystem* sys = SystemToPlay()) {
        sys->PlayMain(*this);
    }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay(*this)) {
        return;
    }
    if (!oneShot) {
        Log::Warning("[audio] \"" + name() + "\" was given no clip to play once");
        return;
    }
    if (AudioSystem* sys = SystemToPlay()) {
        sys->PlayOneShot(*this, oneShot, volumeScale);
    }
}

void AudioSource::Stop() {
    if (AudioSystem* sys = AudioSystem::Find()) {
        sys->StopAll(*this);
    }
}

void AudioSource::Pause() {
    if (AudioSystem* sys = AudioSystem::Find()) {
        sys->SetPaused(*this, true);
    }
}

void AudioSource::UnPause() {
    if (AudioSystem* sys = AudioSystem::Find()) {
        sys->SetPaused(*this, false);
    }
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = AudioSystem::Find();
    return sys && sys->IsPlaying(*this);
}

float AudioSource::time() const {
    AudioSystem* sys = AudioSystem::Find();
    return sys ? sys->MainTime(*this) : 0;
}

AudioSource& AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position,
                                          float volume) {
    SceneObject& obj = CreateObject("One shot audio");
    obj.transform().SetPosition(position);
    auto& src = obj.AddComponent<AudioSource>();
    src.clip = clip;
    src.spatialBlend = 1;
    src.volume = volume;
    // The voice takes its first parameters from the source during this call, so the blend and
    // volume must be set before it.
    src.Play();
    // The clip's length fits the playing time because pitch stays at 1 here. With no clip the
    // delay is 0, and the returned reference does not outlive the object.
    Destroy(obj, clip ? clip->length() : 0);
    return src;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace furrow
