#pragma once
// RecordingRenderBackend: the headless backend. It draws nothing and keeps what it was
// asked to draw: the batches of the most recent frames with their instance counts.
// Screenshots are filled with the camera's background colour.

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace furrow {

struct RecordedBatch {
    std::string meshName;
    std::string materialName;
    std::string shader;
    const Mesh* mesh = nullptr;  // identity only; may be gone by the time it is read
    const Material* material = nullptr;
    size_t instanceCount = 0;
};

struct RecordedFrame {
    std::string cameraName;
    Vec2 screenSize;
    Vec4 backgroundColor;
    bool lit = false;
    Vec3 lightDirection;
    std::vector<RecordedBatch> batches;
    // Matrices handed over with the batches (a kept batch held already comes without them).
    size_t sentInstances = 0;

    size_t instanceCount() const;
};

class RecordingRenderBackend : public RenderBackend {
public:
    // Frames kept for inspection; older ones are dropped so long runs stay small.
    size_t framesKept = 8;
    // Off, frames are still recorded (camera, light, screen) but without their batches, and
    // the render system does not gather them: a headless run where nobody looks.
    bool recordBatches = true;
    // On, it holds kept batches as a GPU backend does (by identity and revision), so the
    // render system hands it their matrices once (see RecordedFrame::sentInstances).
    bool keepBatches = false;

    void BeginFrame(const Camera& camera, const Light* light, Vec2 screenSize) override;
    void DrawBatch(const Mesh& mesh, const Material& material,
                   std::span<const Mat4> instances) override;
    void DrawKeptBatch(const Mesh& mesh, const Material& material, std::span<const Mat4> instances,
                       BatchIdentity identity) override;
    bool HoldsKept(BatchIdentity identity) const override;
    void EndFrame() override;
    bool drawsBatches() const override { return recordBatches; }
    Texture Screenshot() override;

    // Oldest first; the last one is the most recent finished frame.
    const std::deque<RecordedFrame>& frames() const { return _frames; }
    const RecordedFrame* lastFrame() const { return _frames.empty() ? nullptr : &_frames.back(); }
    size_t framesRecorded() const { return _framesRecorded; }

private:
    void Record(const Mesh& mesh, const Material& material, size_t count);

    RecordedFrame _current;
    std::unordered_map<const void*, BatchIdentity> _kept;
    bool _inFrame = false;
    std::deque<RecordedFrame> _frames;
    size_t _framesRecorded = 0;
};

}  // namespace furrow
