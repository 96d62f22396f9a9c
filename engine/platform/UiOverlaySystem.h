#pragma once
// UiOverlaySystem: draws the UI over the frame the cameras drew and closes the frame on
// the GL backend. Add it after the RenderSystem, so it renders after the scene.

#include "engine/core/Engine.h"

namespace furrow {

class GlRenderBackend;

class UiOverlaySystem : public EngineSystem {
public:
    explicit UiOverlaySystem(GlRenderBackend& backend) : _backend(backend) {}

    void OnRender() override;

private:
    GlRenderBackend& _backend;
};

}  // namespace furrow
