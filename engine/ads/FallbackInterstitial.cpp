#include "engine/ads/FallbackInterstitial.h"

#include "engine/ads/AdSystem.h"
#include "engine/core/Log.h"

namespace furrow {

// `_ad` is left null, so the copy reports nothing loaded until its own Load.
FallbackInterstitial::FallbackInterstitial(const FallbackInterstitial& other)
    : Component(other), placementId(other.placementId) {}

void FallbackInterstitial::Load() {
    if (_ad && (_ad->IsLoaded() || _ad->isLoading())) {
        return;
    }
    AdSystem* ads = AdSystem::Find();
    if (!ads) {
        Log::Warning("[ads] no ad system; the fallback interstitial cannot load");
        return;
    }
    _ad = ads->fallbackNetwork().CreateInterstitial(placementId);
    if (!_ad) {
        return;
    }
    Ref<FallbackInterstitial> self(this);
    // The next advert is fetched once this one is off the screen.
    auto reload = [self](Ad& shown) {
        FallbackInterstitial* f = self.Get();
        // An event from an advert already replaced must not throw away its successor.
        if (f && f->_ad.get() == &shown) {
            // Cleared first, or Load could take the old advert for a usable one and return early.
            f->_ad.reset();
            f->Load();
        }
    };
    _ad->onAdClosed += reload;
    _ad->onAdFailedToShow += [reload](Ad& ad, const AdError&) { reload(ad); };
    _ad->LoadAd(AdRequest::Default());
}

void FallbackInterstitial::Show() {
    if (!isLoaded()) {
        // No advert to show is the ordinary case (always, for a build without a network):
        // worth a line in the log file, not on the player's terminal.
        Log::Info("[ads] the fallback interstitial is not loaded; not shown");
        Load();
        return;
    }
    _ad->Show();
}

}  // namespace furrow
