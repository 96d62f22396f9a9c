/*
 * Keeps a smoothed heading and height and rebuilds the camera's pose from them after each frame's
 * updates. A cut copies the wanted values straight into that pair; otherwise both close part of
 * the gap. The pivot itself is followed without delay.
 */
#include "engine/vehicle/FollowCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"

namespace furrow {
namespace {

float YawOf(const Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

}  // namespace

void FollowCamera::SetTarget(VehicleController* vehicle) {
    target = vehicle;
    _cut = true;
}

void FollowCamera::OnAfterUpdate() {
    VehicleController* v = target.Get();
    if (!v) {
        return;
    }
    const Vec3 pivot = v->transform().position();
    // From the transform, not the model: a turn by hand shows before the vehicle's next step.
    const float wantedYaw = YawOf(v->transform());
    const float wantedHeight = pivot.y + height;
    // The count is read again on every cut, so several placements between two frames cause one
    // cut.
    if (_cut || !(_followed == target) || v->placements() != _placements) {
        _cut = false;
        _followed = target;
        _placements = v->placements();
        _yaw = wantedYaw;
        _height = wantedHeight;
    } else {
        const float dt = Time::deltaTime;
        _yaw = LerpAngle(_yaw, wantedYaw, rotationDamping * dt);
        // Clamped so a long frame cannot overshoot: 3 per second over 0.5 s gives 1.5, used as 1.
        _height = Lerp(_height, wantedHeight, Clamp01(heightDamping * dt));
    }
    const float r = _yaw * kDeg2Rad;
    Vec3 place = pivot - Vec3{std::sin(r), 0, std::cos(r)} * distance;
    place.y = _height;
    Transform& t = transform();
    t.SetPosition(place);
    t.LookAt(pivot + Vec3::Up() * lookHeight);
}

}  // namespace furrow
