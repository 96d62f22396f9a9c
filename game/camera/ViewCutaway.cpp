/*
 * Gives each scenery piece its own opacity, worked out after every update. Sight lines run from
 * this object's position to two points on the camera's target, and each piece's collider box is
 * tested against them. The result picks a wanted alpha, the stored alpha steps toward it, and a
 * change goes to the piece's material. Shown reads the same stored values, which pair with the
 * scenery by index.
 */
#include "game/camera/ViewCutaway.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Bounds.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraController.h"

namespace furrow {

namespace {

// Whether the segment a..b passes through the box.
bool Crosses(const Bounds& box, Vec3 a, Vec3 b) {
    const Vec3 lo = box.min(), hi = box.max();
    const float from[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    // Fractions of the segment still inside every slab checked so far. Going from x = 0 to 10 past
    // a box spanning 4 to 6 leaves 0.4 to 0.6; an empty range is a miss.
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        // Nearly parallel to this slab, so dividing is avoided and the start point alone decides.
        if (std::fabs(d[k]) < 1e-7f) {
            if (from[k] < l[k] || from[k] > h[k]) {
                return false;
            }
            continue;
        }
        float u = (l[k] - from[k]) / d[k], w = (h[k] - from[k]) / d[k];
        if (u > w) {
            std::swap(u, w);
        }
        t0 = std::max(t0, u);
        t1 = std::min(t1, w);
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

}  // namespace

float ViewCutaway::Shown(const SceneObject& piece) const {
    for (size_t i = 0; i < scenery.size() && i < _alpha.size(); ++i) {
        if (scenery[i].Get() == &piece) {
            return _alpha[i];
        }
    }
    return 1;
}

void ViewCutaway::OnAfterUpdate() {
    const CameraController* camera = GetComponent<CameraController>();
    const SceneObject* followed = camera ? camera->target.Get() : nullptr;
    _alpha.resize(scenery.size(), 1.0f);
    const Vec3 lens = transform().position();
    Vec3 sights[2];
    int count = 0;
    // Without a target there are no sight lines, so faded pieces return to full opacity.
    if (followed) {
        const Transform& t = followed->transform();
        sights[count++] = t.position() + Vec3::Up() * 1.5f;
        sights[count++] = t.position() - t.forward() * behind + Vec3::Up() * 0.8f;
    }
    // At a rate of 4, a 0.02 s frame moves alpha by 0.08.
    const float step = fadeRate * Time::deltaTime;
    for (size_t i = 0; i < scenery.size(); ++i) {
        SceneObject* piece = scenery[i].Get();
        if (!piece) {
            continue;
        }
        bool inTheWay = false;
        if (const Collider* box = piece->GetComponent<Collider>()) {
            const Bounds b = box->bounds();
            for (int s = 0; s < count && !inTheWay; ++s) {
                inTheWay = Crosses(b, lens, sights[s]);
            }
        }
        const float wanted = inTheWay ? ghostAlpha : 1.0f;
        // A paused frame still shows the change at once: nothing else moves then.
        const float alpha = step > 0 ? (_alpha[i] < wanted ? std::min(_alpha[i] + step, wanted)
                                                           : std::max(_alpha[i] - step, wanted))
                                     : wanted;
        if (alpha == _alpha[i]) {
            continue;
        }
        _alpha[i] = alpha;
        if (MeshRenderer* drawn = piece->GetComponent<MeshRenderer>()) {
            const std::shared_ptr<Material>& m = drawn->material();
            Vec4 c = m->color();
            c.w = alpha;
            m->SetColor(Material::kMainColor, c);
            // The clamp lands exactly on 1, which ends transparent drawing.
            m->SetTransparent(alpha < 1);
        }
    }
}

}  // namespace furrow
