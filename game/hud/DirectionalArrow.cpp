/*
 * Turns an arrow toward its target each frame, either flat along the ground or tilted to face the
 * camera, with faceViewer blending between the two. Without a target the arrow switches itself
 * off, and UpdateTarget switches it back on.
 */
#include "game/hud/DirectionalArrow.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace furrow {

void DirectionalArrow::UpdateTarget(Transform* _target) {
    target = _target ? &_target->object() : nullptr;
    object().SetActive(true);
}

void DirectionalArrow::OnAfterUpdate() {
    if (SceneObject* goal = target.Get()) {
        Vec3 self = transform().position();
        Vec3 aim = leadTo ? leadTo(goal->transform().position()) : goal->transform().position();
        // Stored before the height is levelled, so _aim keeps the real height of the point.
        _aim = aim;
        // The arrow's own height keeps it level with the ground.
        aim.y = self.y;
        const Camera* viewer = faceViewer > 0 ? Camera::main() : nullptr;
        Vec3 way = aim - self;
        if (!viewer || way.Length() < 1e-4f) {
            transform().LookAt(aim);
            return;
        }
        way = way.Normalized();
        const Transform& eye = viewer->transform();
        Vec3 ahead = eye.forward();
        ahead.y = 0;
        Vec3 side = eye.right();
        side.y = 0;
        // A camera looking straight down has no level forward direction to measure against, so the
        // arrow falls back to the flat turn.
        if (ahead.Length() < 1e-4f || side.Length() < 1e-4f) {
            transform().LookAt(aim);
            return;
        }
        // The way as the picture shows it: ahead is up the screen.
        const Vec3 onScreen =
            eye.up() * Dot(way, ahead.Normalized()) + eye.right() * Dot(way, side.Normalized());
        // For a goal straight ahead of the camera the on-screen direction is the camera's up;
        // faceViewer at 0.5 points halfway between that and the ground direction.
        const Vec3 along = Lerp(way, onScreen, Clamp01(faceViewer)).Normalized();
        Vec3 toEye = (eye.position() - self).Normalized();
        // Removing the part along the arrow leaves a direction at right angles to it, so the
        // arrow's face turns to the camera without changing where it points.
        Vec3 face = toEye - along * Dot(toEye, along);
        if (face.Length() < 1e-4f) {
            face = Vec3::Up();
        }
        transform().SetRotation(Quat::LookRotation(along, face.Normalized()));
    } else if (object().activeInHierarchy()) {
        object().SetActive(false);
    }
}

}  // namespace furrow
