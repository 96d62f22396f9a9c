/*
 * Ties a mesh and a material to an object and enters the renderer in RenderWorld while it is
 * enabled. Materials stay shared until material() is called, which swaps in a private copy and
 * records the ownership in _ownsMaterial.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace furrow {

// _ownsMaterial and _worldSlot keep their defaults, so the copy starts unregistered and its first
// material() call clones again instead of editing the original's material.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      _material(other._material) {}

MeshRenderer* MeshRenderer::On(const SceneObject& obj) {
    for (const auto& c : obj.components()) {
        if (c->kindTag() == kKindTag) {
            return static_cast<MeshRenderer*>(c.get());
        }
    }
    return nullptr;
}

MeshRenderer* MeshRenderer::InChildren(const SceneObject& obj, bool includeInactive) {
    // Checked at every level of the recursion, so an inactive object hides its whole subtree.
    if (!includeInactive && !obj.activeInHierarchy()) {
        return nullptr;
    }
    // The object itself comes before its children, and each child's subtree is searched before the
    // next sibling.
    if (MeshRenderer* r = On(obj)) {
        return r;
    }
    for (const Transform* child : obj.transform().children()) {
        if (MeshRenderer* r = InChildren(child->object(), includeInactive)) {
            return r;
        }
    }
    return nullptr;
}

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
