/*
 * Builds and takes apart rotations and 4x4 matrices for a left-handed space that looks along +Z.
 * Matrices are stored column by column and multiply column vectors, so the translation sits in
 * m[12] to m[14] and the right-hand factor of a product acts first. The pieces build on each
 * other: a view matrix is a look rotation turned into a placement by TRS and then inverted.
 * Degenerate input, such as a zero direction or a singular matrix, yields a default value instead
 * of an error.
 */
#include "engine/core/Math.h"

namespace furrow {
namespace {
// Brings an angle into [0, 360). fmod keeps the sign, so -30 stays -30 and then becomes 330, while
// 725 becomes 5.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) {
        d += 360.0f;
    }
    // A tiny negative angle such as -0.00001 would otherwise end up at 360 after the addition; it
    // reads as 0 instead.
    if (d >= 360.0f - 1e-4f) {
        d = 0;
    }
    return d;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz. Read through half-angle sums and differences of
    // yaw and roll, each scaled by a factor that only vanishes at its own pole; the usual
    // asin of the pitch sine is flat near the poles and lost half a degree there.
    const float plus = std::hypot(w + x, y - z);   // grows toward pitch +90
    const float minus = std::hypot(w - x, y + z);  // grows toward pitch -90
    // The two lengths are in the ratio tan(pitch / 2 + 45 degrees), so doubling the angle and
    // taking off 90 degrees leaves the pitch. With no rotation both are 1: atan2 gives 45 degrees
    // and the pitch is 0.
    const float pitch = 2.0f * std::atan2(plus, minus) - 0.5f * kPi;
    constexpr float kPole = 1e-6f;
    float halfSum = 0, halfDiff = 0;
    if (minus < kPole) {
        // Straight down: only yaw minus roll is defined; roll reads as 0.
        halfDiff = std::atan2(y - z, w + x);
        // Equal halves make the roll, their difference, exactly 0 and put the whole turn into yaw.
        halfSum = halfDiff;
    } else if (plus < kPole) {
        // Straight up: only yaw plus roll is defined.
        halfSum = std::atan2(y + z, w - x);
        halfDiff = halfSum;
    } else {
        // halfDiff is half of yaw minus roll and halfSum half of yaw plus roll, so adding them
        // gives yaw and subtracting gives roll. Yaw 90 and roll 30 give 30 and 60, which turn back
        // into 90 and 30.
        halfDiff = std::atan2(y - z, w + x);
        halfSum = std::atan2(y + z, w - x);
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees((halfSum + halfDiff) * kRad2Deg),
            WrapDegrees((halfSum - halfDiff) * kRad2Deg)};
}

// Builds three perpendicular axes from the two directions and converts them to a quaternion. `up`
// is only a hint: it need not be unit length or perpendicular to `forward`, because the true up is
// rebuilt from the other two axes.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) {
        return {};
    }
    Vec3 r = Cross(up, f);
    if (r.SqrLength() < 1e-12f) {
        // Looking straight along the up vector: pick any perpendicular right.
        r = Cross(Vec3::Forward(), f);
        // Reached when forward, up and the Z axis all lie on one line, so that both cross products
        // vanish.
        if (r.SqrLength() < 1e-12f) {
            r = Vec3::Right();
        }
    }
    r = r.Normalized();
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is at least about one half, which keeps the
    // divisor s near 2 or more. An identity has trace 3, so s is 4 and w is 1. A half turn about Y
    // has trace -1 and w 0, so dividing by w would fail; the m11 branch gives s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Turns from a to b at an even rate; both should be unit quaternions, since the dot product is
// used as the cosine of the angle between them.
Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        // For nearly equal rotations sin(theta) gets too close to 0 to divide by, and rounding
        // could push d above 1, where acos gives NaN. A straight blend, normalized again, is close
        // enough at this distance.
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Scales first, then rotates, then moves: each rotation column is multiplied by its own axis
// scale. With no rotation, scale (2, 1, 1) and translation (5, 0, 0), the point (1, 0, 0) lands on
// (7, 0, 0). q must be unit length, or the rotation part picks up extra scale and skew.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

// Needs n and f to differ, a nonzero aspect and a field of view between 0 and 180 degrees. At 90
// degrees t is 1.
Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    r.m[0] = t / aspect;
    r.m[5] = t;
    // Left-handed view space (camera looks down +Z) into clip space with z in [-1, 1].
    r.m[10] = (f + n) / (f - n);
    // Copies view z into clip w, so the later divide by w shrinks distant things. With n = 1 and f
    // = 3, m[10] is 2 and m[14] is -3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    r.m[11] = 1;
    r.m[14] = -2 * f * n / (f - n);
    r.m[15] = 0;
    return r;
}

// Maps each range linearly onto [-1, 1], so the two ends of a range must differ. For l = 0 and rr
// = 800, m[0] is 0.0025 and m[12] is -1, which sends x = 800 to 1.
Mat4 Mat4::Orthographic(float l, float rr, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (rr - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = 2 / (f - n);
    r.m[12] = -(rr + l) / (rr - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // World-to-view for a left-handed view looking down +Z.
    Quat q = Quat::LookRotation(target - eye, up);
    // The eye's own placement maps view space to the world; its inverse goes the other way.
    return TRS(eye, q, Vec3::One()).Inverse();
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) {
                s += At(row, k) * o.At(k, c);
            }
            r.At(row, c) = s;
        }
    }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// w = 1 lets the translation apply. The resulting w is dropped without a divide, so projecting a
// point needs the Vec4 product instead.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

// w = 0 leaves the translation out, but scale still applies, so a unit direction may not stay one.
Vec3 Mat4::TransformDirection(Vec3 d) const {
    Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion; general enough for projection matrices too.
    const float* a = m;
    Mat4 inv;
    float* o = inv.m;
    o[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    o[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    o[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    o[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    o[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    o[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    o[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    o[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    o[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    o[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    o[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    o[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    o[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    o[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    o[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    o[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the first row of cofactors against the matrix's first column.
    float det = a[0] * o[0] + a[1] * o[4] + a[2] * o[8] + a[3] * o[12];
    // Singular when the determinant is small beside the product of the column (or row)
    // lengths, its largest possible size: a fixed floor would call a finely scaled object
    // singular while it is merely small.
    float colBound = 1, rowBound = 1;
    for (size_t i = 0; i < 4; ++i) {
        colBound *=
            std::hypot(std::hypot(a[i * 4], a[i * 4 + 1]), std::hypot(a[i * 4 + 2], a[i * 4 + 3]));
        rowBound *= std::hypot(std::hypot(a[i], a[i + 4]), std::hypot(a[i + 8], a[i + 12]));
    }
    const float bound = std::min(colBound, rowBound);
    // Written as a negated test so that a NaN bound is refused too. A uniform scale of 0.001 has a
    // determinant of 1e-9 but a bound of 1e-9 as well, so it still inverts. Callers get a default
    // Mat4 with no other sign of failure.
    if (!(bound > 0) || std::fabs(det) <= 1e-7f * bound) {
        return Mat4{};
    }
    float inv_det = 1.0f / det;
    for (float& v : inv.m) {
        v *= inv_det;
    }
    return inv;
}

}  // namespace furrow
