/*
 * Notes down what each frame was asked to draw. BeginFrame starts a new record, the draw calls add
 * to it, and EndFrame moves it to the end of _frames and drops the oldest ones. The _kept map
 * outlives the frames, so a list sent once can later be recorded from its identity alone.
 */
#include "engine/render/RecordingRenderBackend.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace furrow {

size_t RecordedFrame::instanceCount() const {
    size_t n = 0;
    for (const RecordedBatch& b : batches) {
        n += b.instanceCount;
    }
    return n;
}

void RecordingRenderBackend::BeginFrame(const Camera& camera, const Light* light, Vec2 size) {
    if (_inFrame) {
        Log::Warning("[render] frame begun before the previous one ended");
    }
    // A frame that was never ended is discarded here and does not reach _frames.
    _current = {};
    _current.cameraName = camera.name();
    _current.screenSize = size;
    _current.backgroundColor = camera.backgroundColor;
    _current.lit = light != nullptr;
    _current.lightDirection = light ? light->direction() : Vec3{};
    _inFrame = true;
}

void RecordingRenderBackend::DrawBatch(const Mesh& mesh, const Material& material,
                                       std::span<const Mat4> instances) {
    if (!_inFrame) {
        Log::Warning("[render] batch drawn outside a frame; ignored");
        return;
    }
    _current.sentInstances += instances.size();
    Record(mesh, material, instances.size());
}

void RecordingRenderBackend::DrawKeptBatch(const Mesh& mesh, const Material& material,
                                           std::span<const Mat4> instances,
                                           BatchIdentity identity) {
    if (!keepBatches || !identity.key || !_inFrame) {
        DrawBatch(mesh, material, instances);
        return;
    }
    if (HoldsKept(identity)) {
        // The count comes from the identity, because the caller may pass no matrices for a held
        // list.
        Record(mesh, material, identity.count);
        return;
    }
    _current.sentInstances += instances.size();
    // One entry per key, so a new revision replaces the old. A list of 100 matrices adds 100 to
    // sentInstances on its first draw, 0 while its revision stays, and its full size again after a
    // change.
    _kept[identity.key] = {identity.key, identity.revision, instances.size()};
    Record(mesh, material, instances.size());
}

bool RecordingRenderBackend::HoldsKept(BatchIdentity identity) const {
    // An empty list never counts as held.
    if (!keepBatches || !identity.key || identity.count == 0) {
        return false;
    }
    const auto it = _kept.find(identity.key);
    return it != _kept.end() && it->second.revision == identity.revision &&
           it->second.count == identity.count;
}

// With recordBatches off nothing is stored here, though the callers still add to sentInstances.
void RecordingRenderBackend::Record(const Mesh& mesh, const Material& material, size_t count) {
    if (recordBatches) {
        _current.batches.push_back(
            {mesh.name, material.name, material.shader, &mesh, &material, count});
    }
}

void RecordingRenderBackend::EndFrame() {
    if (!_inFrame) {
        Log::Warning("[render] frame ended without being begun");
        return;
    }
    _inFrame = false;
    _frames.push_back(std::move(_current));
    ++_framesRecorded;
    // With framesKept at 0 the new frame is dropped at once and lastFrame() is null, while
    // _framesRecorded still counts it.
    while (_frames.size() > framesKept && !_frames.empty()) {
        _frames.pop_front();
    }
}

Texture RecordingRenderBackend::Screenshot() {
    const RecordedFrame* f = lastFrame();
    if (!f) {
        Log::Warning("[render] screenshot before any frame was drawn; image is empty");
        return Texture("Screenshot", 0, 0);
    }
    // Rounded to whole pixels, so a width of 799.6 gives 800.
    return Texture("Screenshot", static_cast<int>(std::lround(f->screenSize.x)),
                   static_cast<int>(std::lround(f->screenSize.y)), f->backgroundColor);
}

}  // namespace furrow
