/*
 * Runs adverts as countdowns instead of network calls. A load waits in `_loads` and a shown
 * full-screen advert sits in `_showing`; Update runs both timers down and reports the outcome
 * through the base service. Banners stay in `_banners` from their first load until destroyed, and
 * the placeholder getters build what to draw from this state on each call.
 */
#include "engine/ads/DemoAdService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace furrow {

DemoAdService::DemoAdService(Vec2 screenSize, std::string name)
    : AdService(std::move(name)), _screenSize(screenSize) {}

std::string DemoAdService::Caption(const std::string& text) const {
    return network.empty() ? text : network + ": " + text;
}

void DemoAdService::DoInitialize(const AdInitOptions&) {
    ReportInitialized();
}

void DemoAdService::DoLoad(Ad& ad, const AdRequest&) {
    // Loading the same advert again replaces its pending entry, so the delay starts over and only
    // one result is reported.
    std::erase_if(_loads, [&](const PendingLoad& p) { return p.ad.get() == &ad; });
    _loads.push_back({ad.shared_from_this(), loadSeconds});
    if (ad.format() == AdFormat::Banner) {
        auto banner = std::static_pointer_cast<BannerView>(ad.shared_from_this());
        // A banner that is reloaded keeps its place in the list rather than being drawn twice.
        if (std::find(_banners.begin(), _banners.end(), banner) == _banners.end()) {
            _banners.push_back(std::move(banner));
        }
    }
}

void DemoAdService::DoShow(Ad& ad) {
    // There is a single full-screen slot: a second show fails and the first advert's countdown
    // goes on untouched.
    if (_showing) {
        ReportFailedToShow(ad, {"another advert is on screen", 1});
        return;
    }
    float seconds = ad.format() == AdFormat::Rewarded ? rewardedSeconds : interstitialSeconds;
    _showing = Showing{ad.shared_from_this(), seconds};
    ReportOpening(ad);
}

// Drops the shared pointers held here, which would otherwise keep the advert alive. An advert
// destroyed while showing reports neither a reward nor a close from here.
void DemoAdService::DoDestroy(Ad& ad) {
    std::erase_if(_loads, [&](const PendingLoad& p) { return p.ad.get() == &ad; });
    std::erase_if(_banners, [&](const auto& b) { return b.get() == &ad; });
    if (_showing && _showing->ad.get() == &ad) {
        _showing.reset();
    }
}

void DemoAdService::Update(float dt) {
    for (PendingLoad& p : _loads) {
        p.remaining -= dt;
    }
    // Reported in the order the loads were asked for.
    std::erase_if(_loads, [](const PendingLoad& p) {
        // With a 0.5 s delay and steps of 0.2 s, 0.3 and 0.1 remain, then -0.1, so the third step
        // reports the load.
        if (p.remaining > 0) {
            return false;
        }
        ReportLoaded(*p.ad);
        return true;
    });
    if (_showing) {
        _showing->remaining -= dt;
        if (_showing->remaining <= 0) {
            EndFullScreen(true);
        }
    }
}

void DemoAdService::EndFullScreen(bool completed) {
    if (!_showing) {
        return;
    }
    Ad& ad = *_showing->ad;
    // The reward must be reported before the close, the order RewardedAd promises.
    if (completed && ad.format() == AdFormat::Rewarded) {
        ReportReward(ad, reward);
    }
    ReportClosed(ad);
    // Cleared last, because `ad` refers to the object this entry keeps alive.
    _showing.reset();
}

void DemoAdService::CloseFullScreen() {
    if (!_showing) {
        Log::Warning("[ads] no demo advert is on screen to close");
        return;
    }
    EndFullScreen(false);
}

AdRect DemoAdService::BannerRect(const BannerView& b) const {
    return BannerSlotRect(b.size(), b.position(), _screenSize.x, _screenSize.y);
}

std::optional<AdPlaceholder> DemoAdService::fullScreen() const {
    if (!_showing) {
        return std::nullopt;
    }
    const Ad& ad = *_showing->ad;
    // Rounds up, so 2.1 s left reads as 3 and 0 appears only when no time remains.
    int seconds = static_cast<int>(std::ceil(std::max(_showing->remaining, 0.0f)));
    std::string text =
        Caption(ad.format() == AdFormat::Rewarded
                    ? "Rewarded video placeholder - reward in " + std::to_string(seconds) + " s"
                    : "Advert placeholder - closes in " + std::to_string(seconds) + " s");
    return AdPlaceholder{
        ad.serial(), ad.format(), ad.unitId(), {0, 0, _screenSize.x, _screenSize.y}, text};
}

std::vector<AdPlaceholder> DemoAdService::placeholders() const {
    std::vector<AdPlaceholder> out;
    for (const auto& b : _banners) {
        if (b->visible()) {
            out.push_back({b->serial(), AdFormat::Banner, b->unitId(), BannerRect(*b),
                           Caption("Advert placeholder " + std::to_string(b->size().width) + "x" +
                                   std::to_string(b->size().height))});
        }
    }
    if (auto f = fullScreen()) {
        out.push_back(std::move(*f));
    }
    return out;
}

}  // namespace furrow
