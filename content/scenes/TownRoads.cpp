/*
 * Paints the town's roads and puts signposts at their turns. Each road is reduced to a long axis
 * with a half length and a half width, and the planar geometry works on that: finding ends and
 * crossings, then the nearest roadside. Strips up to a set width are followed, meaning they get a
 * dashed centre line and turns of their own; wider squares only count where a followed road meets
 * them. MarkTownRoads ties this together, laying the surfaces first and then placing a sign per
 * turn, aimed along the road toward the goal.
 */
#include "content/scenes/TownRoads.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "content/art/FarmAssets.h"
#include "content/art/MeshComposer.h"
#include "content/art/Models.h"
#include "content/art/ShowMesh.h"
#include "content/scenes/FarmSceneBuilder.h"
#include "engine/core/SceneObject.h"

namespace furrow::content {

namespace {

constexpr Vec4 kAsphalt{0.27f, 0.27f, 0.29f, 1};
constexpr Vec4 kLine{0.95f, 0.95f, 0.9f, 1};
constexpr Vec4 kCentre{0.96f, 0.8f, 0.22f, 1};
constexpr float kLineWidth = 0.18f;
constexpr float kDash = 3;
constexpr float kGap = 3;
// Squares and yards, wider than this each side of their middle, are crossed, not followed
// (as the guide arrow takes them).
constexpr float kRoadHalfWidth = 4;
// Turns at a road's ends are taken this far in from the end, and signs stand this next distance
// outside its edge. On a road 40 long and 6 wide, the end turns lie 17 from the middle and the
// signs 3 + 1.2 = 4.2 to the side.
constexpr float kSignInFromEnd = 3;
constexpr float kSignOffRoad = 1.2f;

struct Axis {
    Vec3 centre;
    Vec3 along;  // unit, on the ground
    Vec3 across;
    float half;       // half the length
    float halfWidth;  // half the width
};

// A road's long axis, the way the guide arrow reads it.
Axis AxisOf(const SceneryItem& road) {
    const float yaw = road.yaw * kDeg2Rad;
    // The longer side is the road's direction, and equal sides count as along x. A 40 by 6 road at
    // yaw 0 gives along = (1, 0, 0), across = (0, 0, 1), half = 20 and halfWidth = 3. The height
    // is dropped, so all distances are on the ground.
    const bool wide = road.size.x >= road.size.z;
    Axis a;
    a.centre = {road.position.x, 0, road.position.z};
    a.along = wide ? Vec3{std::cos(yaw), 0, -std::sin(yaw)} : Vec3{std::sin(yaw), 0, std::cos(yaw)};
    a.across = {-a.along.z, 0, a.along.x};
    a.half = (wide ? road.size.x : road.size.z) * 0.5f;
    a.halfWidth = (wide ? road.size.z : road.size.x) * 0.5f;
    return a;
}

// The limit is inclusive: a road 8 wide is followed, one 9 wide (4.5 each side) is crossed.
bool Followed(const Axis& a) {
    return a.halfWidth <= kRoadHalfWidth;
}

// In the road's own space, as its object stands: size.x by size.z.
// `lift` keeps overlapping roads from drawing into each other: a square lies over the roads
// that run into it, hiding their lines.
std::shared_ptr<Mesh> SurfaceMesh(const SceneryItem& road, float lift) {
    art::MeshComposer m;
    const float sx = road.size.x;
    const float sz = road.size.z;
    // Above the strip the road already lays (its top at 0.03 m), the lines above that.
    m.Box({sx, 0.03f, sz}, {0, 0.035f + lift, 0}, kAsphalt);
    const float kLineY = 0.055f + lift;
    const bool alongX = sx >= sz;
    const float length = alongX ? sx : sz;
    const float width = alongX ? sz : sx;
    // Draws a stripe in road terms, `at` across and `from` to `to` along, so the code below need
    // not care which of x and z is the long side.
    auto line = [&](float at, float from, float to, Vec4 colour) {
        const float mid = (from + to) * 0.5f;
        const float len = to - from;
        if (alongX) {
            m.Box({len, 0.02f, kLineWidth}, {mid, kLineY, at}, colour);
        } else {
            m.Box({kLineWidth, 0.02f, len}, {at, kLineY, mid}, colour);
        }
    };
    const float edge = width * 0.5f - 0.4f;
    line(edge, -length * 0.5f, length * 0.5f, kLine);
    line(-edge, -length * 0.5f, length * 0.5f, kLine);
    // The same test as Followed, written on the mesh's own width; the two must agree, or a road
    // with turns would lack its centre line.
    if (width * 0.5f <= kRoadHalfWidth) {
        // Starts half a gap in and draws only whole dashes. On a road 30 long they begin at -13.5,
        // -7.5, -1.5, 4.5 and 10.5; the last ends at 13.5, leaving 1.5 free at either end.
        for (float t = -length * 0.5f + kGap * 0.5f; t + kDash <= length * 0.5f;
             t += kDash + kGap) {
            line(0, t, t + kDash, kCentre);
        }
    } else {
        // A square: its border all round, nothing down its middle.
        const float end = length * 0.5f - 0.4f;
        if (alongX) {
            m.Box({kLineWidth, 0.02f, sz - 0.8f}, {end, kLineY, 0}, kLine);
            m.Box({kLineWidth, 0.02f, sz - 0.8f}, {-end, kLineY, 0}, kLine);
        } else {
            m.Box({sx - 0.8f, 0.02f, kLineWidth}, {0, kLineY, end}, kLine);
            m.Box({sx - 0.8f, 0.02f, kLineWidth}, {0, kLineY, -end}, kLine);
        }
    }
    return m.Build(road.name + kRoadSurfaceSuffix);
}

// Uses the words and order of the level builder's SignFor, so a signpost shows the same picture as
// the bay it leads to. Any other name gets an arrow.
art::SignPicture PictureOf(const std::string& name) {
    std::string lower;
    for (const char c : name) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower.find("silo") != std::string::npos) {
        return art::SignPicture::Silo;
    }
    if (lower.find("market") != std::string::npos) {
        return art::SignPicture::Market;
    }
    if (lower.find("field") != std::string::npos) {
        return art::SignPicture::Field;
    }
    return art::SignPicture::Arrow;
}

// Keeps the scenery's order, which MarkTownRoads turns into each road's height.
std::vector<SceneryItem> RoadsOf(const std::vector<SceneryItem>& scenery) {
    std::vector<SceneryItem> roads;
    std::copy_if(scenery.begin(), scenery.end(), std::back_inserter(roads),
                 [](const SceneryItem& i) { return i.kind == SceneryKind::Road; });
    return roads;
}

// Beside the road at a turn, on the side its across axis points to, so it stands off the way.
Vec3 Roadside(const std::vector<SceneryItem>& roads, Vec3 turn) {
    const Axis* nearest = nullptr;
    float best = 1e9f;
    std::vector<Axis> axes;
    axes.reserve(roads.size());
    for (const SceneryItem& r : roads) {
        axes.push_back(AxisOf(r));
    }
    // Finds the followed road whose centre line is nearest to the turn; on a tie the earlier road
    // stays. The axes are all in place before this loop because `nearest` points into the vector,
    // and growing it could move them.
    for (const Axis& a : axes) {
        if (!Followed(a)) {
            continue;
        }
        const Vec3 d = turn - a.centre;
        // Clamping keeps the nearest point on the road itself: for a half length of 20, a turn 25
        // along is measured from the end at 20, so it is 5 away.
        const float s = std::clamp(d.x * a.along.x + d.z * a.along.z, -a.half, a.half);
        const Vec3 on = a.centre + a.along * s;
        const float off = std::hypot(turn.x - on.x, turn.z - on.z);
        if (off < best) {
            best = off;
            nearest = &a;
        }
    }
    // With no followed road there is no side to step to, and the turn itself is returned.
    if (!nearest) {
        return turn;
    }
    return turn + nearest->across * (nearest->halfWidth + kSignOffRoad);
}

}  // namespace

