#pragma once
// MeshRenderer: draws a mesh with a material at its object's pose. Clones of a template
// share its mesh and material pointers, so thousands of crop tiles stay one draw batch
// until one of them asks for its own material.

#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace furrow {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    // A copy shares the original's current material as its shared one, never as its own.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    // The material as assigned, possibly used by many renderers: changing it changes
    // them all.
    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the first call replaces the shared one with a copy,
    // later calls return that copy. Null while no material is assigned.
    const std::shared_ptr<Material>& material();
    // Assigns like SetSharedMaterial; a later material() copies again.
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    bool hasOwnMaterial() const { return _ownsMaterial; }

    // World-space box around the mesh at the object's current pose.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    int _worldSlot = -1;
};

}  // namespace furrow
