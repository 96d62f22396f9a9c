// The autoplay driver's paths: shortest turns of a bounded radius between two poses.

#include "app/Steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace furrow {
namespace {

float Length(const std::vector<Vec2>& path) {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    }
    return total;
}

// The radius of the circle through three points; infinite on a straight.
float RadiusThrough(Vec2 a, Vec2 b, Vec2 c) {
    const float ab = std::hypot(b.x - a.x, b.y - a.y);
    const float bc = std::hypot(c.x - b.x, c.y - b.y);
    const float ca = std::hypot(a.x - c.x, a.y - c.y);
    const float cross = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    return cross < 1e-6f ? INFINITY : ab * bc * ca / (2 * cross);
}

TEST(SteeringTest, KnownPathsHaveTheirTextbookLengths) {
    struct Case {
        const char* what;
        GroundPose from, to;
        float length;
    };
    constexpr float r = 5;
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 30, 0}, 30},
        {"a U-turn onto the lane one diameter east", {0, 0, 0}, {10, 0, 180}, 3.14159265f * r},
        {"a quarter turn left", {0, 0, 0}, {-5, 5, 270}, 3.14159265f * r / 2},
        {"east, then on", {0, 0, 90}, {20, 0, 90}, 20},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ShortestTurningLength(c.from, c.to, r), c.length, 0.01f) << c.what;
        EXPECT_NEAR(Length(ShortestTurningPath(c.from, c.to, r, 0.25f)), c.length, 0.05f) << c.what;
    }
}

// Any two poses: the path ends on the goal, takes small steps, never turns tighter than
// the radius, and is as long as the search says.
TEST(SteeringTest, EveryPathReachesItsGoalWithinTheTurningRadius) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-40, 40), turn(-180, 180), radius(2, 12);
    for (int i = 0; i < 300; ++i) {
        const GroundPose from{place(rng), place(rng), turn(rng)};
        const GroundPose to{place(rng), place(rng), turn(rng)};
        const float r = radius(rng);
        const std::vector<Vec2> path = ShortestTurningPath(from, to, r, 0.5f);
        ASSERT_GE(path.size(), 2u);
        EXPECT_FLOAT_EQ(path.front().x, from.x);
        EXPECT_FLOAT_EQ(path.back().y, to.z);
        // The last step arrives along the goal's heading (a chord of an arc leans by half the
        // angle it spans).
        const Vec2 last{path.back().x - path[path.size() - 2].x,
                        path.back().y - path[path.size() - 2].y};
        const float heading = std::atan2(last.x, last.y) * 180 / 3.14159265f;
        const float lean = 0.5f / (2 * r) * 180 / 3.14159265f;
        EXPECT_LT(std::fabs(std::remainder(heading - to.yaw, 360.0f)), lean + 0.5f) << i;
        for (size_t k = 1; k < path.size(); ++k) {
            EXPECT_LE(std::hypot(path[k].x - path[k - 1].x, path[k].y - path[k - 1].y), 0.51f) << i;
        }
        for (size_t k = 2; k < path.size(); ++k) {
            EXPECT_GE(RadiusThrough(path[k - 2], path[k - 1], path[k]), r * 0.97f) << i;
        }
        EXPECT_NEAR(Length(path), ShortestTurningLength(from, to, r), 0.05f * r) << i;
    }
}

}  // namespace
}  // namespace furrow
