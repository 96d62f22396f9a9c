/*
 * Converts points between world, screen and canvas space with small stateless helpers: a world
 * point goes through the camera to pixels, then through the root canvas's scale factor to canvas
 * units.
 */
#include "engine/ui/UiProjection.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace furrow {

Vec3 UiProjection::WorldToScreenPoint(const Camera& camera, Vec3 world) {
    return camera.WorldToScreenPoint(world, Screen::size());
}

Vec2 UiProjection::ScreenToCanvasPoint(const Canvas& canvas, Vec2 screenPoint) {
    // A nested canvas uses its root's factor: at 2, pixel (300, 100) becomes canvas point (150,
    // 50).
    return screenPoint / canvas.rootCanvas()->scaleFactor();
}

Vec2 UiProjection::CanvasToScreenPoint(const Canvas& canvas, Vec2 canvasPoint) {
    return canvasPoint * canvas.rootCanvas()->scaleFactor();
}

std::optional<Vec2> UiProjection::WorldToCanvasPoint(const Camera& camera, Vec3 world,
                                                     const Canvas& canvas) {
    Vec3 s = WorldToScreenPoint(camera, world);
    // A depth of exactly 0, level with the camera, gives no point either.
    if (s.z <= 0) {
        return std::nullopt;
    }
    return ScreenToCanvasPoint(canvas, {s.x, s.y});
}

Vec2 UiProjection::ScreenToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint) {
    return rect.ScreenToLocal(screenPoint);
}

Vec2 UiProjection::PixelAdjustPoint(Vec2 screenPoint) {
    return {std::round(screenPoint.x), std::round(screenPoint.y)};
}

}  // namespace furrow
