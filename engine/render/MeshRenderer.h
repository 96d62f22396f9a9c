#pragma once
// MeshRenderer: draws a mesh with a material at its object's pose. Clones of a template
// share its mesh and material pointers, so thousands of crop tiles stay one draw batch
// until one of them asks for its own material.

#include <cstdint>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace furrow {

class SceneObject;

class MeshRenderer : public Component {
public:
    static constexpr std::uint8_t kKindTag = 16;

    MeshRenderer() { SetKindTag(kKindTag); }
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

    // GetComponent<MeshRenderer> and GetComponentInChildren<MeshRenderer>, by the kind tag: a
    // field asks this of each of its thousands of tiles as it starts.
    static MeshRenderer* On(const SceneObject& obj);
    static MeshRenderer* InChildren(const SceneObject& obj, bool includeInactive = false);

private:
    friend class RenderWorld;

    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    int _worldSlot = -1;
};

}  // namespace furrow
