#include "game/audio/VehicleEngineSound.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/audio/SoundCue.h"
#include "game/audio/SoundSetting.h"

namespace furrow {

bool VehicleEngineSound::FindParts() {
    if (vehicle.IsEmpty()) {
        vehicle = GetComponent<VehicleController>();
    }
    if (source.IsEmpty()) {
        source = GetComponent<AudioSource>();
    }
    return vehicle && source;
}

float VehicleEngineSound::TargetPitch() const {
    // With the default fields, revs of 0, 0.5 and 1 give 0.8, 1.25 and 1.7.
    return idlePitch + rpmPitch * Clamp01(vehicle->engineRpm());
}

float VehicleEngineSound::TargetVolume() const {
    return vehicle->canControl ? drivenVolume : parkedVolume;
}

// Starts at the targets: a vehicle shown again must not glide up from where it was hidden.
void VehicleEngineSound::OnEnable() {
    if (!FindParts()) {
        return;
    }
    _pitch = TargetPitch();
    _volume = TargetVolume();
    source->loop = true;
    Apply();
}

void VehicleEngineSound::OnUpdate() {
    if (!FindParts()) {
        return;
    }
    _pitch += (TargetPitch() - _pitch) * Clamp01(pitchResponse * Time::deltaTime);
    _volume += (TargetVolume() - _volume) * Clamp01(volumeResponse * Time::unscaledDeltaTime);
    Apply();
    // Behind a panel nothing starts yet: the cue waits for the game to run.
    if (Time::timeScale > 0 && vehicle->canControl != _driven) {
        _driven = vehicle->canControl;
        if (_driven) {
            SoundCues::Heard(SoundCue::EngineStarted);
        }
    }
}

void VehicleEngineSound::Apply() {
    AudioSource& s = *source;
    s.pitch = _pitch * std::max(Time::timeScale, 0.0f);
    s.volume = _volume;
    s.mute = GameSoundIsOff();
    s.spatialBlend = vehicle->canControl ? drivenSpatialBlend : 1.0f;
}

}  // namespace furrow
