/*
 * Steps two advert services each frame and delivers their events. A null service is replaced by a
 * NoFillAdService, so OnFrameBegin can use both pointers unchecked.
 */
#include "engine/ads/AdSystem.h"

#include "engine/ads/NoFillAdService.h"
#include "engine/core/Time.h"

namespace furrow {

AdSystem::AdSystem(std::shared_ptr<AdService> service, std::shared_ptr<AdService> fallback)
    : _service(service ? std::move(service) : std::make_shared<NoFillAdService>()),
      _fallback(fallback ? std::move(fallback) : std::make_shared<NoFillAdService>()) {}

void AdSystem::SetBackends(std::shared_ptr<AdService> service,
                           std::shared_ptr<AdService> fallback) {
    _service = service ? std::move(service) : std::make_shared<NoFillAdService>();
    _fallback = fallback ? std::move(fallback) : std::make_shared<NoFillAdService>();
}

AdSystem* AdSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<AdSystem>() : nullptr;
}

void AdSystem::OnFrameBegin() {
    _service->Update(Time::unscaledDeltaTime);
    // One service may fill both roles; it must not be advanced twice by the same frame time.
    if (_fallback != _service) {
        _fallback->Update(Time::unscaledDeltaTime);
    }
    // Delivery follows both updates, so a report posted during Update reaches its handlers in the
    // same frame.
    _service->DeliverEvents();
    if (_fallback != _service) {
        _fallback->DeliverEvents();
    }
}

}  // namespace furrow
