#pragma once
// Zombie_bloodEffects: a settings asset naming the templates cloned for hit and death effects.

#include <vector>

#include "engine/core/Ref.h"

namespace furrow {

class SceneObject;

struct Zombie_bloodEffects {
    std::vector<Ref<SceneObject>> _bloodParticles;
    Ref<SceneObject> deathParticle;
};

}  // namespace furrow