// Collects each followed road's two ends, then its crossings, in the order of the roads. A point
// closer than `spacing` to one already kept is dropped, so the first found stands for the whole
// junction.
std::vector<Vec3> RoadTurns(const std::vector<SceneryItem>& roads, float spacing) {
    std::vector<Vec3> turns;
    auto add = [&](Vec3 p) {
        const bool near = std::any_of(turns.begin(), turns.end(), [&](Vec3 q) {
            return std::hypot(p.x - q.x, p.z - q.z) < spacing;
        });
        if (!near) {
            turns.push_back(p);
        }
    };
    std::vector<Axis> axes;
    for (const SceneryItem& r : roads) {
        if (r.kind == SceneryKind::Road) {
            axes.push_back(AxisOf(r));
        }
    }
    for (size_t i = 0; i < axes.size(); ++i) {
        const Axis& a = axes[i];
        if (!Followed(a)) {
            continue;
        }
        for (const float end : {-1.0f, 1.0f}) {
            add(a.centre + a.along * (end * (a.half - kSignInFromEnd)));
        }
        // Where another road overlaps this one along its length.
        for (size_t j = 0; j < axes.size(); ++j) {
            const Axis& b = axes[j];
            if (j == i) {
                continue;
            }
            // Projects road b onto road a's axes. Say a lies along x at the origin, half 20 and
            // halfWidth 3, and b lies along z at (10, 0, 15), half 15 and halfWidth 3. Then s is
            // 10 and reach 3, so b covers 7 to 13 of a.
            const Vec3 d = b.centre - a.centre;
            const float s = d.x * a.along.x + d.z * a.along.z;
            const float reach =
                std::fabs(b.along.x * a.along.x + b.along.z * a.along.z) * b.half +
                std::fabs(b.across.x * a.along.x + b.across.z * a.along.z) * b.halfWidth;
            const float lo = std::max(-a.half, s - reach);
            const float hi = std::min(a.half, s + reach);
            // Sideways, b's centre is 15 off and b extends 15, so 15 <= 15 + 3 holds and the turn
            // is added at x = 10. Moved out to z = 19, b would not reach a, and no turn is added.
            const float off = std::fabs(d.x * a.across.x + d.z * a.across.z);
            const float width =
                std::fabs(b.along.x * a.across.x + b.along.z * a.across.z) * b.half +
                std::fabs(b.across.x * a.across.x + b.across.z * a.across.z) * b.halfWidth;
            if (lo < hi && off <= width + a.halfWidth) {
                add(a.centre + a.along * ((lo + hi) * 0.5f));
            }
        }
    }
    return turns;
}

