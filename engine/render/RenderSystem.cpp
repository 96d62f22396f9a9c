/*
 * Turns live renderers and instance sets into a draw list for each camera and passes it to the
 * backend. OnRender drives it: BuildDrawList, then the draws between BeginFrame and EndFrame, then
 * ReleaseHeldLists. A batch is either borrowed (`identity` set, matrices read from one instance
 * set) or owned (matrices in `own`), and Owned turns the first into the second. Single renderers
 * are gathered before the sets, so a set can tell whether its batch is already in use. The spans
 * in `instances` are final after SortBatches.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/RenderWorld.h"

namespace furrow {
namespace {

using Plane = ViewPlane;

// Planes of the view volume from a view-projection matrix (clip z in [-1, 1]); inside is
// where n·p + d >= 0.
std::array<Plane, 6> FrustumPlanes(const Mat4& m) {
    // A clip-space limit such as x >= -w becomes (row 3 + row 0) · p >= 0, so each plane is row 3
    // plus or minus another row. The normals are left unnormalised; Outside compares two values
    // scaled by the same length, so its answer does not change.
    auto row = [&](int r) { return Vec4{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto plane = [](Vec4 a, Vec4 b, float s) {
        return Plane{{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z}, a.w + s * b.w};
    };
    return {plane(r3, r0, 1),  plane(r3, r0, -1), plane(r3, r1, 1),
            plane(r3, r1, -1), plane(r3, r2, 1),  plane(r3, r2, -1)};
}

bool Outside(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // `r` is how far the box reaches along the normal. With normal (1, 0, 0), d = 0 and an x
        // extent of 2, a centre at x = -3 is outside (-3 < -2) and one at -1 is not. A box beyond
        // a corner of the view but behind no single plane counts as inside and is drawn.
        float r = std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y +
                  std::fabs(p.n.z) * b.extents.z;
        if (Dot(p.n, b.center) + p.d < -r) {
            return true;
        }
    }
    return false;
}

}  // namespace

size_t RenderSystem::KeyHash::operator()(const std::pair<const Mesh*, const Material*>& k) const {
    size_t a = std::hash<const void*>{}(k.first);
    size_t b = std::hash<const void*>{}(k.second);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

namespace {

std::unique_ptr<RenderBackend> Headless() {
    auto recorder = std::make_unique<RecordingRenderBackend>();
    // This makes drawsBatches() false, which lets OnRender skip BuildDrawList.
    recorder->recordBatches = false;
    return recorder;
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, Vec2 screenSize)
    : _backend(backend ? std::move(backend) : Headless()), _screenSize(screenSize) {}

RenderSystem* RenderSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::ClearDrawList() {
    // Slots are emptied but not destroyed, so `own` keeps its capacity. Mesh and material stay
    // until BatchFor overwrites them or BuildDrawList resets the slots left over.
    for (size_t i = 0; i < _batchCount; ++i) {
        _batches[i].instances = {};
        _batches[i].own.clear();
        _batches[i].identity = {};
        _batches[i].set = nullptr;
    }
    _batchCount = 0;
    _batchIndex.clear();
}

RenderBatch& RenderSystem::BatchFor(const std::shared_ptr<Mesh>& mesh,
                                    const std::shared_ptr<Material>& material) {
    // The index offered here is the slot that the new batch takes below. Raw pointers can serve as
    // keys because the batch itself shares ownership of both objects. The returned reference lasts
    // until a later call grows `_batches`.
    auto [it, added] = _batchIndex.try_emplace({mesh.get(), material.get()}, _batchCount);
    if (added) {
        if (_batchCount == _batches.size()) {
            _batches.emplace_back();
        }
        RenderBatch& b = _batches[_batchCount++];
        b.mesh = mesh;
        b.material = material;
    }
    return _batches[it->second];
}

void RenderSystem::AddInstanceSets(const Camera& camera, const std::array<Plane, 6>& planes) {
    for (InstanceRenderer* set : RenderWorld::Instance().instanceSets()) {
        if (!set->isActiveAndEnabled()) {
            continue;
        }
        const auto shown = static_cast<size_t>(set->shownCount());
        Bounds bounds;
        if (!set->WorldBounds(bounds)) {
            continue;
        }
        // A set is seen or skipped whole: a field out of view costs nothing per tile.
        if ((camera.cullingMask & (1 << (set->object().layer() & 31))) == 0 ||
            (frustumCulling && Outside(planes, bounds))) {
            _stats.culled += shown;
            continue;
        }
        const std::vector<InstanceRenderer::Batch>& batches = set->Batches();
        for (size_t i = 0; i < batches.size(); ++i) {
            const InstanceRenderer::Batch& b = batches[i];
            if (b.count == 0) {
                continue;
            }
            RenderBatch& into = BatchFor(b.mesh, b.material);
            _stats.drawn += b.count;
            // Matrices in `own` come from single renderers or a merge, and a key means another set
            // was here first; either way this set has to be appended.
            if (into.own.empty() && !into.identity.key) {
                // Alone in its batch (so far), the set's list is drawn where it stands and can
                // stay uploaded while it does not change: then it is not even gathered.
                into.identity = {&b, b.revision, b.count};
                into.set = set;
                into.setBatch = i;
                if (!_backend->HoldsKept(into.identity)) {
                    into.instances = set->Instances(i);
                }
                continue;
            }
            // Two sets sharing mesh and material end up here: with 100 and 50 instances, the first
            // is borrowed, then copied into `own`, and the second brings the list to 150. The
            // batch is then sent through DrawBatch.
            std::vector<Mat4>& own = Owned(into);
            const std::span<const Mat4> more = set->Instances(i);
            own.insert(own.end(), more.begin(), more.end());
        }
    }
}

std::vector<Mat4>& RenderSystem::Owned(RenderBatch& batch) {
    if (batch.identity.key) {
        // The set is asked again because `batch.instances` may be empty when the backend holds the
        // matrices. Clearing the identity afterwards marks the batch as owned; SortBatches later
        // points `instances` at the copy.
        const std::span<const Mat4> kept = batch.set->Instances(batch.setBatch);
        batch.own.assign(kept.begin(), kept.end());
        batch.identity = {};
        batch.set = nullptr;
    }
    return batch.own;
}

void RenderSystem::ReleaseHeldLists() {
    // What the backend holds uploaded, the sets need not keep gathered.
    for (size_t i = 0; i < _batchCount; ++i) {
        RenderBatch& b = _batches[i];
        // The span is dropped along with the set's list, since it would point at released memory.
        // The identity stays, so the batch still tells its count.
        if (b.set && _backend->HoldsKept(b.identity)) {
            b.set->ReleaseInstances(b.setBatch);
            b.instances = {};
        }
    }
}

void RenderSystem::BuildDrawList(const Camera& camera) {
    ClearDrawList();

    float aspect = _screenSize.y > 0 ? _screenSize.x / _screenSize.y : 1.0f;
    Mat4 view = camera.viewMatrix();
    auto planes = FrustumPlanes(camera.projectionMatrix(aspect) * view);

    RenderWorld& world = RenderWorld::Instance();
    const auto& live = world.renderers();
    std::vector<RenderPose>& poses = world.poses();
    // Counters add up over the cameras; OnRender resets them once per frame.
    _stats.live += live.size();
    // Neighbours in the list mostly share a batch (tiles of one field): one lookup for a run.
    const Mesh* lastMesh = nullptr;
    const Material* lastMaterial = nullptr;
    size_t lastBatch = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        MeshRenderer* r = live[i];
        if (!r->isActiveAndEnabled()) {
            continue;
        }
        const std::shared_ptr<Material>& mat = r->sharedMaterial();
        if (!r->mesh || !mat) {
            ++_stats.incomplete;
            continue;
        }
        const SceneObject& obj = r->object();
        // The mask keeps the shift within 32 bits, so layer 33 tests bit 1.
        if ((camera.cullingMask & (1 << (obj.layer() & 31))) == 0) {
            ++_stats.culled;
            continue;
        }
        const Transform& t = obj.transform();
        RenderPose& pose = poses[i];
        const Mesh& mesh = *r->mesh;
        // The cached pose does not depend on the camera, so a second camera in the same frame
        // reuses what the first one computed. A cull after this point still leaves the cache up to
        // date.
        const bool moved = !pose.valid || pose.revision != t.revision();
        if (moved) {
            pose.world = t.localToWorldMatrix();
            pose.revision = t.revision();
            pose.valid = true;
        }
        // Bounds depend on both the matrix and the mesh content, so an edited mesh refreshes them
        // even when its object stood still.
        if (moved || pose.meshRevision != mesh.revision()) {
            pose.bounds = mesh.bounds().Transformed(pose.world);
            pose.meshRevision = mesh.revision();
        }
        const Mat4& m = pose.world;
        if (frustumCulling && Outside(planes, pose.bounds)) {
            ++_stats.culled;
            continue;
        }
        if (r->mesh.get() != lastMesh || mat.get() != lastMaterial || _batchCount == 0) {
            // An index is kept rather than a pointer, because adding a batch may reallocate
            // `_batches`.
            lastBatch = static_cast<size_t>(&BatchFor(r->mesh, mat) - _batches.data());
            lastMesh = r->mesh.get();
            lastMaterial = mat.get();
        }
        _batches[lastBatch].own.push_back(m);
        ++_stats.drawn;
    }
    AddInstanceSets(camera, planes);
    // Batches past the count would otherwise keep old meshes and materials alive.
    for (size_t i = _batchCount; i < _batches.size(); ++i) {
        _batches[i].mesh.reset();
        _batches[i].material.reset();
    }
    SortBatches(view);
    _stats.batches += _batchCount;
}

void RenderSystem::SortBatches(const Mat4& view) {
    auto end = _batches.begin() + static_cast<std::ptrdiff_t>(_batchCount);
    // Batches of equal queue keep the order they were gathered in. The sort moves slots, so
    // `_batchIndex` no longer matches them and BatchFor must not be called until the list is
    // cleared.
    std::stable_sort(_batches.begin(), end, [](const RenderBatch& a, const RenderBatch& b) {
        return a.material->renderQueue < b.material->renderQueue;
    });
    for (auto it = _batches.begin(); it != end; ++it) {
        if (it->material->transparent()) {
            // Its order follows the camera, so it is sorted in a list of its own.
            std::vector<Mat4>& own = Owned(*it);
            auto depth = [&](const Mat4& m) {
                // Elements 12 to 14 hold the instance's translation, so its origin alone decides
                // the order: view depths 2, 9, 5 are drawn as 9, 5, 2.
                return view.TransformPoint({m.m[12], m.m[13], m.m[14]}).z;
            };
            std::stable_sort(own.begin(), own.end(),
                             [&](const Mat4& a, const Mat4& b) { return depth(a) > depth(b); });
        }
        // Done last, because appending to `own` earlier could have moved its storage and left the
        // span dangling.
        if (!it->identity.key) {
            it->instances = it->own;
        }
    }
}

void RenderSystem::OnRender() {
    _stats = {};
    std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) {
        // A screen of UI alone (the splash, the menu's panels) needs no camera; the overlay
        // clears under it. Renderers nobody looks at are worth a line.
        const RenderWorld& world = RenderWorld::Instance();
        // The flag limits the warning to one per stretch without cameras; a frame that has a
        // camera rearms it.
        if (!_warnedNoCamera && (!world.renderers().empty() || !world.instanceSets().empty())) {
            Log::Warning("[render] no enabled camera; nothing is drawn");
            _warnedNoCamera = true;
        }
        return;
    }
    _warnedNoCamera = false;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const Light* light = Light::main();
    const bool draws = _backend->drawsBatches();
    // With the list empty, the loop below still sends BeginFrame and EndFrame for each camera but
    // no batches.
    if (!draws) {
        ClearDrawList();
    }
    for (Camera* cam : cameras) {
        if (draws) {
            BuildDrawList(*cam);
        }
        _backend->BeginFrame(*cam, light, _screenSize);
        for (const RenderBatch& b : drawList()) {
            if (b.identity.key) {
                _backend->DrawKeptBatch(*b.mesh, *b.material, b.instances, b.identity);
            } else {
                _backend->DrawBatch(*b.mesh, *b.material, b.instances);
            }
        }
        _backend->EndFrame();
        // Must follow the draws, which read the sets' lists, and precede the next BuildDrawList,
        // which clears the set pointers.
        ReleaseHeldLists();
    }
}

}  // namespace furrow
