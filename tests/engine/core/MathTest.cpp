/*
 * Checks the engine's rotation, matrix and angle functions against known geometry, mostly through
 * tables of cases whose label is added to any failure. Rotations are compared by the angle between
 * them rather than by their components, because two different quaternions or sets of Euler angles
 * can describe the same turn. That makes the Angle tests the base for the Slerp, LookRotation and
 * Euler tests, which measure their error through RotationGap. Matrices are checked by undoing
 * them, on points or against the identity.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace furrow {
namespace {

// Rotations compared as rotations: q and -q are the same one.
float RotationGap(Quat a, Quat b) {
    // Normalizing first keeps small length errors in a computed quaternion from being read as an
    // angle. The sign needs no handling here, since Angle itself treats q and -q as equal.
    return Angle(a.Normalized(), b.Normalized());
}

struct AngleCase {
    const char* name;
    Quat a;
    Quat b;
    float degrees;
    float tolerance;
};

TEST(MathAngle, MeasuresSmallAndLargeRotations) {
    const Vec3 tilted = Vec3{1, 2, 3}.Normalized();
    // The tiny angles rule out taking the arc cosine of a float dot product. For 0.01 degrees the
    // half angle is about 8.7e-5 radians, and its cosine, 1 - 3.8e-9, rounds to exactly 1, which
    // would read as 0 degrees. Large turns read the short way: 270 gives 360 - 270 = 90.
    const AngleCase cases[] = {
        {"same", Quat::Identity(), Quat::Identity(), 0.0f, 1e-6f},
        {"hundredth of a degree", Quat::Identity(), Quat::AngleAxis(0.01f, Vec3::Up()), 0.01f,
         1e-4f},
        {"thousandth of a degree", Quat::Identity(), Quat::AngleAxis(0.001f, Vec3::Right()), 0.001f,
         1e-5f},
        {"hundredth apart, far from identity", Quat::AngleAxis(30.0f, tilted),
         Quat::AngleAxis(30.01f, tilted), 0.01f, 2e-4f},
        {"right angle", Quat::Identity(), Quat::AngleAxis(90.0f, Vec3::Forward()), 90.0f, 1e-3f},
        {"half turn", Quat::Identity(), Quat::AngleAxis(180.0f, Vec3::Up()), 180.0f, 1e-3f},
        {"more than a half turn reads the short way", Quat::Identity(),
         Quat::AngleAxis(270.0f, Vec3::Up()), 90.0f, 1e-3f},
        {"negated quaternion is the same rotation", Quat::AngleAxis(40.0f, tilted),
         Quat{-Quat::AngleAxis(40.0f, tilted).x, -Quat::AngleAxis(40.0f, tilted).y,
              -Quat::AngleAxis(40.0f, tilted).z, -Quat::AngleAxis(40.0f, tilted).w},
         0.0f, 1e-4f},
        {"between two yaws", Quat::Euler(0, 10, 0), Quat::Euler(0, 55, 0), 45.0f, 1e-3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders are measured because the angle between two rotations must not depend on
        // which comes first.
        EXPECT_NEAR(Angle(c.a, c.b), c.degrees, c.tolerance);
        EXPECT_NEAR(Angle(c.b, c.a), c.degrees, c.tolerance);
    }
}

TEST(MathSlerp, FollowsTheShortArcAtConstantSpeed) {
    const Quat from = Quat::AngleAxis(10.0f, Vec3::Up());
    const Quat to = Quat::AngleAxis(100.0f, Vec3::Up());
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(t);
        Quat q = Quat::Slerp(from, to, t);
        // At t = 0.25 the expected yaw is 10 + 22.5 = 32.5 degrees. A plain normalized blend would
        // have turned about 21.6 degrees instead of 22.5 by then, far outside the 0.01 tolerance,
        // so this also pins the constant speed.
        EXPECT_NEAR(RotationGap(q, Quat::AngleAxis(10.0f + 90.0f * t, Vec3::Up())), 0.0f, 0.01f);
    }
    // Beyond the ends it holds at them.
    EXPECT_NEAR(RotationGap(Quat::Slerp(from, to, -1.0f), from), 0.0f, 0.01f);
    EXPECT_NEAR(RotationGap(Quat::Slerp(from, to, 2.0f), to), 0.0f, 0.01f);

    // The negated end is the same rotation: the path must not go the long way round.
    const Quat negTo{-to.x, -to.y, -to.z, -to.w};
    // Halfway from 10 to 100 is 55. Without flipping the sign of one end, the path would cover the
    // other 270 degrees and its middle would lie half a turn away from 55.
    EXPECT_NEAR(RotationGap(Quat::Slerp(from, negTo, 0.5f), Quat::AngleAxis(55.0f, Vec3::Up())),
                0.0f, 0.01f);

    // Nearly equal ends take the blended path and still give a unit rotation between them.
    const Quat near = Quat::AngleAxis(10.02f, Vec3::Up());
    Quat mid = Quat::Slerp(from, near, 0.5f);
    EXPECT_NEAR(std::sqrt(Dot(mid, mid)), 1.0f, 1e-6f);
    // The ends are 0.02 degrees apart, so the middle is 0.01 from the start. The tolerance is
    // tight enough to reject returning either end unchanged, which would give 0 or 0.02.
    EXPECT_NEAR(Angle(from, mid), 0.01f, 2e-3f);
}

TEST(MathLookRotation, PointsForwardWithUpKeptAbove) {
    // The list mixes unit and longer vectors, and includes straight up and straight down, where
    // the forward direction is parallel to the world's up and a cross product of the two gives no
    // right axis.
    const Vec3 forwards[] = {
        {0, 0, 1},           {0, 0, -1},         {1, 0, 0}, {-1, 0, 0}, {1, 1, 1},
        {0.3f, -0.8f, 0.2f}, {0, 0.999f, 0.01f}, {0, 1, 0}, {0, -1, 0}, {5, 0, -5},
    };
    for (Vec3 f : forwards) {
        SCOPED_TRACE(::testing::Message() << f.x << "," << f.y << "," << f.z);
        Quat q = Quat::LookRotation(f);
        EXPECT_NEAR(std::sqrt(Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(ApproxEqual(q * Vec3::Forward(), f.Normalized(), 1e-4f));
        Vec3 up = q * Vec3::Up();
        Vec3 right = q * Vec3::Right();
        EXPECT_NEAR(Dot(up, f.Normalized()), 0.0f, 1e-4f);
        EXPECT_NEAR(Dot(right, Vec3::Up()), 0.0f, 1e-4f) << "the right axis stays level";
        // Near the poles the up axis lies almost flat, so the sign of its height says little and
        // is skipped. {0, 0.999, 0.01} has a unit y of about 0.99995 and is left out; {0.3, -0.8,
        // 0.2} has about -0.91 and is checked.
        if (std::fabs(f.Normalized().y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f);
        }
    }
    // No direction at all leaves the rotation alone.
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(MathLookRotation, MatchesEulerYawAndPitch) {
    // Looking along the yaw/pitch of Euler() gives that rotation back.
    for (float yaw : {0.0f, 45.0f, 135.0f, -90.0f}) {
        for (float pitch : {-60.0f, 0.0f, 30.0f}) {
            SCOPED_TRACE(::testing::Message() << "yaw " << yaw << " pitch " << pitch);
            // Roll is zero because a forward direction carries none: LookRotation gives the level
            // rotation, so any other roll could not be recovered.
            Quat expected = Quat::Euler(pitch, yaw, 0);
            Quat q = Quat::LookRotation(expected * Vec3::Forward());
            EXPECT_NEAR(RotationGap(q, expected), 0.0f, 0.01f);
        }
    }
}

TEST(MathEuler, RoundTripsIncludingNearThePoles) {
    struct Case {
        Vec3 euler;
    };
    // The pitches close in on 90 and -90, where yaw and roll turn about the same axis and many
    // pairs mean the same rotation. The angles are therefore not compared with the input one by
    // one, only the rotation they rebuild.
    const Case cases[] = {
        {{0, 0, 0}},        {{10, 20, 30}},      {{-45, 170, -10}},   {{80, 200, 5}},
        {{89, 30, 20}},     {{89.5f, 30, 20}},   {{89.9f, 30, 20}},   {{89.99f, 30, 20}},
        {{90, 30, 20}},     {{-89.5f, 120, 40}}, {{-89.9f, 120, 40}}, {{-90, 120, 40}},
        {{270.5f, 10, 10}}, {{0, 359.9f, 0.1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Quat q = Quat::Euler(c.euler);
        Vec3 back = q.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            // Negative input has to come back wrapped: a pitch of -45 may be read as 315, for
            // example, but not as -45.
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // The angles read back describe the same rotation, within a hundredth of a degree.
        EXPECT_NEAR(RotationGap(Quat::Euler(back), q), 0.0f, 0.01f);
    }
}

TEST(MathEuler, ReadsPlainAnglesBack) {
    // These stay clear of the poles and inside 0 to 360, so the angles themselves can be expected
    // back. The pitch of 300 is the same as -60.
    const Vec3 cases[] = {{10, 20, 30}, {0, 90, 0}, {45, 0, 0}, {0, 0, 350}, {300, 200, 100}};
    for (Vec3 e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        Vec3 back = Quat::Euler(e).EulerAngles();
        EXPECT_NEAR(back.x, e.x, 1e-2f);
        EXPECT_NEAR(back.y, e.y, 1e-2f);
        EXPECT_NEAR(back.z, e.z, 1e-2f);
    }
}

TEST(MathMat4, InverseUndoesScaledTransforms) {
    struct Case {
        const char* name;
        Vec3 t;
        Quat r;
        Vec3 s;
    };
    // The determinant of a transform is the product of its scales: 1e-4 on each axis gives about
    // 1e-12, so an inverse that takes small determinants for singular would fail here. The
    // mirrored case has a negative one, -2.
    const Case cases[] = {
        {"unit", {1, 2, 3}, Quat::Euler(10, 20, 30), {1, 1, 1}},
        {"uneven scale", {-4, 0.5f, 9}, Quat::Euler(-30, 120, 5), {0.02f, 5, 300}},
        {"small uniform scale", {1, -0.5f, 2}, Quat::Euler(0, 45, 0), {0.001f, 0.001f, 0.001f}},
        {"very small uniform scale", {0, 0, 0}, Quat::Euler(5, 5, 5), {1e-4f, 1e-4f, 1e-4f}},
        {"mirrored", {3, 3, 3}, Quat::Identity(), {-1, 2, 1}},
    };
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, -2, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mat4 m = Mat4::TRS(c.t, c.r, c.s);
        Mat4 inv = m.Inverse();
        for (Vec3 p : points) {
            Vec3 world = m.TransformPoint(p);
            Vec3 back = inv.TransformPoint(world);
            // The allowed error grows with the largest coordinate but not below that of 1, so
            // (0.5, -2, 7) may be off by 7e-3.
            float scale = std::max({1.0f, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
            EXPECT_TRUE(ApproxEqual(back, p, 1e-3f * scale))
                << back.x << "," << back.y << "," << back.z;
        }
    }
}

TEST(MathMat4, InverseOfProjectionAndView) {
    Mat4 proj = Mat4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    Mat4 view = Mat4::LookAt({0, 10, -20}, {0, 0, 0}, Vec3::Up());
    // The projection makes this more than a rotation, scale and move, so a shortcut for such
    // transforms would not invert it; the full 4x4 inverse is needed.
    Mat4 pv = proj * view;
    Mat4 id = pv * pv.Inverse();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(id.At(r, c), r == c ? 1.0f : 0.0f, 1e-3f) << r << "," << c;
        }
    }
    // The eye sits at the view's origin, looking down +Z at the target.
    EXPECT_TRUE(ApproxEqual(view.TransformPoint({0, 10, -20}), Vec3::Zero(), 1e-4f));
    Vec3 target = view.TransformPoint(Vec3::Zero());
    EXPECT_NEAR(target.x, 0.0f, 1e-4f);
    EXPECT_NEAR(target.y, 0.0f, 1e-4f);
    // The eye is 10 up and 20 back from the target, so the distance is sqrt(100 + 400), about
    // 22.36.
    EXPECT_NEAR(target.z, std::sqrt(500.0f), 1e-3f);
}

TEST(MathLerpAngle, TurnsTheShortWay) {
    struct Case {
        float a, b, t, expected;
    };
    // The difference is wrapped to the short way and added to the start, and the result is not
    // wrapped: 350 to 10 is +20, half of it gives 360, and 720 to 30 is +30, giving 750. An exact
    // half turn goes up, so 0 to -180 ends at 180. A t of 2 counts as 1, so 90 to 0 stops at 0
    // instead of -90.
    const Case cases[] = {
        {0, 90, 0.5f, 45}, {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 180, 1, 180},
        {0, -180, 1, 180}, {90, 0, 2, 0},        {720, 30, 1, 750},  {-170, 170, 0.5f, -180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << "->" << c.b << " @" << c.t);
        EXPECT_NEAR(LerpAngle(c.a, c.b, c.t), c.expected, 1e-3f);
    }
}

}  // namespace
}  // namespace furrow
