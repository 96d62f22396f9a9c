#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/vehicle/VehicleSystem.h"

namespace furrow {
namespace {

float MoveToward(float value, float target, float maxStep) {
    if (value < target) {
        return std::min(value + maxStep, target);
    }
    return std::max(value - maxStep, target);
}

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

Vec3 Ahead(float yawDegrees) {
    float r = yawDegrees * kDeg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}

}  // namespace

void VehicleController::OnEnable() {
    TakePose();
    WritePose();
    Register();
}

void VehicleController::OnDisable() {
    if (VehicleSystem* system = VehicleSystem::Find()) {
        system->Remove(*this);
    }
    _registered = false;
}

void VehicleController::OnUpdate() {
    // The system may be added after the scene that holds the vehicle.
    if (!_registered) {
        Register();
    }
}

void VehicleController::Register() {
    if (VehicleSystem* system = VehicleSystem::Find()) {
        system->Add(*this);
        _registered = true;
    } else if (!_reportedNoSystem) {
        _reportedNoSystem = true;
        Log::Error("[vehicle] " + object().name() +
                   ": no VehicleSystem is running; the vehicle stands still");
    }
}

void VehicleController::Teleport(Vec3 position, Quat rotation) {
    transform().SetPositionAndRotation(position, rotation);
    TakePose();
    // Written back at once, so the recorded pose matches and the next step does not count this
    // placement twice.
    WritePose();
}

void VehicleController::TakePose() {
    const Transform& t = transform();
    _position = t.position();
    Vec3 f = t.rotation() * Vec3::Forward();
    if (f.x * f.x + f.z * f.z > 1e-8f) {
        _yaw = WrapDegrees(std::atan2(f.x, f.z) * kRad2Deg);
    } else {
        // Nose straight up or down: the heading is wherever the roof points.
        Vec3 u = t.rotation() * Vec3::Up();
        // The factor -f.y reverses the roof direction when the nose is up: f.y = 1 and u = (0, 0,
        // -1) give heading 0. Nose down uses it as it is.
        _yaw = WrapDegrees(std::atan2(-f.y * u.x, -f.y * u.z) * kRad2Deg);
    }
    _speed = 0;
    _steerAngle = 0;
    _load = 0;
    _velocity = {};
    ++_placements;
}

void VehicleController::WritePose() {
    float pitch = 0;
    if (groundProbe) {
        Vec3 half = Ahead(_yaw) * (std::max(wheelbase, 0.1f) * 0.5f);
        std::optional<float> front = groundProbe(_position + half);
        std::optional<float> rear = groundProbe(_position - half);
        if (front && rear) {
            _position.y = (*front + *rear) * 0.5f;
            // Nose up is a negative pitch (positive pitch tilts forward down).
            pitch = std::atan2(*rear - *front, std::max(wheelbase, 0.1f)) * kRad2Deg;
        } else if (front || rear) {
            _position.y = front ? *front : *rear;
        }
    }
    Transform& t = transform();
    t.SetPositionAndRotation(_position, Quat::Euler(pitch, _yaw, 0));
    // Read back rather than computed, so the exact comparison in Step() holds unless someone else
    // writes. Local values leave a parent's own movement out of it.
    _writtenLocalPosition = t.localPosition();
    _writtenLocalRotation = t.localRotation();
    _hasPose = true;
}

void VehicleController::ReadControls() {
    if (canControl) {
        _throttle = std::clamp(Input::GetAxis(throttleAxis), -1.0f, 1.0f);
        // Clamped after the sensitivity, so a high setting reaches full lock sooner but never
        // turns further.
        _steer = std::clamp(Input::GetAxis(steerAxis) * steerSensitivity, -1.0f, 1.0f);
        _brake = Input::GetButton(brakeButton);
    } else {
        _throttle = 0;
        _steer = 0;
        _brake = true;
    }
}

bool VehicleController::Blocked(Vec3 from, float fromYaw, Vec3 to, float toYaw,
                                bool forward) const {
    // Signed distance from the pivot to the leading edge: with length 4 and no overhang, 2 going
    // forward and -2 in reverse. Step() has checked that obstacleProbe is set.
    const float reach = forward ? length * 0.5f + frontOverhang : -(length * 0.5f + rearOverhang);
    const Vec3 lift{0, 0.5f, 0};
    const Vec3 a = from + Ahead(fromYaw) * reach + lift;
    const Vec3 b = to + Ahead(toYaw) * reach + lift;
    if (width <= 0) {
        return obstacleProbe(a, b);
    }
    // The paths of both corners and of the middle of the leading edge, and the edge itself
    // where the step would leave it: together they meet anything thicker than one step that
    // the edge would sweep through.
    const Vec3 fromSide = Ahead(fromYaw + 90) * (width * 0.5f);
    const Vec3 toSide = Ahead(toYaw + 90) * (width * 0.5f);
    return obstacleProbe(a, b) || obstacleProbe(a - fromSide, b - toSide) ||
           obstacleProbe(a + fromSide, b + toSide) || obstacleProbe(b - toSide, b + toSide);
}

bool VehicleController::PivotOffObstacle(float steerAngle, bool forward, float dt) {
    if (scrapeSpeed <= 0 || std::fabs(steerAngle) < 1e-3f) {
        return false;
    }
    const float base = std::max(wheelbase, 0.1f);
    const float turn =
        (forward ? scrapeSpeed : -scrapeSpeed) * std::tan(steerAngle * kDeg2Rad) / base * dt;
    const float toYaw = WrapDegrees(_yaw + turn * kRad2Deg);
    const float reach = forward ? length * 0.5f + frontOverhang : -(length * 0.5f + rearOverhang);
    // Either corner of the leading edge may be the one that touches; the first whose pivot
    // moves neither end into an obstacle is taken.
    for (const float side : {-0.5f, 0.5f}) {
        const Vec3 corner = _position + Ahead(_yaw) * reach + Ahead(_yaw + 90) * (width * side);
        // A millimetre back off the obstacle, so rounding never lets the corner creep into it.
        const Vec3 pivot = corner - Ahead(toYaw) * reach - Ahead(toYaw + 90) * (width * side) -
                           Ahead(_yaw) * (forward ? 1e-3f : -1e-3f);
        const Vec3 to{pivot.x, _position.y, pivot.z};
        // The far end swings the most: it may not sweep into anything either.
        if (!Blocked(_position, _yaw, to, toYaw, forward) &&
            !Blocked(_position, _yaw, to, toYaw, !forward)) {
            _position = to;
            _yaw = toYaw;
            return true;
        }
    }
    return false;
}

float VehicleController::TopSpeedAhead() const {
    return std::max(_speed >= 0 ? maxSpeed : maxReverseSpeed, 0.01f);
}

void VehicleController::StepSteering(float dt) {
    float ratio = Clamp01(std::fabs(_speed) / std::max(maxSpeed, 0.01f));
    // With the defaults, full input gives 35 degrees at rest, about 23.6 at 5.5 m/s and 12.25 at
    // 11 m/s.
    float limit = maxSteerAngle * Lerp(1.0f, highSpeedSteerFactor, ratio);
    float target = _steer * limit;
    _steerAngle = steerSpeed > 0 ? MoveToward(_steerAngle, target, steerSpeed * dt) : target;
}

void VehicleController::StepSpeed(float dt) {
    float v = _speed;
    _load = 0;
    if (_brake) {
        v = MoveToward(v, 0, brakeDeceleration * dt);
    } else if (std::fabs(_throttle) < releasedThrottle) {
        v = MoveToward(v, 0, engineBraking * dt);
    } else {
        bool against = (v > 0 && _throttle < 0) || (v < 0 && _throttle > 0);
        if (against) {
            v = MoveToward(v, 0, brakeDeceleration * std::fabs(_throttle) * dt);
        } else {
            v += _throttle * acceleration * dt;
            _load = std::fabs(_throttle);
        }
    }
    v = MoveToward(v, 0, (rollingResistance + drag * v * v) * dt);
    v = std::clamp(v, -std::max(maxReverseSpeed, 0.0f), std::max(maxSpeed, 0.0f));
    if (fullLockSpeed > 0) {
        float forwardTop = std::max(maxSpeed, 0.0f);
        float reverseTop = std::max(maxReverseSpeed, 0.0f);
        const float share = std::fabs(_steer);
        forwardTop = Lerp(forwardTop, std::min(fullLockSpeed, forwardTop), share);
        reverseTop = Lerp(reverseTop, std::min(fullLockSpeed, reverseTop), share);
        // Steered in hard above the governed speed: held back at the brakes' rate, never
        // faster than the player's own braking would.
        if (v > forwardTop) {
            v = std::max(std::min(v, _speed - brakeDeceleration * dt), forwardTop);
            _load = 0;
        } else if (v < -reverseTop) {
            v = std::min(std::max(v, _speed + brakeDeceleration * dt), -reverseTop);
            _load = 0;
        }
    }
    _speed = v;
}

void VehicleController::StepEngine(float dt) {
    // Half the load sets a floor, so full throttle at standstill heads for 0.5 before the speed
    // builds.
    float target = std::max(Clamp01(std::fabs(_speed) / TopSpeedAhead()), 0.5f * _load);
    _rpm += (target - _rpm) * Clamp01(engineResponse * dt);
}

void VehicleController::Step(float dt) {
    if (dt <= 0) {
        return;
    }
    const Transform& t = transform();
    if (!_hasPose || !(t.localPosition() == _writtenLocalPosition) ||
        !(t.localRotation() == _writtenLocalRotation)) {
        TakePose();
    }
    ReadControls();
    StepSteering(dt);
    StepSpeed(dt);

    // The rear axle runs along the heading; the pivot sits midway between the axles.
    const float base = std::max(wheelbase, 0.1f);
    const Vec3 start = _position;
    const float startYaw = _yaw;
    const float turn = _speed * std::tan(_steerAngle * kDeg2Rad) / base * dt;  // radians
    const float travel = _speed * dt;
    // Chord of the arc the rear axle drives in this step (exact for a constant turn).
    const float chord =
        std::fabs(turn) > 1e-6f ? travel * std::sin(turn * 0.5f) / (turn * 0.5f) : travel;
    Vec3 rear = _position - Ahead(_yaw) * (base * 0.5f);
    rear += Ahead(_yaw + turn * 0.5f * kRad2Deg) * chord;
    _yaw = WrapDegrees(_yaw + turn * kRad2Deg);
    Vec3 pivot = rear + Ahead(_yaw) * (base * 0.5f);
    const Vec3 next{pivot.x, _position.y, pivot.z};
    if (obstacleProbe && travel != 0 && Blocked(start, startYaw, next, _yaw, travel > 0)) {
        _yaw = startYaw;
        const bool pivoted = PivotOffObstacle(_steerAngle, travel > 0, dt);
        // Pivoting, the wheels keep rolling at a crawl, so the vehicle drives on once clear.
        _speed = pivoted ? std::clamp(_speed, -scrapeSpeed, scrapeSpeed) : 0;
        StepEngine(dt);
        WritePose();
        _velocity = pivoted ? (_position - start) / dt : Vec3{};
        return;
    }
    _position = next;

    StepEngine(dt);
    WritePose();
    _velocity = (_position - start) / dt;
}

}  // namespace furrow
