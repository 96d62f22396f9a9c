#pragma once
// AdManager: the one owner of the game's adverts. It lives for the whole run (kept across
// scene loads) and is reached through `instance`. No caller waits for an advert: every
// operation returns at once and shows nothing when no advert is available.
//
// Banners sit in five screen slots; an interstitial is shown at screen changes, with the
// fallback network's when the service has none loaded; a rewarded video that is watched to
// the end pays 1000 coins. One interstitial and one rewarded video are always loading or
// loaded: each is asked for again right after it is shown, and a failed load is tried again
// after a wait that doubles with each failure in a row.
//
//   AdManager::Create(engine.scenes().persistent());   // once, before the main menu
//   if (AdManager* ads = AdManager::instance.Get()) ads->ShowTopBanner();

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/FallbackAdInitializer.h"
#include "engine/ads/FallbackInterstitial.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdSettings.h"

namespace furrow {

class AdService;
class Scene;

class AdManager : public Component {
public:
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<BannerView> TopRightBannerView;
    std::shared_ptr<BannerView> TopLeftBannerView;
    std::shared_ptr<BannerView> BottomView;
    std::shared_ptr<BannerView> NativeBannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    // False when the service could not start; the requests are made all the same.
    bool adsLoaded = true;
    std::string AppID;
    std::string BannerAD_ID;
    std::string Interstitial_ID;
    std::string RewardedAds_ID;
    std::string NativeAdsId;
    std::string Fallback_AD_ID;
    Ref<FallbackAdInitializer> adsInitializer;
    Ref<FallbackInterstitial> fallbackInterstitial;
    bool TestAD = false;
    // Set when an interstitial closes.
    bool adshow = false;
    // The fallback network's game identifiers of a test build, used when TestAD is on.
    std::string FallbackTestAndroid_ID;
    std::string FallbackTestIOS_ID;
    // The wait before the first new try after a failed load, and the longest wait.
    float retryFirstSeconds = 2;
    float retryLongestSeconds = 64;

    // Every earned reward pays this, whatever amount the service reports.
    static constexpr int kRewardCoins = 1000;
    // The running total of rewarded-video payouts.
    static inline const std::string rewardTotalKey = "mm";

    // Set when the manager starts; empty until then and once it is gone.
    static inline Ref<AdManager> instance;

    // The manager on its own object in `scene` (best the scene kept across loads), with the
    // fallback network's initializer and interstitial beside it, set from `settings`. When
    // a manager exists already, that one is returned and nothing is made.
    static AdManager& Create(Scene& scene, const AdSettings& settings = AdSettings::FromBuild());
    // Takes the identifiers and test mode; before the manager is created.
    void ApplySettings(const AdSettings& settings);

    void OnCreate() override;
    void OnStart() override;
    // Counts down the waits before a failed load is tried again, on real time: adverts keep
    // loading while the game is paused.
    void OnUpdate() override;

    void ShowTopBanner();
    void RemoveTopBanner();
    void ShowTopRightBanner();
    void RemoveTopRightBanner();
    void ShowleftBanner();
    void RemoveTopLeftBanner();
    void ShowBottomBanner();
    void RemoveBottomBanner();
    // The 300 x 250 slot, at the bottom-left corner.
    void ShowNativeTopLeft();
    void RemoveNativeTopLeft();

    // The service's interstitial when loaded, otherwise the fallback network's when ready.
    void ShowMediationInterstitailAds();
    void ShowInterstitialPrimary();
    void FallbackAds();

    void ShowRewarded();
    // Shows the rewarded video when one is loaded and returns whether it did; `onEarned`
    // runs (after the payout) when the player has watched this video to the end.
    bool ShowRewarded(std::function<void()> onEarned);
    bool IsRewardedLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

    void HandleRewardedAdLoaded(Ad& sender);
    void HandleRewardedAdOpening(Ad& sender);
    void HandleRewardedAdFailedToShow(Ad& sender, const AdError& error);
    void HandleRewardedAdClosed(Ad& sender);
    void HandleUserEarnedReward(Ad& sender, const AdReward& reward);
    void HandleRewardedAdFailedToLoad(Ad& sender, const AdError& error);

    // Seconds until a failed interstitial or rewarded load is tried again; negative when no
    // retry is waiting.
    float interstitialRetryIn() const { return _interstitialRetry.wait; }
    float rewardedRetryIn() const { return _rewardedRetry.wait; }

private:
    struct Retry {
        float wait = -1;
        float backoff = 0;
    };

    void RequestTopBanner();
    void RequestTopRightBanner();
    void RequestTopLeftBanner();
    void RequestBottomBanner();
    void RequestTopLeftNativeBanner();
    void ShowBanner(std::shared_ptr<BannerView>& slot, const std::string& unitId, AdSize size,
                    AdPosition position);
    static void RemoveBanner(std::shared_ptr<BannerView>& slot);

    void RequestInterstitial();
    void RequestRewarded();
    void EventHandling();

    void HandleOnInterstitialAdLoaded(Ad& sender);
    void HandleOnInterstitialAdFailedToLoad(Ad& sender, const AdError& error);
    void HandleOnInterstitialAdOpened(Ad& sender);
    void HandleOnInterstitialAdClosed(Ad& sender);

    void ScheduleRetry(Retry& retry, const char* what, const AdError& error);
    AdService* Service() const;

    Retry _interstitialRetry;
    Retry _rewardedRetry;

    FURROW_CALLS(AdManager, FURROW_CALL(ShowTopBanner), FURROW_CALL(RemoveTopBanner),
                 FURROW_CALL(ShowTopRightBanner), FURROW_CALL(RemoveTopRightBanner),
                 FURROW_CALL(ShowleftBanner), FURROW_CALL(RemoveTopLeftBanner),
                 FURROW_CALL(ShowBottomBanner), FURROW_CALL(RemoveBottomBanner),
                 FURROW_CALL(ShowNativeTopLeft), FURROW_CALL(RemoveNativeTopLeft),
                 FURROW_CALL(ShowMediationInterstitailAds), FURROW_CALL(ShowInterstitialPrimary),
                 FURROW_CALL(FallbackAds), FURROW_CALL_AS("ShowRewarded", ShowRewardedByName))

private:
    // ShowRewarded is overloaded; the call table needs one of them.
    void ShowRewardedByName() { ShowRewarded(); }
};

}  // namespace furrow
