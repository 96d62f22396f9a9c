#include "engine/services/EngineServices.h"

#include "engine/ads/AdSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/UiInputBridge.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/vehicle/VehicleSystem.h"

namespace furrow {

void InstallEngineServices(Engine& engine, ServiceBackends backends) {
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<UiEventSystem>());
    engine.AddSystem(std::make_unique<UiInputBridge>());
    engine.AddSystem(std::make_unique<AdSystem>(std::move(backends.ads)));
    engine.AddSystem(std::make_unique<VehicleSystem>());
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(backends.audio)));
    engine.AddSystem(std::make_unique<RenderSystem>(std::move(backends.render), backends.screenSize));
}

}  // namespace furrow
