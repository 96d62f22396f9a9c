/*
 * Vector and quaternion operators return new values and leave their operands alone; the compound
 * assignments of Vec3 change their left side. Rotations are built from an angle and an axis,
 * chained with the quaternion product, whose right-hand factor acts first, and applied to a vector
 * with the same operator. The Normalized methods return a default value for input of almost no
 * length instead of dividing by it. Matrices keep their sixteen floats column by column, and At
 * turns a row and column into an index.
 */
#pragma once
// Small value types for positions, directions and rotations. Y is up, Z is forward,
// rotations are unit quaternions, angles given to the helpers are in degrees.

#include <algorithm>
#include <cmath>

namespace furrow {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        // Too short a vector gives zero rather than NaN or infinity, so a caller that needs a
        // direction must check for it. (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Operand order sets the sign: Right crossed with Up gives Forward, and Up crossed with Right
// gives the opposite.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
// t is not clamped, so values outside 0 to 1 run past the ends: from 2 to 4 with t = 1.5 gives 5.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// From angle a toward b (degrees) the shorter way round, by the share t (clamped to 0..1).
inline float LerpAngle(float a, float b, float t) {
    // fmod keeps the sign of b - a, so d lies strictly between -360 and 360 and one correction
    // below is enough. From 350 to 10, d is -340, becomes 20, and t = 0.5 gives 360: the result is
    // not wrapped back into one turn.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        // Exactly -180 becomes 180, so a half turn goes the positive way whichever angle is
        // larger.
        d += 360.0f;
    }
    return a + d * Clamp01(t);
}
inline bool ApproxEqual(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return (a - b).Length() <= eps;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }

    // The product applies q first and then this rotation, so swapping the factors generally gives
    // another rotation.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v with two cross products instead of two quaternion products; this holds only for a
    // unit quaternion. For 90 degrees about Y and v = Forward, t is about (1.414, 0, 0), t * w
    // adds (1, 0, 0) and the last term adds (0, 0, -1), which leaves Right.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    // Negating the vector part inverts the rotation only at unit length; nothing is divided here.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // The fallback is the identity, because w defaults to 1.
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    constexpr bool operator==(const Quat&) const = default;

    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        // A quaternion holds half the angle: 90 degrees about Y gives about (0, 0.707, 0, 0.707).
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation about Z, then X, then Y (roll, pitch, yaw), angles in degrees.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
               AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360), matching Euler().
    Vec3 EulerAngles() const;
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat a, Quat b, float t);
};

inline float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Angle in degrees between two rotations, the short way round. Taken from the relative
// rotation's vector part and w rather than acos of the dot product, which is flat near 1 and
// reads a hundredth of a degree as 0 in single precision.
inline float Angle(Quat a, Quat b) {
    Quat r = a.Inverse() * b;
    float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // q and -q are the same rotation, so the sign of w is dropped and the result stays within 0 to
    // 180. Identity against 90 degrees about Y has v and w both near 0.707, so atan2 gives 45
    // degrees, doubled to 90.
    return 2.0f * std::atan2(v, std::fabs(r.w)) * kRad2Deg;
}

// Column-major 4x4 matrix, as the renderer uploads it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float l, float r, float b, float t, float n, float f);
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
    Mat4 Inverse() const;
    // Column first, then row: At(1, 3) is m[13]. Neither index is checked.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace furrow
