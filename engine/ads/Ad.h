#pragma once
// Ad: a handle to one advert of a service (a banner, an interstitial or a rewarded
// video). The game creates it from the service, loads it with a request and shows it;
// the service answers through the events, always on the main loop. A handle stays
// valid after the service is gone; its calls then only log.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdTypes.h"

namespace furrow {

class AdService;
class AdEventQueue;

class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return _format; }
    const std::string& unitId() const { return _unitId; }
    // Unique within its service, in creation order.
    uint64_t serial() const { return _serial; }
    // "interstitial#2", for logs.
    std::string label() const;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return _loaded; }
    bool isShowing() const { return _showing; }
    bool isLoading() const { return _loading; }
    // Releases the advert; later calls on the handle are ignored with a warning.
    void Destroy();
    bool destroyed() const { return _destroyed; }

    AdEvent<Ad&> onAdLoaded;
    AdEvent<Ad&, const AdError&> onAdFailedToLoad;
    AdEvent<Ad&> onAdOpening;
    AdEvent<Ad&> onAdClosed;
    AdEvent<Ad&, const AdError&> onAdFailedToShow;

protected:
    Ad(const std::shared_ptr<AdService>& service, AdFormat format, std::string unitId,
       uint64_t serial);

    // Shows a loaded full-screen advert; an advert that is not loaded reports failed to
    // show.
    void ShowFullScreen();
    std::shared_ptr<AdService> ServiceFor(const char* action) const;
    bool Usable(const char* action) const;

    std::weak_ptr<AdService> _service;

private:
    friend class AdService;

    // Main loop only: state changes happen as the events are delivered, so the state
    // the handlers see matches the event.
    void DeliverLoaded();
    void DeliverFailedToLoad(const AdError& error);
    void DeliverOpening();
    void DeliverClosed();
    void DeliverFailedToShow(const AdError& error);

    // Weak: pending reports hold their handle, so a strong link back would keep both
    // alive forever. Reports for a service that is gone are dropped.
    std::weak_ptr<AdEventQueue> _queue;
    AdFormat _format;
    std::string _unitId;
    uint64_t _serial;
    bool _loaded = false;
    bool _loading = false;
    bool _showing = false;
    bool _destroyed = false;
};

}  // namespace furrow
