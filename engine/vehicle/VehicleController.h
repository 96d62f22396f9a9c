#pragma once
// VehicleController: a drivable vehicle (tractor, harvester) as a kinematic bicycle model.
// The rear axle rolls along the heading at a signed speed and the heading turns at
// speed × tan(steer angle) / wheelbase: no tyre slip, no skidding, which is what a heavy farm
// vehicle at field speeds looks like. The object's pivot is midway between the axles.
//
// Stepping: VehicleSystem steps every enabled controller at the start of each frame, in
// sub-steps of at most 1/60 s, so the same inputs and frame times give the same path, bit
// for bit. Without a VehicleSystem the
// vehicle stands still (an error is logged once) until one is added.
//
// Controls are read only while `canControl` is set (the game sets it on exactly one vehicle):
// "Vertical" is throttle forward / reverse (against the direction of travel it brakes
// first), "Horizontal" steers, "Brake" brakes. A vehicle without control brakes to a stop.
// With the throttle released the engine holds the vehicle back (`engineBraking`), so a farm
// vehicle comes to rest within a few metres instead of rolling on.
//
// Placing by hand: Teleport(), or writing the transform directly (hitching does this). Either
// way the vehicle takes the new pose as it is and stands still there: speed and wheel angle
// go to zero, so nothing jumps and no old velocity carries over. A change of the transform
// is noticed at the next step by comparing it with the pose the controller last wrote.
//
// Ground: without `groundProbe` the vehicle stays at the height where it was placed (flat
// ground). With it, the probe gives the ground height under each axle; the vehicle sits on
// it and pitches with the slope. Slopes tilt the body but do not change the speed.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/ActionNames.h"

namespace furrow {

class VehicleController : public Component {
public:
    bool canControl = false;
    std::string throttleAxis = std::string(ActionNames::Vertical);
    std::string steerAxis = std::string(ActionNames::Horizontal);
    std::string brakeButton = std::string(ActionNames::Brake);

    float maxSpeed = 11.0f;              // m/s forward; the governor holds it there
    float maxReverseSpeed = 4.0f;        // m/s backward
    float acceleration = 3.0f;           // m/s² of drive at full throttle
    float brakeDeceleration = 8.0f;      // m/s² with the brake (or full opposite throttle)
    float rollingResistance = 0.4f;      // m/s² whenever the wheels roll
    float drag = 0.004f;                 // 1/m: the deceleration drag × speed² adds
    float engineBraking = 3.0f;          // m/s² while the throttle is released
    float releasedThrottle = 0.05f;      // |throttle| below this counts as released
    float wheelbase = 2.6f;              // m between the axles
    float maxSteerAngle = 35.0f;         // degrees of wheel angle at standstill
    float highSpeedSteerFactor = 0.35f;  // share of maxSteerAngle left at top speed
    float steerSpeed = 90.0f;            // degrees per second the wheels turn
    float steerSensitivity = 1.0f;       // the player's setting: steering input × this
    // The governor's top speed with the steering held at full lock (m/s; 0: no limit). Between
    // straight ahead and full lock the top speed falls in proportion to the steering input,
    // and a vehicle going faster slows at the brakes' rate, so a hard turn at speed is a
    // tight one instead of a wide skid-free arc.
    float fullLockSpeed = 0;
    // While the leading edge is pressed against an obstacle and the wheels are steered, the
    // body pivots on a corner of that edge as if rolling at this speed (m/s), so steering
    // swings it off the obstacle instead of leaving it stuck until it reverses.
    float scrapeSpeed = 2.0f;
    float engineResponse = 5.0f;  // per second: how fast engineRpm follows the load

    // Ground height (y) under a world point, or nothing where there is no ground.
    std::function<std::optional<float>(Vec3)> groundProbe;
    // Whether something solid stands on the straight path between two world points. A
    // step whose leading edge (nose going forward, tail in reverse) would cross an obstacle
    // anywhere across the footprint's width is not taken: the vehicle stops against it (and,
    // steered, pivots off it; see `scrapeSpeed`).
    std::function<bool(Vec3 from, Vec3 to)> obstacleProbe;
    float length = 4.0f;  // m from nose to tail of the body, centred on the pivot
    float width = 0;      // m across; 0 checks along the centre line only
    // What sticks out beyond the body (a header in front, a hitched machine behind), in m;
    // the game sets them as parts come and go.
    float frontOverhang = 0;
    float rearOverhang = 0;

    // Read-outs of the last step.
    float speed() const { return _speed; }             // m/s along the heading, < 0 reversing
    Vec3 velocity() const { return _velocity; }        // m/s, world, over the last step
    float throttleInput() const { return _throttle; }  // [-1, 1] as read from the controls
    float steerInput() const { return _steer; }        // [-1, 1], positive to the right
    bool brakeInput() const { return _brake; }         // a vehicle without control reads true
    float steerAngle() const { return _steerAngle; }   // degrees of wheel angle, + right
    float heading() const { return _yaw; }             // degrees of yaw, 0 along +Z, 90 along +X
    float engineRpm() const { return _rpm; }           // 0 idle .. 1 at the governed top speed
    float engineLoad() const { return _load; }         // 0..1 share of full drive in use
    // Counts the poses taken from outside (Teleport, a transform written by hand, being
    // enabled); a follow camera cuts instead of swinging when it changes.
    int placements() const { return _placements; }

    // Puts the vehicle at rest at this pose (only the rotation's heading is kept; the
    // ground, or level, decides the pitch).
    void Teleport(Vec3 position, Quat rotation);

    // One step of `dt` seconds; VehicleSystem calls it.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Register();
    void ReadControls();
    void StepSpeed(float dt);
    void StepSteering(float dt);
    void StepEngine(float dt);
    void TakePose();
    void WritePose();
    float TopSpeedAhead() const;
    bool Blocked(Vec3 from, float fromYaw, Vec3 to, float toYaw, bool forward) const;
    bool PivotOffObstacle(float steerAngle, bool forward, float dt);

    Vec3 _position;
    float _yaw = 0;
    float _speed = 0;
    float _throttle = 0;
    float _steer = 0;
    bool _brake = false;
    float _steerAngle = 0;
    float _rpm = 0;
    float _load = 0;
    int _placements = 0;
    Vec3 _velocity;
    bool _hasPose = false;
    bool _registered = false;
    bool _reportedNoSystem = false;
    // What the last write left in the transform, to notice writes by others.
    Vec3 _writtenLocalPosition;
    Quat _writtenLocalRotation;
};

}  // namespace furrow
