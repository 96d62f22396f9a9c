#pragma once
// RenderBackend: what draws the frame. The render system hands it, per camera, every
// (mesh, material) pair with the world matrices of all its instances, so a GPU backend
// issues one instanced draw per batch.

#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace furrow {

class Camera;
class Light;
class Mesh;
class Material;

// Which kept list of matrices a batch's instances are, when they are exactly one: the same
// key with the same revision holds the same matrices as last time, so a backend may keep
// them uploaded instead of sending them again.
struct BatchIdentity {
    const void* key = nullptr;
    uint64_t revision = 0;
    size_t count = 0;  // the list's matrices
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // `light` may be null (no light in the scene).
    virtual void BeginFrame(const Camera& camera, const Light* light, Vec2 screenSize) = 0;
    virtual void DrawBatch(const Mesh& mesh, const Material& material,
                           std::span<const Mat4> instances) = 0;
    // A batch that may be the same as one drawn before; by default drawn like any other.
    // `instances` may be empty when HoldsKept(identity) said the backend has them.
    virtual void DrawKeptBatch(const Mesh& mesh, const Material& material,
                               std::span<const Mat4> instances, BatchIdentity /*identity*/) {
        DrawBatch(mesh, material, instances);
    }
    // Whether the backend still holds the matrices of this identity's revision from an
    // earlier DrawKeptBatch, so that it can draw them again without being given them.
    virtual bool HoldsKept(BatchIdentity /*identity*/) const { return false; }
    virtual void EndFrame() = 0;
    // Whether DrawBatch does anything with what it is given; a frame for a backend that
    // does not skips gathering the draw list altogether.
    virtual bool drawsBatches() const { return true; }
    // The last finished frame as an RGBA image.
    virtual Texture Screenshot() = 0;
};

}  // namespace furrow
