#pragma once
// FollowCamera: the chase camera that the game points at the vehicle the player drives.
// After all updates of a frame (so it sees this frame's vehicle pose) it stands `distance`
// behind the target, horizontally and exactly, with its heading and height damped toward
// the target's, and looks at a point `lookHeight` above the target's pivot. It cuts to its
// place instead of swinging when the target changes or is placed by hand.
//
// `target` is public: the game's own camera code may read it and move the camera itself;
// disable this component then, and it only holds the target.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/VehicleController.h"

namespace furrow {

class FollowCamera : public Component {
public:
    Ref<VehicleController> target;
    float distance = 8.0f;         // m behind the target
    float height = 3.5f;           // m above the target's pivot
    float lookHeight = 1.5f;       // m above the pivot where the camera aims
    float rotationDamping = 3.0f;  // per second, heading
    float heightDamping = 3.0f;    // per second

    void SetTarget(VehicleController* vehicle);
    // Puts the camera in its place at once on the next step.
    void Cut() { _cut = true; }

    void OnEnable() override { _cut = true; }
    void OnAfterUpdate() override;

private:
    Ref<VehicleController> _followed;
    int _placements = 0;
    bool _cut = true;
    float _yaw = 0;
    float _height = 0;
};

}  // namespace furrow
