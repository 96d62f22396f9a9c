/*
 * Plays a scene's sound effects by name through one AudioSource on the same object, and its
 * looping music through a second source made at start. The Play calls look the name up in
 * `gameSounds` and may come before the start step, because each finds the shared source itself.
 * The stored sound setting is read afresh wherever it matters: every frame for the music, at each
 * button sound, and when the button's label and icon are drawn.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundSetting.h"
#include "game/keys/PrefKeys.h"

namespace furrow {

void AudioManager::OnCreate() {
    SetVolume();
}

void AudioManager::OnStart() {
    if (backgroundMusic) {
        SceneObject& music = CreateObject("Background Music");
        auto& source = music.AddComponent<AudioSource>();
        BGMusic = &music;
        BGsource = &source;
        source.priority = 150;
        source.clip = backgroundMusic;
        source.loop = true;
        source.volume = musicVolume;
        source.spatialBlend = 0;
        // Started last, once clip, loop, volume and blend are in place.
        source.Play();
    }
    AttachedSource = GetComponent<AudioSource>();
    if (soundButton) {
        ShowSoundState();
    }
}

// The label and the icon say the setting as it is now, at start and after every toggle.
void AudioManager::ShowSoundState() {
    const bool off = GameSoundIsOff();
    if (soundText) {
        soundText->text = off ? "Sounds : Off" : "Sounds : On";
    }
    ShowButtonImage(off ? soundOff : soundOn);
}

void AudioManager::OnUpdate() {
    if (backgroundMusic && BGsource) {
        // Off means volume 0, not a stopped source, and a changed `musicVolume` is picked up on
        // the next frame.
        BGsource->volume = GameSoundIsOff() ? 0.0f : musicVolume;
    }
    // Slow motion lowers the effects' pitch; a pause holds them.
    if (AttachedSource) {
        AttachedSource->pitch = Time::timeScale;
    }
}

// Banners open while the scene is still being created, before this component's start
// step; their click must not be lost.
void AudioManager::FindAttachedSource() {
    if (AttachedSource.IsEmpty()) {
        AttachedSource = GetComponent<AudioSource>();
    }
}

void AudioManager::SetVolume() {
    AudioListener::volume = Prefs::HasKey(keys::Sound) ? Prefs::GetFloat(keys::Sound, 1.0f) : 1.0f;
}

void AudioManager::PlayMatching(const std::string& name, bool onlyWhenSilent) {
    if (!AttachedSource) {
        return;
    }
    for (const GameSounds& entry : gameSounds) {
        if (entry.soundName != name) {
            continue;
        }
        // Asked again for each matching entry, so a source made busy by one entry holds back the
        // next of the same name.
        if (onlyWhenSilent && AttachedSource->isPlaying()) {
            continue;
        }
        AttachedSource->PlayOneShot(entry.sound);
    }
}

void AudioManager::PlaySound(const std::string& name, bool sound2D) {
    FindAttachedSource();
    if (AttachedSource) {
        // The blend belongs to the shared source and stays as set until the next call changes it.
        AttachedSource->spatialBlend = sound2D ? 0.0f : 1.0f;
    }
    PlayMatching(name, false);
}

void AudioManager::PlaySoundLoop(const std::string& name, bool sound2D) {
    FindAttachedSource();
    if (AttachedSource) {
        AttachedSource->spatialBlend = sound2D ? 0.0f : 1.0f;
    }
    PlayMatching(name, true);
}

void AudioManager::PlaySoundAtLocation(const std::string& name, Vec3 location) {
    FindAttachedSource();
    if (AttachedSource) {
        AttachedSource->spatialBlend = 1.0f;
    }
    // This loop needs no attached source: each match plays at the point itself, where PlayMatching
    // would return early.
    for (const GameSounds& entry : gameSounds) {
        if (entry.soundName == name) {
            AudioSource::PlayClipAtPoint(entry.sound, location, 1.0f);
        }
    }
}

void AudioManager::PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    SceneObject& obj = CreateObject("One shot audio");
    obj.transform().SetPosition(position);
    auto& source = obj.AddComponent<AudioSource>();
    source.spatialBlend = 1.0f;
    source.clip = clip;
    source.volume = volume;
    source.Play();
    // The object lives as long as its clip, so a 3 second clip is removed after 3 seconds; with no
    // clip the delay is 0.
    Destroy(obj, clip ? clip->length() : 0.0f);
}

void AudioManager::PlayButtonSound() {
    PlayButtonSound("Button");
}

void AudioManager::PlayCue(SoundCue cue) {
    // Reported before the name is looked at: EngineStarted has an empty name and so only its
    // caption, while Coins also plays "Coins".
    SoundCues::Heard(cue);
    if (const std::string_view name = CueInfo(cue).sound; !name.empty()) {
        PlayButtonSound(std::string(name));
    }
}

void AudioManager::PlayButtonSound(const std::string& name) {
    // The setting is checked here because PlaySound does not look at it.
    if (GameSoundIsOff()) {
        return;
    }
    PlaySound(name, true);
}

void AudioManager::ToggleSound() {
    if (GameSoundIsOff()) {
        Prefs::SetInt(keys::isSound_Disable, 0);
        AudioListener::volume = 1.0f;
    } else {
        Prefs::SetInt(keys::isSound_Disable, 1);
        AudioListener::volume = 0.0f;
    }
    // Has to follow the store above, since it reads the setting back to choose label and icon.
    ShowSoundState();
}

void AudioManager::ShowButtonImage(const SpritePtr& sprite) {
    if (!soundButton) {
        return;
    }
    if (auto* image = soundButton->GetComponent<Image>()) {
        image->sprite = sprite;
    }
}

}  // namespace furrow
