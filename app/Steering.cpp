/*
 * Plans drivable paths between two ground poses and turns a path into throttle, steering and
 * brake. Planning converts the poses to a plane with counter-clockwise angles, builds up to six
 * arc-and-straight words from closed forms, drives each one to see whether it lands on the goal,
 * and samples the shortest that does. PathFollower takes any list of points: SetPath starts it at
 * the first point, and each Drive call moves its index forward, which Remaining and Arrived then
 * read. Points are Vec2 whose y holds the world's z.
 */
#include "app/Steering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/VehicleController.h"

namespace furrow {

namespace {

constexpr float kTwoPi = 2 * kPi;

// Brings an angle into one positive turn. fmod keeps the sign of its input, so -90 degrees stays
// negative and needs a full turn added to become 270.
float Wrap(float a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// The ground plane as a mathematician draws it: X east, Y north, angles counter-clockwise
// from east. A left turn is counter-clockwise.
struct PlanePose {
    float x, y, theta;
};

// Yaw runs clockwise from north and theta counter-clockwise from east, hence the subtraction: yaw
// 0 gives 90 degrees, yaw 90 gives 0.
PlanePose ToPlane(GroundPose p) {
    return {p.x, p.z, (90 - p.yaw) * kPi / 180};
}

enum class Turn { Left, Straight, Right };

struct Word {
    std::array<Turn, 3> turns;
    std::array<float, 3> lengths;  // radians for arcs, metres / radius for the straight
    float Total() const { return lengths[0] + lengths[1] + lengths[2]; }
};

// Moves a pose along one segment. For an arc, the circle's centre lies one radius to the side of
// the heading, and the new position is read off that circle at the new angle. Theta is not
// wrapped, so callers compare it modulo a full turn.
PlanePose Advance(PlanePose p, Turn turn, float length, float radius) {
    switch (turn) {
        case Turn::Straight:
            return {p.x + length * radius * std::cos(p.theta),
                    p.y + length * radius * std::sin(p.theta), p.theta};
        case Turn::Left: {
            const float cx = p.x - radius * std::sin(p.theta);
            const float cy = p.y + radius * std::cos(p.theta);
            const float t = p.theta + length;
            return {cx + radius * std::sin(t), cy - radius * std::cos(t), t};
        }
        case Turn::Right: {
            const float cx = p.x + radius * std::sin(p.theta);
            const float cy = p.y - radius * std::cos(p.theta);
            const float t = p.theta - length;
            return {cx - radius * std::sin(t), cy + radius * std::cos(t), t};
        }
    }
    return p;
}

// The six candidate words in normalised form (distance in radii, angles relative to the
// line between the two poses). Each is checked by driving it afterwards, so a word whose
// closed form does not apply to this pair of poses simply drops out.
std::vector<Word> Candidates(PlanePose a, PlanePose b, float radius) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // Dividing by the radius reduces every case to circles of radius 1; lengths must be multiplied
    // by the radius again to give metres.
    const float d = std::sqrt(dx * dx + dy * dy) / radius;
    const float phi = std::atan2(dy, dx);
    const float al = Wrap(a.theta - phi);
    const float be = Wrap(b.theta - phi);
    const float sa = std::sin(al), sb = std::sin(be), ca = std::cos(al), cb = std::cos(be);
    const float cab = std::cos(al - be);
    std::vector<Word> out;
    using T = Turn;

    // Left, straight, left.
    if (float p2 = 2 + d * d - 2 * cab + 2 * d * (sa - sb); p2 >= 0) {
        const float tmp = std::atan2(cb - ca, d + sa - sb);
        out.push_back(
            {{T::Left, T::Straight, T::Left}, {Wrap(-al + tmp), std::sqrt(p2), Wrap(be - tmp)}});
    }
    // Right, straight, right.
    if (float p2 = 2 + d * d - 2 * cab + 2 * d * (sb - sa); p2 >= 0) {
        // From (0, 0) facing north to (8, 0) facing south with radius 2: d is 4, al 90 and be 270
        // degrees, so p2 is 4 and tmp 0. That makes a quarter turn, 2 radii straight and a quarter
        // turn, 5.14 radii or about 10.3 metres.
        const float tmp = std::atan2(ca - cb, d - sa + sb);
        out.push_back(
            {{T::Right, T::Straight, T::Right}, {Wrap(al - tmp), std::sqrt(p2), Wrap(-be + tmp)}});
    }
    // Left, straight, right.
    if (float p2 = -2 + d * d + 2 * cab + 2 * d * (sa + sb); p2 >= 0) {
        // The straight crosses between a left and a right circle, which needs their centres at
        // least two radii apart; closer than that, p2 is negative and the word is left out.
        const float p = std::sqrt(p2);
        const float tmp = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.0f, p);
        out.push_back({{T::Left, T::Straight, T::Right}, {Wrap(-al + tmp), p, Wrap(-be + tmp)}});
    }
    // Right, straight, left.
    if (float p2 = -2 + d * d + 2 * cab - 2 * d * (sa + sb); p2 >= 0) {
        const float p = std::sqrt(p2);
        const float tmp = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.0f, p);
        out.push_back({{T::Right, T::Straight, T::Left}, {Wrap(al - tmp), p, Wrap(be - tmp)}});
    }
    // Right, left, right.
    if (float c = (6 - d * d + 2 * cab + 2 * d * (sa - sb)) / 8; std::fabs(c) <= 1) {
        // acos gives at most half a turn, so taking it from a full turn picks the middle arc that
        // is half a turn or longer.
        const float p = Wrap(kTwoPi - std::acos(c));
        const float t = Wrap(al - std::atan2(ca - cb, d - sa + sb) + p / 2);
        out.push_back({{T::Right, T::Left, T::Right}, {t, p, Wrap(al - be - t + p)}});
    }
    // Left, right, left.
    if (float c = (6 - d * d + 2 * cab + 2 * d * (sb - sa)) / 8; std::fabs(c) <= 1) {
        const float p = Wrap(kTwoPi - std::acos(c));
        const float t = Wrap(-al - std::atan2(ca - cb, d + sa - sb) + p / 2);
        out.push_back({{T::Left, T::Right, T::Left}, {t, p, Wrap(be - al - t + p)}});
    }
    return out;
}

