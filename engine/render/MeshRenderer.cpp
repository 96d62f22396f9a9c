/*
 * Ties a mesh and a material to an object's pose and lists the renderer in RenderWorld while it is
 * enabled. The material stays shared until material() swaps in a private copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace furrow {

// _ownsMaterial and _worldSlot keep their defaults, as neither ownership nor the place in the
// world's list carries over.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      _material(other._material) {}

MeshRenderer::~MeshRenderer() {
    RenderWorld::Instance().Remove(*this);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    _material = std::move(m);
    _ownsMaterial = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (_material && !_ownsMaterial) {
        _material = std::make_shared<Material>(*_material);
        _material->name += " (Instance)";
        _ownsMaterial = true;
    }
    return _material;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) {
        // Without a mesh the box has no size.
        return {transform().position(), {}};
    }
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    RenderWorld::Instance().Add(*this);
}
void MeshRenderer::OnDisable() {
    RenderWorld::Instance().Remove(*this);
}

}  // namespace furrow
