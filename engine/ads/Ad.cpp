/*
 * Drives one advert handle: requests go to the service that made it, and answers return as events.
 * LoadAd and ShowFullScreen pass through ServiceFor, which logs and yields null for a destroyed
 * handle or a service that is gone, and otherwise call the service's Do* hooks. The Deliver* calls
 * bring the answers later, setting the flags before they raise the event. So _loading is set at
 * the request, while _showing changes only on delivery. Destroy is final, as _destroyed is never
 * reset.
 */
#include "engine/ads/Ad.h"

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"

namespace furrow {

Ad::Ad(const std::shared_ptr<AdService>& service, AdFormat format, std::string unitId,
       uint64_t serial)
    : _service(service),
      _queue(service->_queue),
      _format(format),
      _unitId(std::move(unitId)),
      _serial(serial) {}

std::string Ad::label() const {
    return std::string(ToString(_format)) + "#" + std::to_string(_serial);
}

bool Ad::Usable(const char* action) const {
    if (_destroyed) {
        Log::Warning("[ads] " + label() + " was destroyed; cannot " + action);
        return false;
    }
    return true;
}

std::shared_ptr<AdService> Ad::ServiceFor(const char* action) const {
    if (!Usable(action)) {
        return nullptr;
    }
    auto s = _service.lock();
    if (!s) {
        Log::Warning("[ads] the service of " + label() + " has shut down; cannot " + action);
    }
    return s;
}

void Ad::LoadAd(const AdRequest& request) {
    auto s = ServiceFor("load");
    if (!s) {
        return;
    }
    _loading = true;
    s->DoLoad(*this, request);
}

void Ad::ShowFullScreen() {
    auto s = ServiceFor("show");
    if (!s) {
        return;
    }
    if (!_loaded) {
        Log::Warning("[ads] " + label() + " is not loaded; not shown");
        // Goes through the queue instead of raising the event here, so the handler never runs
        // inside the caller's own Show; it hears of the failure at a later delivery.
        AdService::ReportFailedToShow(*this, {"the advert is not loaded", 0});
        return;
    }
    // An advert shows once: a second Show before it opens must not show it again.
    _loaded = false;
    s->DoShow(*this);
}

void Ad::Destroy() {
    if (_destroyed) {
        return;
    }
    // Set before the service is told: reports check this flag when they are delivered, so those
    // already queued, and those the backend posts from DoDestroy, raise nothing.
    _destroyed = true;
    _loaded = false;
    _loading = false;
    if (auto s = _service.lock()) {
        s->DoDestroy(*this);
    }
}

void Ad::DeliverLoaded() {
    _loading = false;
    _loaded = true;
    onAdLoaded.Raise(*this);
}

void Ad::DeliverFailedToLoad(const AdError& error) {
    _loading = false;
    _loaded = false;
    onAdFailedToLoad.Raise(*this, error);
}

void Ad::DeliverOpening() {
    _showing = true;
    onAdOpening.Raise(*this);
}

void Ad::DeliverClosed() {
    _showing = false;
    onAdClosed.Raise(*this);
}

void Ad::DeliverFailedToShow(const AdError& error) {
    _showing = false;
    onAdFailedToShow.Raise(*this, error);
}

BannerView::BannerView(const std::shared_ptr<AdService>& service, std::string unitId, AdSize size,
                       AdPosition position, uint64_t serial)
    : Ad(service, AdFormat::Banner, std::move(unitId), serial), _size(size), _position(position) {}

void BannerView::Show() {
    // The backend hears only of changes: two Show calls in a row reach DoSetHidden at most once.
    // Hide mirrors this.
    if (auto s = ServiceFor("show"); s && _hidden) {
        _hidden = false;
        s->DoSetHidden(*this, false);
    }
}

void BannerView::Hide() {
    if (auto s = ServiceFor("hide"); s && !_hidden) {
        _hidden = true;
        s->DoSetHidden(*this, true);
    }
}

InterstitialAd::InterstitialAd(const std::shared_ptr<AdService>& service, std::string unitId,
                               uint64_t serial)
    : Ad(service, AdFormat::Interstitial, std::move(unitId), serial) {}

RewardedAd::RewardedAd(const std::shared_ptr<AdService>& service, std::string unitId,
                       uint64_t serial)
    : Ad(service, AdFormat::Rewarded, std::move(unitId), serial) {}

}  // namespace furrow
