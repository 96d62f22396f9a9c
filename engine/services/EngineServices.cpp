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

namespace {
// Adds a service unless the engine has one already (the desktop brings its own input,
// audio and rendering).
template <class T, class... Args>
void Ensure(Engine& engine, Args&&... args) {
    if (!engine.GetSystem<T>()) {
        engine.AddSystem(std::make_unique<T>(std::forward<Args>(args)...));
    }
}
}  // namespace

void InstallEngineServices(Engine& engine, ServiceBackends backends) {
    Ensure<InputSystem>(engine);
    Ensure<UiEventSystem>(engine);
    Ensure<UiInputBridge>(engine);
    Ensure<AdSystem>(engine, std::move(backends.ads));
    Ensure<VehicleSystem>(engine);
    Ensure<PhysicsWorld>(engine);
    Ensure<AudioSystem>(engine, std::move(backends.audio));
    Ensure<RenderSystem>(engine, std::move(backends.render), backends.screenSize);
}

}  // namespace furrow
