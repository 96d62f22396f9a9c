/*
 * Turns a backend's answers into advert events on the main loop, and creates the handles those
 * events belong to. A create call gives the new handle a serial from one counter shared by all
 * formats, then passes it to the backend through DoCreate. The Report* calls wrap each answer in a
 * closure and post it to the service's queue; the closure changes state and runs handlers only
 * when DeliverEvents drains that queue. The remaining functions name enum values for text output
 * and work out where a banner sits on the screen.
 */
#include "engine/ads/AdService.h"

#include "engine/core/Log.h"

namespace furrow {

std::string_view ToString(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

std::string_view ToString(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            return "center";
    }
    return "?";
}

// Places the banner by its lower-left corner, with y growing upwards from the bottom edge. A 320 x
// 50 banner on a 1280 x 720 screen gets x = 480 when centred and 960 at the right, y = 335 when
// centred and 670 at the top. Nothing is clamped, so a banner wider than the screen gets a
// negative x when centred or right-aligned.
AdRect BannerSlotRect(AdSize size, AdPosition position, float screenWidth, float screenHeight) {
    const auto w = static_cast<float>(size.width);
    const auto h = static_cast<float>(size.height);
    const float centreX = (screenWidth - w) / 2, right = screenWidth - w;
    const float centreY = (screenHeight - h) / 2, top = screenHeight - h;
    switch (position) {
        case AdPosition::Top:
            return {centreX, top, w, h};
        case AdPosition::Bottom:
            return {centreX, 0, w, h};
        case AdPosition::TopLeft:
            return {0, top, w, h};
        case AdPosition::TopRight:
            return {right, top, w, h};
        case AdPosition::BottomLeft:
            return {0, 0, w, h};
        case AdPosition::BottomRight:
            return {right, 0, w, h};
        case AdPosition::Center:
            return {centreX, centreY, w, h};
    }
    return {};
}

std::string_view ToString(MobilePlatform p) {
    return p == MobilePlatform::IOS ? "iOS" : "Android";
}

AdService::AdService(std::string name) : _name(std::move(name)) {}

void AdService::Initialize(std::function<void()> onComplete) {
    Initialize(AdInitOptions{}, std::move(onComplete));
}

void AdService::Initialize(const AdInitOptions& options, std::function<void()> onComplete) {
    // Stored before the state check, because ReportInitialized runs only what is in this list. An
    // empty callback is skipped, as calling an empty std::function throws.
    if (onComplete) {
        _waitingForInit.push_back(std::move(onComplete));
    }
    // Once the service is ready, the options passed here are ignored and the backend is not
    // started again; the callback still waits for the next drain.
    if (_initialized) {
        ReportInitialized();
        return;
    }
    _options = options;
    DoInitialize(options);
}

std::shared_ptr<AdService> AdService::Self(const char* action) {
    // The lock comes back null when no shared_ptr owns the service, where shared_from_this would
    // throw. The create calls then return null and use up no serial.
    auto self = weak_from_this().lock();
    if (!self) {
        Log::Error(std::string("[ads] service \"") + _name +
                   "\" is not owned by a shared_ptr; cannot " + action);
    }
    return self;
}

std::shared_ptr<BannerView> AdService::CreateBanner(std::string unitId, AdSize size,
                                                    AdPosition position) {
    auto self = Self("create a banner");
    if (!self) {
        return nullptr;
    }
    auto ad = std::make_shared<BannerView>(self, std::move(unitId), size, position, _nextSerial++);
    // Runs once a shared_ptr owns the handle, so the backend may already report on it from inside
    // DoCreate; the reports need shared_from_this.
    DoCreate(*ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdService::CreateInterstitial(std::string unitId) {
    auto self = Self("create an interstitial");
    if (!self) {
        return nullptr;
    }
    auto ad = std::make_shared<InterstitialAd>(self, std::move(unitId), _nextSerial++);
    DoCreate(*ad);
    return ad;
}

std::shared_ptr<RewardedAd> AdService::CreateRewarded(std::string unitId) {
    auto self = Self("create a rewarded video");
    if (!self) {
        return nullptr;
    }
    auto ad = std::make_shared<RewardedAd>(self, std::move(unitId), _nextSerial++);
    DoCreate(*ad);
    return ad;
}

void AdService::ReportInitialized() {
    // Weak because the service owns the queue: a strong pointer in a waiting event would keep both
    // alive.
    std::weak_ptr<AdService> weak = weak_from_this();
    _queue->Post([weak] {
        auto s = weak.lock();
        if (!s) {
            return;
        }
        s->_initialized = true;
        // Emptied before the loop, so a callback that calls Initialize again adds to a fresh list
        // instead of the one being walked. It also finds the service initialized, and its own
        // callback runs on the next drain.
        auto callbacks = std::move(s->_waitingForInit);
        s->_waitingForInit.clear();
        for (auto& cb : callbacks) {
            cb();
        }
    });
}

void AdService::Post(Ad& ad, std::function<void()> event) {
    // An advert's link to the queue is weak, so a report that arrives after the queue is gone is
    // dropped silently.
    if (auto queue = ad._queue.lock()) {
        queue->Post(std::move(event));
    }
}

// Each report holds the handle alive until it is delivered: a video the game has already
// replaced with the next one still pays its reward.
void AdService::ReportLoaded(Ad& ad) {
    Post(ad, [a = ad.shared_from_this()] {
        // Tested on delivery, not when posting, so an advert destroyed while its report waited
        // raises no event.
        if (!a->_destroyed) {
            a->DeliverLoaded();
        }
    });
}

void AdService::ReportFailedToLoad(Ad& ad, AdError error) {
    Post(ad, [a = ad.shared_from_this(), e = std::move(error)] {
        if (!a->_destroyed) {
            a->DeliverFailedToLoad(e);
        }
    });
}

void AdService::ReportOpening(Ad& ad) {
    Post(ad, [a = ad.shared_from_this()] {
        if (!a->_destroyed) {
            a->DeliverOpening();
        }
    });
}

void AdService::ReportClosed(Ad& ad) {
    Post(ad, [a = ad.shared_from_this()] {
        if (!a->_destroyed) {
            a->DeliverClosed();
        }
    });
}

void AdService::ReportFailedToShow(Ad& ad, AdError error) {
    Post(ad, [a = ad.shared_from_this(), e = std::move(error)] {
        if (!a->_destroyed) {
            a->DeliverFailedToShow(e);
        }
    });
}

void AdService::ReportReward(Ad& ad, AdReward reward) {
    Post(ad, [a = ad.shared_from_this(), r = std::move(reward)] {
        if (a->_destroyed) {
            return;
        }
        // The format is checked at run time because reports take any Ad; for another kind the
        // reward is logged and dropped.
        if (auto* rewarded = dynamic_cast<RewardedAd*>(a.get())) {
            rewarded->onUserEarnedReward.Raise(*a, r);
        } else {
            Log::Warning("[ads] " + a->label() + " cannot pay a reward");
        }
    });
}

}  // namespace furrow
