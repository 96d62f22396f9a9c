/*
 * Reuses the engine's ad system or adds one, gives it the demo service and its fallback in a demo
 * run, and then creates the ad manager in the persistent scene.
 */
#include "game/ads/AdvertSetup.h"

#include <memory>

#include "engine/ads/AdSystem.h"
#include "engine/ads/DemoAdOverlay.h"
#include "engine/ads/DemoAdService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "game/ads/AdManager.h"

namespace furrow {

void StartAdverts(Engine& engine, AdBackend backend) {
    auto* ads = engine.GetSystem<AdSystem>();
    if (!ads) {
        ads = &engine.AddSystem(std::make_unique<AdSystem>());
    }
    if (backend == AdBackend::Demo) {
        auto demo = std::make_shared<DemoAdService>(Screen::size(), "demo");
        auto fallback = std::make_shared<DemoAdService>(Screen::size(), "demo fallback");
        fallback->network = "Fallback network";
        ads->SetBackends(demo, fallback);
        // The overlay gets the same two shared services as the ad system, so both work on one pair
        // of objects.
        DemoAdOverlay::Build(engine.scenes().persistent(), {demo, fallback});
        Log::Info("[ads] demo adverts: placeholders are shown in the window");
    }
    AdManager::Create(engine.scenes().persistent());
}

}  // namespace furrow
