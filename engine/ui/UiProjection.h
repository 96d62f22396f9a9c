#pragma once
// UiProjection: between the 3D view, the screen and canvas coordinates.
//
// Screen points are pixels with the origin at the bottom-left (as Camera gives them).
// Canvas points are canvas units from the canvas's bottom-left corner: what an element
// anchored at the lower-left corner of a full-screen parent uses as anchoredPosition.

#include <optional>

#include "engine/core/Math.h"

namespace furrow {

class Camera;
class Canvas;
class RectTransform;

class UiProjection {
public:
    // The camera's projection at the current screen size; z is the depth in front of the
    // camera (negative behind it).
    static Vec3 WorldToScreenPoint(const Camera& camera, Vec3 world);
    static Vec2 ScreenToCanvasPoint(const Canvas& canvas, Vec2 screenPoint);
    static Vec2 CanvasToScreenPoint(const Canvas& canvas, Vec2 canvasPoint);
    // Where a world point shows on the canvas; empty when it is behind the camera.
    static std::optional<Vec2> WorldToCanvasPoint(const Camera& camera, Vec3 world,
                                                  const Canvas& canvas);
    // A screen point in the own space of `rect` (its pivot at the origin), for placing a
    // child there with anchors at the parent's pivot.
    static Vec2 ScreenToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint);
    // Snaps a screen point to whole pixels, as elements placed there are drawn.
    static Vec2 PixelAdjustPoint(Vec2 screenPoint);
};

}  // namespace furrow