// Drives the word from a and accepts it within 5 cm, or 5% of the radius when that is above 1
// metre, and about 1.1 degrees. remainder makes headings just either side of a full turn compare
// as close.
bool Reaches(const Word& w, PlanePose a, PlanePose b, float radius) {
    PlanePose p = a;
    for (size_t i = 0; i < 3; ++i) {
        p = Advance(p, w.turns[i], w.lengths[i], radius);
    }
    const float angle = std::fabs(std::remainder(p.theta - b.theta, kTwoPi));
    return std::hypot(p.x - b.x, p.y - b.y) < 0.05f * std::max(radius, 1.0f) && angle < 0.02f;
}

std::optional<Word> Shortest(GroundPose from, GroundPose to, float radius) {
    const PlanePose a = ToPlane(from);
    const PlanePose b = ToPlane(to);
    std::optional<Word> best;
    for (const Word& w : Candidates(a, b, radius)) {
        // Totals are in radii, which is fair because all candidates share one radius. On a tie the
        // earlier candidate stays.
        if (Reaches(w, a, b, radius) && (!best || w.Total() < best->Total())) {
            best = w;
        }
    }
    return best;
}

}  // namespace

std::vector<Vec2> ShortestTurningPath(GroundPose from, GroundPose to, float radius, float step) {
    std::vector<Vec2> path;
    if (radius <= 0 || step <= 0) {
        return path;
    }
    const std::optional<Word> word = Shortest(from, to, radius);
    if (!word) {
        // Two poses always have a path; a failure here would be a numerical corner case.
        AppendLine(path, {from.x, from.z}, {to.x, to.z}, step);
        return path;
    }
    PlanePose p = ToPlane(from);
    path.push_back({p.x, p.y});
    for (size_t i = 0; i < 3; ++i) {
        const float metres = word->lengths[i] * radius;
        // Rounding up keeps the spacing at or below step: an arc of 3.14 metres with step 0.5 gets
        // 7 pieces of about 0.45. The minimum of 1 keeps a zero-length segment from dividing by
        // zero.
        const int n = std::max(1, static_cast<int>(std::ceil(metres / step)));
        for (int k = 1; k <= n; ++k) {
            // Each point is computed from the segment's start, not from the previous point, so
            // rounding errors do not build up along it.
            const PlanePose q =
                Advance(p, word->turns[i],
                        word->lengths[i] * static_cast<float>(k) / static_cast<float>(n), radius);
            path.push_back({q.x, q.y});
        }
        p = Advance(p, word->turns[i], word->lengths[i], radius);
    }
    // The driven end may be off by the tolerance in Reaches, so the last point is replaced with
    // the goal itself.
    path.back() = {to.x, to.z};
    return path;
}

