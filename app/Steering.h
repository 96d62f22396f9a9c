#pragma once
// How the autoplay driver steers: shortest paths of bounded curvature between two poses
// (made of left arcs, right arcs and straights, the classic six words), and a pure-pursuit
// follower that turns a path into the player's driving axes for one vehicle.
//
// Poses are on the ground plane: x east, z north, yaw in degrees (0 north, 90 east), as the
// vehicles use.

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace furrow {

class VehicleController;

struct GroundPose {
    float x = 0;
    float z = 0;
    float yaw = 0;
};

// Points every `step` metres along the shortest path from `from` to `to` whose turns are
// no tighter than `radius`, ending exactly at `to`. Empty only when the radius is not
// positive.
std::vector<Vec2> ShortestTurningPath(GroundPose from, GroundPose to, float radius,
                                      float step = 0.5f);
// Its length in metres (the same search, without the points).
float ShortestTurningLength(GroundPose from, GroundPose to, float radius);

// A straight run from a to b, a point every `step` metres, b included.
void AppendLine(std::vector<Vec2>& path, Vec2 a, Vec2 b, float step = 0.5f);

// The tightest turn the vehicle can hold at `speed`, in metres.
float TurnRadiusAt(const VehicleController& vehicle, float speed);

// The driving axes a player would hold this frame.
struct DriveInput {
    float throttle = 0;  // "Vertical"
    float steer = 0;     // "Horizontal"
    bool brake = false;  // "Brake"
};

class PathFollower {
public:
    // `cruise` on straights, `turnSpeed` where the path bends; `stopAtEnd` brakes to rest
    // on the last point.
    void SetPath(std::vector<Vec2> path, float cruise, float turnSpeed, bool stopAtEnd);
    bool HasPath() const { return !_path.empty(); }
    // Within `slack` metres of the last point (and at rest, when stopping there).
    bool Arrived(const VehicleController& vehicle, float slack = 1.5f) const;
    float Remaining() const;

    DriveInput Drive(const VehicleController& vehicle);

private:
    std::vector<Vec2> _path;
    size_t _index = 0;
    float _cruise = 6;
    float _turnSpeed = 2.5f;
    bool _stopAtEnd = true;
};

}  // namespace furrow
