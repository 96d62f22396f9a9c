#pragma once
// AdSystem: holds the advertising service and the fallback network for the run, steps
// them each frame and, at the start of the frame, delivers their queued events, so
// advert handlers run on the main loop between frames of game logic.

#include <memory>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"

namespace furrow {

class AdSystem : public EngineSystem {
public:
    // A missing service or network is the no-fill one.
    explicit AdSystem(std::shared_ptr<AdService> service = nullptr,
                      std::shared_ptr<AdService> fallbackNetwork = nullptr);

    AdService& service() const { return *_service; }
    AdService& fallbackNetwork() const { return *_fallback; }
    // For a program that picks its backends after the engine's services are in: call it
    // before any advert is made, as adverts keep the service they came from. A missing one
    // is the no-fill service.
    void SetBackends(std::shared_ptr<AdService> service,
                     std::shared_ptr<AdService> fallbackNetwork);

    // Chooses which of the fallback network's game identifiers is used.
    MobilePlatform platform = DefaultPlatform();
    static constexpr MobilePlatform DefaultPlatform() {
#if defined(__APPLE__)
        return MobilePlatform::IOS;
#else
        return MobilePlatform::Android;
#endif
    }

    void OnFrameBegin() override;

    // The ad system of the current engine, if it has one.
    static AdSystem* Find();

private:
    std::shared_ptr<AdService> _service;
    std::shared_ptr<AdService> _fallback;
};

}  // namespace furrow
