#pragma once
// VehicleEngineSound: a drivable vehicle's engine hum, played by a looping AudioSource on the
// same object. The pitch rises with the engine's revs, the driven vehicle is heard well
// over the parked ones, the sound setting mutes it, and the time scale scales the pitch so
// slow motion drops it and a pause holds it.
//
// Taking the controls is the engine starting, a cue the caption line shows.
//
// Add it before its AudioSource: its enable hook then sets the source up before the
// source's own starts the loop, so the first moment already sounds right.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/VehicleController.h"

namespace furrow {

class VehicleEngineSound : public Component {
public:
    // Both are looked up on the same object when left empty.
    Ref<VehicleController> vehicle;
    Ref<AudioSource> source;

    float idlePitch = 0.8f;
    float rpmPitch = 0.9f;       // added at full revs
    float pitchResponse = 4.0f;  // per game second, so the pitch glides with the revs
    float drivenVolume = 0.7f;
    float parkedVolume = 0.12f;
    float volumeResponse = 3.0f;  // per real second: switching vehicles fades, even paused
    // The driven engine is heard from the cab as much as from outside; parked ones stand
    // fully in the world.
    float drivenSpatialBlend = 0.5f;

    // The smoothed pitch before the time scale, and the smoothed volume.
    float enginePitch() const { return _pitch; }
    float engineVolume() const { return _volume; }

    void OnEnable() override;
    void OnUpdate() override;

private:
    bool FindParts();
    float TargetPitch() const;
    float TargetVolume() const;
    void Apply();

    float _pitch = 0;
    float _volume = 0;
    // The vehicle had the controls when last looked at in running time; the engine is heard
    // starting when it takes them.
    bool _driven = false;
};

}  // namespace furrow
