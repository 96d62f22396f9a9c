#pragma once
// AdManager: the one owner of the game's adverts. It lives for the whole run (kept across
// scene loads) and is reached through `instance`. No caller waits for an advert: every
// operation returns at once and shows nothing when no advert is available.
//
// For now it serves the calls of the level flow: the top banner and the interstitial with
// the fallback network behind it.

#include <memory>
#include <string>

#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class AdService;
class FallbackAdInitializer;
class FallbackInterstitial;

class AdManager : public Component {
public:
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    bool adsLoaded = true;
    std::string BannerAD_ID;
    std::string Interstitial_ID;
    std::string Fallback_AD_ID;
    Ref<FallbackAdInitializer> adsInitializer;
    Ref<FallbackInterstitial> fallbackInterstitial;

    // Set when the manager starts; empty until then and once it is gone.
    static inline Ref<AdManager> instance;

    void OnCreate() override;
    void OnStart() override;

    void ShowTopBanner();
    void RemoveTopBanner();
    // The service's interstitial when loaded, otherwise the fallback network's when ready.
    void ShowMediationInterstitailAds();

private:
    void RequestInterstitial();
    AdService* Service() const;

    FURROW_CALLS(AdManager, FURROW_CALL(ShowTopBanner), FURROW_CALL(RemoveTopBanner),
                 FURROW_CALL(ShowMediationInterstitailAds))
};

}  // namespace furrow
