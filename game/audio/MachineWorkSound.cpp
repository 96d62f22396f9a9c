/*
 * Keeps the work loop's mute and pitch in step with the sound setting and time scale, once on
 * enable and then every frame.
 */
#include "game/audio/MachineWorkSound.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/audio/SoundCue.h"
#include "game/audio/SoundSetting.h"

namespace furrow {

void MachineWorkSound::OnEnable() {
    Apply();
    SoundCues::Heard(SoundCue::MachineWorking);
}

void MachineWorkSound::OnUpdate() {
    Apply();
}

void MachineWorkSound::Apply() {
    if (source.IsEmpty()) {
        source = GetComponent<AudioSource>();
    }
    if (AudioSource* s = source.Get()) {
        s->mute = GameSoundIsOff();
        // A negative time scale counts as 0.
        s->pitch = std::max(Time::timeScale, 0.0f);
    }
}

}  // namespace furrow
