#pragma once
// RenderWorld: the renderers that are live (enabled, on active objects), kept by their
// own enable/disable hooks so a frame visits only them, never the whole scene.

#include <vector>

namespace furrow {

class MeshRenderer;

class RenderWorld {
public:
    static RenderWorld& Instance();

    const std::vector<MeshRenderer*>& renderers() const { return _renderers; }

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);

private:
    std::vector<MeshRenderer*> _renderers;
};

}  // namespace furrow