void MarkTownRoads(Scene& s, SceneObject& parent, const std::vector<SceneryItem>& scenery,
                   Vec3 goal, const std::string& goalName) {
    const FarmAssets& assets = FarmAssets::Get();
    const std::vector<SceneryItem> roads = RoadsOf(scenery);
    for (size_t i = 0; i < roads.size(); ++i) {
        const SceneryItem& road = roads[i];
        // Followed roads rise by 0.003 per place in the list, so no two of them share a height and
        // flicker where they overlap: road 2 is lifted 0.006, road 3 0.009.
        const float lift = Followed(AxisOf(road)) ? 0.003f * static_cast<float>(i) : 0.02f;
        SceneObject& o = s.CreateObject(road.name + kRoadSurfaceSuffix, &parent.transform());
        o.transform().SetPositionAndRotation({road.position.x, 0, road.position.z},
                                             Quat::Euler(0, road.yaw, 0));
        Show(o, SurfaceMesh(road, lift), assets.painted);
    }
    // One mesh serves all the signs, since they share the goal and so the picture; only their turn
    // differs.
    const std::shared_ptr<Mesh> post = art::FingerpostModel(PictureOf(goalName));
    int n = 0;
    for (const Vec3 turn : RoadTurns(roads)) {
        const Vec3 at = Roadside(roads, turn);
        const Vec3 aim = AlongTheRoad(roads, at, goal);
        const float dx = aim.x - at.x;
        const float dz = aim.z - at.z;
        // When the aim falls on the sign itself there is no direction to point in, so the turn
        // gets no sign. Numbers go up only for signs that are placed, which leaves no gaps in
        // their names.
        if (std::hypot(dx, dz) < 1e-3f) {
            continue;
        }
        // The board points along its +X: turned so that +X runs toward `aim`.
        const float yaw = std::atan2(-dz, dx) / kDeg2Rad;
        SceneObject& sign =
            s.CreateObject(std::string(kRoadSignPrefix) + std::to_string(n++), &parent.transform());
        sign.transform().SetPositionAndRotation({at.x, 0, at.z}, Quat::Euler(0, yaw, 0));
        Show(sign, post, assets.painted);
    }
}

}  // namespace furrow::content
