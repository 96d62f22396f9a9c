/*
 * Keeps one record per playing voice and holds the device in step with the sources. Starting a
 * clip adds a record with the parameters last sent, OnFrameBegin advances the device and drops
 * finished voices, and OnLateFrame sends what changed since. A voice whose source has died is
 * stopped on the device before its record goes, as its id would be lost afterwards.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace furrow {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) {
    // The volume is static and would otherwise carry over from an earlier system; playerVolume is
    // left as it is.
    AudioListener::volume = 1;
    if (device && !device->Open()) {
        Log::Warning("[audio] cannot open the audio device \"" + device->name() +
                     "\"; playing silently");
        device.reset();
        _silent = true;
    }
    // From here on _device is not null, so the other methods use it unchecked.
    _device = device ? std::move(device) : std::make_unique<RecordingAudioDevice>();
}

AudioSystem* AudioSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

// The address alone is not enough, since a new source may be allocated where a destroyed one used
// to be.
bool AudioSystem::Owns(const Voice& v, const AudioSource& s) const {
    return v.owner == &s && v.source.IsAlive();
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& s, const Voice& v) const {
    VoiceParams p;
    float master = Clamp01(AudioListener::volume) * Clamp01(AudioListener::playerVolume);
    // Volume 0.5, scale 2 and master 0.5 give 0.5. The scale has no upper limit, so the result can
    // exceed 1.
    p.volume = s.mute ? 0.0f : Clamp01(s.volume) * std::max(v.volumeScale, 0.0f) * master;
    p.pitch = std::max(s.pitch, 0.0f);
    // One-shots ignore the source's loop setting, or they would never finish by themselves.
    p.loop = v.main && s.loop;
    p.spatialBlend = Clamp01(s.spatialBlend);
    p.position = s.transform().position();
    p.priority = std::clamp(s.priority, 0, 256);
    return p;
}

void AudioSystem::Start(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float scale,
                        bool main) {
    Voice v{0, Ref<AudioSource>(s), &s, scale, main, false, {}};
    // ParamsFor reads the scale and main flag from the record, so it is filled in before the
    // device supplies the id.
    v.sent = ParamsFor(s, v);
    v.id = _device->Start(clip, v.sent);
    _voices.push_back(std::move(v));
}

void AudioSystem::PlayMain(AudioSource& s) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        // Only the source's own clip is replaced; its one-shots play on.
        if (it->main && Owns(*it, s)) {
            _device->Stop(it->id);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
    Start(s, s.clip, 1, true);
}

void AudioSystem::PlayOneShot(AudioSource& s, const std::shared_ptr<AudioClip>& clip,
                              float volumeScale) {
    Start(s, clip, volumeScale, false);
}

void AudioSystem::StopAll(const AudioSource& s) {
    std::erase_if(_voices, [&](const Voice& v) {
        // Compares the address only, so unlike Owns it does not depend on the reference still
        // being alive.
        if (v.owner != &s) {
            return false;
        }
        _device->Stop(v.id);
        return true;
    });
}

void AudioSystem::SetPaused(const AudioSource& s, bool paused) {
    for (Voice& v : _voices) {
        // Skips voices already in the wanted state. A voice started after a pause begins unpaused.
        if (Owns(v, s) && v.paused != paused) {
            v.paused = paused;
            _device->SetPaused(v.id, paused);
        }
    }
}

bool AudioSystem::IsPlaying(const AudioSource& s) const {
    return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) {
        return Owns(v, s) && !v.paused && _device->IsPlaying(v.id);
    });
}

float AudioSystem::MainTime(const AudioSource& s) const {
    for (const Voice& v : _voices) {
        if (v.main && Owns(v, s)) {
            return _device->PlaybackTime(v.id);
        }
    }
    return 0;
}

void AudioSystem::OnFrameBegin() {
    // Advancing first lets voices that end within this step be dropped in the same frame.
    _device->Advance(Time::unscaledDeltaTime);
    std::erase_if(_voices, [&](const Voice& v) {
        if (!v.source.IsAlive()) {
            _device->Stop(v.id);
            return true;
        }
        // The device counts a paused voice as playing, so its record is kept.
        return !_device->IsPlaying(v.id);
    });
}

void AudioSystem::OnLateFrame() {
    for (auto it = _voices.begin(); it != _voices.end();) {
        AudioSource* s = it->source.Get();
        if (!s) {
            _device->Stop(it->id);
            it = _voices.erase(it);
            continue;
        }
        VoiceParams p = ParamsFor(*s, *it);
        // Position is part of the comparison, so moving the source is enough to cause an update.
        if (!(p == it->sent)) {
            _device->Update(it->id, p);
            it->sent = p;
        }
        ++it;
    }
    if (AudioListener* l = AudioListener::active()) {
        _device->SetListener(l->transform().position(), l->transform().rotation());
        int n = AudioListener::activeCount();
        if (n > 1 && !_warnedListeners) {
            Log::Warning("[audio] " + std::to_string(n) + " audio listeners are active; \"" +
                         l->name() + "\" is used");
        }
        // Warns once when a second listener appears, and again only after the count has dropped to
        // one in between.
        _warnedListeners = n > 1;
    }
}

}  // namespace furrow
