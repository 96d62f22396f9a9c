#pragma once
// Camera: a view into the scene from its object's pose, looking down its forward (+Z)
// axis. Screen points are in pixels with the origin at the bottom-left corner.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace furrow {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float depth = 0;             // cameras with a higher depth draw later, on top
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = ~0;  // bit per object layer that this camera draws
    // Moves the picture's centre off the middle of the screen, in halves of the screen (x 0.5
    // puts it three quarters across), without turning the camera: a view framed beside a
    // panel keeps looking straight at what it frames.
    Vec2 lensShift{};

    void OnEnable() override;
    void OnDisable() override;

    // World to view space; the object's scale does not affect it.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 cameraToWorldMatrix() const;

    // x, y in pixels; z is the distance in front of the camera along its forward axis,
    // negative when the point is behind it.
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    // The inverse: a pixel and a distance along the forward axis (in screen.z).
    Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const;
    // Starts on the near plane; unit direction.
    Ray ScreenPointToRay(Vec2 pixel, Vec2 screenSize) const;

    // The first enabled camera whose object is tagged "MainCamera", else the first
    // enabled camera, else nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

private:
    // Maps a pixel to view space at distance `z` along the forward axis.
    Vec3 ScreenToView(Vec2 pixel, float z, Vec2 screenSize) const;
};

}  // namespace furrow
