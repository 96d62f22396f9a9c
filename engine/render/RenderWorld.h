#pragma once
// RenderWorld: the renderers that are live (enabled, on active objects), kept by their
// own enable/disable hooks so a frame visits only them, never the whole scene. Beside each
// it keeps the world matrix and bounds a frame last computed for it, with the transform and
// mesh revisions they belong to, so a renderer that did not change costs no matrix.

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace furrow {

class MeshRenderer;
class InstanceRenderer;

struct RenderPose {
    Mat4 world;
    Bounds bounds;              // of the mesh at `world`
    uint64_t meshRevision = 0;  // unique to a mesh and its content: no other check needed
    uint32_t revision = 0;
    bool valid = false;
};

class RenderWorld {
public:
    static RenderWorld& Instance();

    const std::vector<MeshRenderer*>& renderers() const { return _renderers; }
    // Parallel to renderers().
    std::vector<RenderPose>& poses() { return _poses; }

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);

    // Live instance sets, each culled and batched as a whole.
    const std::vector<InstanceRenderer*>& instanceSets() const { return _sets; }
    void Add(InstanceRenderer& set);
    void Remove(InstanceRenderer& set);

private:
    std::vector<MeshRenderer*> _renderers;
    std::vector<InstanceRenderer*> _sets;
    std::vector<RenderPose> _poses;
};

}  // namespace furrow
