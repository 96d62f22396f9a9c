#pragma once
// RenderSystem: once per frame, for every enabled camera in depth order, gathers the live
// renderers that the camera sees into batches of one mesh and one material with the
// world matrix of each instance, and hands them to the backend. Opaque batches come
// first, then transparent ones (their instances far to near).

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace furrow {

class Camera;
class InstanceRenderer;
class Mesh;
class Material;

// One side of a camera's view volume: inside is where n·p + d >= 0.
struct ViewPlane {
    Vec3 n;
    float d;
};

struct RenderBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // The world matrix of each instance, valid until the next frame is gathered. An instance
    // set's batch alone here is read where the set keeps it, with no copy, and not even
    // gathered when the backend holds it already (then this is empty: see identity.count);
    // anything else is gathered into `own`.
    std::span<const Mat4> instances;
    std::vector<Mat4> own;
    // Set when the instances are one instance set's batch as it stands, unmixed and unsorted:
    // that set and its batch, during the frame that gathers it.
    BatchIdentity identity;
    InstanceRenderer* set = nullptr;
    size_t setBatch = 0;
};

struct RenderStats {
    size_t live = 0;        // renderers enabled on active objects
    size_t drawn = 0;       // instances handed to the backend
    size_t culled = 0;      // outside the view or the camera's layers
    size_t incomplete = 0;  // no mesh or no material
    size_t batches = 0;
};

class RenderSystem : public EngineSystem {
public:
    // Without a backend, frames are recorded headlessly without their batches: nothing
    // draws them, so no draw list is gathered (see RecordingRenderBackend::recordBatches).
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr,
                          Vec2 screenSize = {1280, 720});

    RenderBackend& backend() const { return *_backend; }
    Vec2 screenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }
    bool frustumCulling = true;

    void OnRender() override;

    // Fills the draw list for one camera, as a frame does.
    void BuildDrawList(const Camera& camera);
    // The batches of the camera drawn last, in drawing order.
    std::span<const RenderBatch> drawList() const { return {_batches.data(), _batchCount}; }
    // Summed over the cameras of the last frame.
    const RenderStats& stats() const { return _stats; }

    Texture Screenshot() { return _backend->Screenshot(); }

    // The render system of the current engine, if it has one.
    static RenderSystem* Find();

private:
    struct KeyHash {
        size_t operator()(const std::pair<const Mesh*, const Material*>& k) const;
    };

    void ClearDrawList();
    // The batch of this mesh and material in the list being built, added when new.
    RenderBatch& BatchFor(const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& material);
    void AddInstanceSets(const Camera& camera, const std::array<ViewPlane, 6>& planes);
    // The batches in queue order, the transparent ones' matrices back to front from `view`.
    void SortBatches(const Mat4& view);
    // The batch's matrices as its own list, copied there from the set it was reading.
    static std::vector<Mat4>& Owned(RenderBatch& batch);
    void ReleaseHeldLists();

    std::unique_ptr<RenderBackend> _backend;
    Vec2 _screenSize;
    // Batches are reused frame to frame so their instance arrays keep their capacity.
    std::vector<RenderBatch> _batches;
    size_t _batchCount = 0;
    std::unordered_map<std::pair<const Mesh*, const Material*>, size_t, KeyHash> _batchIndex;
    RenderStats _stats;
    bool _warnedNoCamera = false;
};

}  // namespace furrow
