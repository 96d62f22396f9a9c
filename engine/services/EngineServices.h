#pragma once
// Puts every engine service into an engine, in the order a frame needs them: input is
// latched first, the UI sees the pointer next, vehicles move before the physics step finds
// the overlaps, and rendering comes last. Without backends everything is headless: audio
// and rendering record what they were asked to do, adverts never fill. Services the engine
// already has (a desktop's input, audio and rendering) are kept.

#include <memory>

#include "engine/ads/AdService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"

namespace furrow {

struct ServiceBackends {
    std::unique_ptr<RenderBackend> render;
    std::unique_ptr<AudioDevice> audio;
    std::shared_ptr<AdService> ads;
    Vec2 screenSize{1280, 720};
};

void InstallEngineServices(Engine& engine, ServiceBackends backends = {});

}  // namespace furrow
