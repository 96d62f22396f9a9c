/*
 * Keeps the enabled lights in a shared list, in the order OnEnable added them, from which main()
 * picks the first still active.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {
namespace {

std::vector<Ref<Light>>& Registry() {
    static std::vector<Ref<Light>> lights;
    return lights;
}

}  // namespace

Vec3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Light>& r) { return !r.IsAlive(); });
    reg.emplace_back(this);
}

// Compares by object and also drops entries whose light is gone, so main() has fewer dead ones to
// pass over.
void Light::OnDisable() {
    std::erase_if(Registry(),
                  [this](const Ref<Light>& r) { return !r.IsAlive() || r.Get() == this; });
}

Light* Light::main() {
    for (const Ref<Light>& r : Registry()) {
        if (Light* l = r.Get(); l && l->isActiveAndEnabled()) {
            return l;
        }
    }
    return nullptr;
}

}  // namespace furrow
