#pragma once
// The one step every scene builder repeats: a mesh drawn on an object with a shared material.

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace furrow::content {

inline MeshRenderer& Show(SceneObject& o, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& material) {
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.SetSharedMaterial(material);
    return r;
}

}  // namespace furrow::content
