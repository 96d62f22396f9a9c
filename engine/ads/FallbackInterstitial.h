#pragma once
// FallbackInterstitial: the fallback network's interstitial, ready to show. It loads
// when the network is ready and again after every show, so one is usually waiting.

#include <memory>
#include <string>

#include "engine/ads/InterstitialAd.h"
#include "engine/core/Component.h"

namespace furrow {

class FallbackInterstitial : public Component {
public:
    FallbackInterstitial() = default;
    // A copy loads its own advert.
    FallbackInterstitial(const FallbackInterstitial& other);

    std::string placementId = "Interstitial";

    // Starts loading a fresh advert unless one is loading or loaded.
    void Load();
    // Shows the loaded advert; without one, logs and loads.
    void Show();
    bool isLoaded() const { return _ad && _ad->IsLoaded(); }
    const std::shared_ptr<InterstitialAd>& ad() const { return _ad; }

private:
    std::shared_ptr<InterstitialAd> _ad;
};

}  // namespace furrow
