/*
 * Turns an object's position and rotation into view and projection matrices, and maps points
 * between the world and the screen. The point functions work directly from the pose instead of
 * multiplying the matrices, so a change to the projection or the lens shift has to be made in
 * both. OnEnable and OnDisable keep a shared list in enabling order, which main() and allCameras()
 * read, skipping entries that are gone or inactive.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace furrow {
namespace {

// Cameras are few and looked up every frame (UI projection, picking); a registry kept by
// OnEnable/OnDisable avoids walking every object of the scene.
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

float AspectOf(Vec2 screenSize) {
    // A screen without height counts as square, which avoids dividing by zero; 1600 by 800 gives
    // 2.
    return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
}

}  // namespace

void Camera::OnEnable() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Camera>& r) { return !r.IsAlive(); });
    reg.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Registry(),
                  [this](const Ref<Camera>& r) { return !r.IsAlive() || r.Get() == this; });
}

Mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Mat4::TRS(t.position(), t.rotation(), Vec3::One());
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Quat inv = t.rotation().Inverse();
    // Rotation transposed, translation brought into view space: exact, unlike a general
    // inverse.
    Mat4 v = Mat4::TRS(Vec3::Zero(), inv, Vec3::One());
    // The inverse of a pose moves by the negated position, turned into view space. An unrotated
    // camera at (0, 0, -10) gets m[14] = 10, so the world origin lies 10 in front of it.
    Vec3 p = inv * t.position();
    v.m[12] = -p.x;
    v.m[13] = -p.y;
    v.m[14] = -p.z;
    return v;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    Mat4 p;
    if (orthographic) {
        float h = orthographicSize;
        // With a size of 5 and an aspect of 2 the box runs from -10 to 10 across and -5 to 5 up.
        float w = h * aspect;
        p = Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        p = Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
    }
    if (lensShift.x != 0 || lensShift.y != 0) {
        // Clip x and y move by the shift times w: the same shift in every depth's picture.
        for (int c = 0; c < 4; ++c) {
            p.m[c * 4 + 0] += lensShift.x * p.m[c * 4 + 3];
            p.m[c * 4 + 1] += lensShift.y * p.m[c * 4 + 3];
        }
    }
    return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const Transform& t = transform();
    Vec3 v = t.rotation().Inverse() * (world - t.position());
    float aspect = AspectOf(screenSize);
    float nx, ny;
    if (orthographic) {
        nx = v.x / (orthographicSize * aspect);
        ny = v.y / orthographicSize;
    } else {
        // Half the view height at distance 1, so z * tanHalf is the half height at the point's
        // depth.
        float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        // A point exactly on the camera plane has no projection; keep it finite.
        float z = std::fabs(v.z) < 1e-6f ? std::copysign(1e-6f, v.z) : v.z;
        nx = v.x / (z * tanHalf * aspect);
        ny = v.y / (z * tanHalf);
    }
    nx += lensShift.x;
    ny += lensShift.y;
    // Maps -1..1 to 0..size: a centred point with lensShift.x 0.5 lands at pixel 600 of 800.
    // Behind a perspective camera x and y come out mirrored, so check the sign of z before using
    // them.
    return {(nx * 0.5f + 0.5f) * screenSize.x, (ny * 0.5f + 0.5f) * screenSize.y, v.z};
}

Vec3 Camera::ScreenToView(Vec2 pixel, float z, Vec2 screenSize) const {
    float aspect = AspectOf(screenSize);
    // Undoes WorldToScreenPoint, so the shift comes off before scaling by depth. A screen side of
    // zero reads as its middle.
    float nx = (screenSize.x > 0 ? pixel.x / screenSize.x * 2 - 1 : 0) - lensShift.x;
    float ny = (screenSize.y > 0 ? pixel.y / screenSize.y * 2 - 1 : 0) - lensShift.y;
    if (orthographic) {
        return {nx * orthographicSize * aspect, ny * orthographicSize, z};
    }
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    return {nx * z * tanHalf * aspect, ny * z * tanHalf, z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ScreenToView({screen.x, screen.y}, screen.z, screenSize);
}

Ray Camera::ScreenPointToRay(Vec2 pixel, Vec2 screenSize) const {
    const Transform& t = transform();
    Quat r = t.rotation();
    Vec3 nearView = ScreenToView(pixel, nearClipPlane, screenSize);
    // Orthographic rays all run parallel to the forward axis. In perspective the view point at
    // depth 1 is itself the direction from the camera, and the near-plane start lies on that same
    // line.
    Vec3 dirView = orthographic ? Vec3::Forward() : ScreenToView(pixel, 1, screenSize);
    return {t.position() + r * nearView, (r * dirView).Normalized()};
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& r : Registry()) {
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) {
            out.push_back(c);
        }
    }
    return out;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (const Ref<Camera>& r : Registry()) {
        Camera* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) {
            continue;
        }
        if (c->CompareTag("MainCamera")) {
            return c;
        }
        // Remembered only as a fallback, since a tagged camera may still follow later in the list.
        if (!first) {
            first = c;
        }
    }
    return first;
}

}  // namespace furrow
