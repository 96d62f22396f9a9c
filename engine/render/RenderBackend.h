#pragma once
// RenderBackend: what draws the frame. The render system hands it, per camera, every
// (mesh, material) pair with the world matrices of all its instances, so a GPU backend
// issues one instanced draw per batch.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace furrow {

class Camera;
class Light;
class Mesh;
class Material;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // `light` may be null (no light in the scene).
    virtual void BeginFrame(const Camera& camera, const Light* light, Vec2 screenSize) = 0;
    virtual void DrawBatch(const Mesh& mesh, const Material& material,
                           const std::vector<Mat4>& instances) = 0;
    virtual void EndFrame() = 0;
    // Whether DrawBatch does anything with what it is given; a frame for a backend that
    // does not skips gathering the draw list altogether.
    virtual bool drawsBatches() const { return true; }
    // The last finished frame as an RGBA image.
    virtual Texture Screenshot() = 0;
};

}  // namespace furrow
