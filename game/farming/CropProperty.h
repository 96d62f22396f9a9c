#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

namespace furrow {

// The look of one crop stage.
struct CropProperty {
    // Ground material a tile's renderer takes in this stage.
    std::shared_ptr<Material> _material;
    // Template of what stands on a tile in this stage; lives in an inert template scene.
    Ref<SceneObject> _object;
};

}  // namespace furrow
