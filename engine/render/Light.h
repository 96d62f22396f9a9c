#pragma once
// Light: a directional light (the sun); it shines along its object's forward axis.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace furrow {

class Light : public Component {
public:
    Vec4 colour{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    float shadowStrength = 1;  // 0 leaves shadowed ground fully lit

    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

    // The first enabled light on an active object, in the order they were enabled.
    static Light* main();
};

}  // namespace furrow
