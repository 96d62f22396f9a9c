/*
 * After the frame's updates, turns the object toward the main camera if asked, then maps the
 * distance between them to an opacity and writes it to the renderer's material. Without a main
 * camera both steps are skipped and the last look stays.
 */
#include "game/hud/NearFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

void NearFade::OnAfterUpdate() {
    const Camera* viewer = Camera::main();
    if (!viewer) {
        return;
    }
    const Vec3 eye = viewer->transform().position();
    const Vec3 self = transform().position();
    if (faceCamera) {
        const Vec3 to{eye.x - self.x, 0, eye.z - self.z};
        if (to.Length() > 1e-3f) {
            // The turn about the world's vertical comes on top of the object's own rotation.
            const float yaw = std::atan2(to.x, to.z) * kRad2Deg;
            // The rotation set below is relative to the parent, so the parent's yaw comes off the
            // world yaw: a camera at 90 degrees under a parent at 30 needs a local turn of 60.
            const Transform* parent = transform().parent();
            const float parentYaw = parent ? parent->eulerAngles().y : 0;
            if (!_tiltTaken) {
                // Its own tilt as built (a highlight points down), kept under the turn.
                _tilt = transform().localRotation();
                _tiltTaken = true;
            }
            transform().SetLocalRotation(Quat::Euler(0, yaw - parentYaw, 0) * _tilt);
        }
    }
    // The floor keeps the division finite when fullAt equals goneAt. With 10 and 5, a camera 7 m
    // away gives (7 - 5) / 5 = 0.4.
    const float span = std::max(fullAt - goneAt, 1e-3f);
    const float shown = Clamp01((Distance(eye, self) - goneAt) / span);
    MeshRenderer* renderer = object().GetComponent<MeshRenderer>();
    // The material is written only when the share changes.
    if (!renderer || shown == _shown) {
        return;
    }
    _shown = shown;
    renderer->SetEnabled(shown > 0);
    if (shown > 0) {
        const std::shared_ptr<Material>& m = renderer->material();
        Vec4 c = m->color();
        c.w = shown;
        m->SetColor(Material::kMainColor, c);
        m->SetTransparent(shown < 1);
    }
}

}  // namespace furrow