// With no usable word, or a radius that is not positive, this gives the straight-line distance.
float ShortestTurningLength(GroundPose from, GroundPose to, float radius) {
    const std::optional<Word> word = radius > 0 ? Shortest(from, to, radius) : std::nullopt;
    return word ? word->Total() * radius : std::hypot(to.x - from.x, to.z - from.z);
}

void AppendLine(std::vector<Vec2>& path, Vec2 a, Vec2 b, float step) {
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
    // A path that already has points is taken to end at a, so a is added only to an empty one;
    // otherwise the joint would appear twice. step must be above zero.
    for (int k = path.empty() ? 0 : 1; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        path.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
}

// The steering lock shrinks linearly with speed, from maxSteerAngle at rest to that times
// highSpeedSteerFactor at maxSpeed. With 30 degrees and a factor of 0.4, half speed leaves 21
// degrees, and a wheelbase of 2.5 then gives a radius of about 6.5. The 1 degree floor keeps the
// tangent away from zero.
float TurnRadiusAt(const VehicleController& v, float speed) {
    const float ratio = std::clamp(std::fabs(speed) / std::max(v.maxSpeed, 0.01f), 0.0f, 1.0f);
    const float lock = v.maxSteerAngle * (1 + (v.highSpeedSteerFactor - 1) * ratio);
    return v.wheelbase / std::tan(std::max(lock, 1.0f) * kPi / 180);
}

void PathFollower::SetPath(std::vector<Vec2> path, float cruise, float turnSpeed, bool stopAtEnd) {
    _path = std::move(path);
    _index = 0;
    _cruise = cruise;
    _turnSpeed = turnSpeed;
    _stopAtEnd = stopAtEnd;
}

// Measured along the path from the point at _index, not from the vehicle, so it changes only as
// Drive advances the index.
float PathFollower::Remaining() const {
    float total = 0;
    for (size_t i = _index + 1; i < _path.size(); ++i) {
        total += std::hypot(_path[i].x - _path[i - 1].x, _path[i].y - _path[i - 1].y);
    }
    return total;
}

bool PathFollower::Arrived(const VehicleController& v, float slack) const {
    if (_path.empty()) {
        return true;
    }
    const Vec3 at = v.object().transform().position();
    const Vec2 end = _path.back();
    // Reaching the last two points also counts as close, so a vehicle that passes the end wider
    // than slack can still arrive.
    const bool close =
        std::hypot(at.x - end.x, at.z - end.y) <= slack || (_index + 2 >= _path.size());
    return close && (!_stopAtEnd || std::fabs(v.speed()) < 0.3f);
}

DriveInput PathFollower::Drive(const VehicleController& v) {
    DriveInput in;
    if (_path.empty()) {
        in.brake = true;
        return in;
    }
    const Vec3 pos = v.object().transform().position();
    const float yaw = v.heading() * kPi / 180;
    const Vec2 fwd{std::sin(yaw), std::cos(yaw)};
    const Vec2 right{std::cos(yaw), -std::sin(yaw)};
    const float halfBase = v.wheelbase * 0.5f;
    // The pursuit arc below is worked out for the rear axle, taken as half a wheelbase behind the
    // vehicle's position.
    const Vec2 rear{pos.x - fwd.x * halfBase, pos.z - fwd.y * halfBase};

    // Move along the path to the point nearest the vehicle, looking a little way ahead only,
    // so a path that crosses itself is followed in order.
    const size_t window = std::min(_path.size(), _index + 40);
    float best = std::numeric_limits<float>::max();
    // The search starts at the current index, so progress never goes backwards.
    for (size_t i = _index; i < window; ++i) {
        const float d = std::hypot(_path[i].x - pos.x, _path[i].y - pos.z);
        if (d < best) {
            best = d;
            _index = i;
        }
    }

    const float speed = v.speed();
    // Looking further ahead at speed steadies the steering: at speed 5 the aim point is about 5
    // metres along the path.
    const float lookahead = std::clamp(2.0f + 0.6f * std::fabs(speed), 3.0f, 7.0f);
    size_t target = _index;
    float walked = 0;
    while (target + 1 < _path.size() && walked < lookahead) {
        walked += std::hypot(_path[target + 1].x - _path[target].x,
                             _path[target + 1].y - _path[target].y);
        ++target;
    }
    const Vec2 aim = _path[target];
    const Vec2 d{aim.x - rear.x, aim.y - rear.y};
    const float dist = std::max(std::hypot(d.x, d.y), 0.5f);
    // The angle from the vehicle's heading to the aim point, positive to the right, as steer is.
    const float alpha = std::atan2(d.x * right.x + d.y * right.y, d.x * fwd.x + d.y * fwd.y);
    // Curvature of the circle that leaves the rear axle along the heading and passes through the
    // aim point. A point 4 metres off at 30 degrees gives 0.25, a radius of 4 metres.
    const float curvature = 2 * std::sin(alpha) / dist;
    const float wheel = std::atan(curvature * v.wheelbase) * 180 / kPi;
    const float ratio = std::clamp(std::fabs(speed) / std::max(v.maxSpeed, 0.01f), 0.0f, 1.0f);
    // Same lock formula as TurnRadiusAt, and the two must stay in step: steer is a fraction of the
    // lock available at this speed.
    const float lock = v.maxSteerAngle * (1 + (v.highSpeedSteerFactor - 1) * ratio);
    in.steer = std::clamp(wheel / std::max(lock, 1.0f), -1.0f, 1.0f);

    // Slow down for the bends ahead: the heading change over the next stretch of path.
    float bend = std::fabs(alpha);
    const size_t far = std::min(_path.size() - 1, _index + 24);
    if (far > _index + 2) {
        const Vec2 a{_path[_index + 1].x - _path[_index].x, _path[_index + 1].y - _path[_index].y};
        const Vec2 b{_path[far].x - _path[far - 1].x, _path[far].y - _path[far - 1].y};
        // The signed angle between the path's direction here and at the far point; above 0.35,
        // about 20 degrees, turnSpeed applies.
        bend = std::max(bend, std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)));
    }
    float wanted = bend > 0.35f ? _turnSpeed : _cruise;
    if (_stopAtEnd) {
        // Arrive with a gentle brake: v² = 2·a·s.
        wanted = std::min(wanted, std::sqrt(2 * 2.0f * std::max(Remaining() - 0.5f, 0.0f)));
    }
    const float error = wanted - speed;
    in.throttle = std::clamp(error * 0.8f, -1.0f, 1.0f);
    // Small overspeed is handled by negative throttle alone; the brake joins in beyond 1.5 over,
    // or at the path's end when stopping there.
    in.brake = speed > wanted + 1.5f || (_stopAtEnd && _index + 2 >= _path.size());
    if (in.brake) {
        in.throttle = 0;
    }
    return in;
}

}  // namespace furrow
