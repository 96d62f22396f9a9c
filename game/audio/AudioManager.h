#pragma once
// AudioManager: the scene's named sound effects, its looping background music and the
// sound setting ("soundStatus": 0 on, non-zero off).

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundCue.h"

namespace furrow {

class AudioManager : public Component {
public:
    struct GameSounds {
        std::string soundName;  // compared exactly, case-sensitive
        std::shared_ptr<AudioClip> sound;
    };

    Ref<SceneObject> soundButton;
    SpritePtr soundOn;
    SpritePtr soundOff;
    Ref<Text> soundText;
    // Searched front to back; every entry with a matching name plays.
    std::vector<GameSounds> gameSounds;
    std::shared_ptr<AudioClip> backgroundMusic;
    Ref<SceneObject> BGMusic;
    Ref<AudioSource> BGsource;
    Ref<AudioSource> AttachedSource;
    float musicVolume = 0.5f;
    // Level-complete and level-failed music, kept for the scene; nothing plays them yet.
    std::shared_ptr<AudioClip> LCMusic;
    std::shared_ptr<AudioClip> LFMusic;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // Master volume from the float "Sound", 1.0 when it was never stored.
    void SetVolume();
    void PlaySound(const std::string& name, bool sound2D);
    // Starts a matching clip only while the own source is silent, so per-frame calls
    // do not stack copies.
    void PlaySoundLoop(const std::string& name, bool sound2D);
    void PlaySoundAtLocation(const std::string& name, Vec3 location);
    void PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume);
    void PlayButtonSound();
    void PlayButtonSound(const std::string& name);
    void ToggleSound();
    // A sound that carries meaning: played flat as PlayButtonSound plays its name (silent
    // while sound is off), and heard by the caption line either way.
    void PlayCue(SoundCue cue);

    FURROW_CALLS(AudioManager, FURROW_CALL_AS("PlayButtonSound", PlayButtonSoundDefault),
                 FURROW_CALL(ToggleSound), FURROW_CALL(SetVolume))

private:
    void PlayButtonSoundDefault() { PlayButtonSound(); }
    void FindAttachedSource();
    void ShowButtonImage(const SpritePtr& sprite);
    void ShowSoundState();
    void PlayMatching(const std::string& name, bool onlyWhenSilent);
};

}  // namespace furrow
