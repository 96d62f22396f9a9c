/*
 * Shows banners, interstitials and rewarded videos through the running AdService, and turns to a
 * fallback network when no interstitial is loaded. Create assembles the object while inactive,
 * OnCreate hands identifiers to the fallback initializer, and OnStart makes the first requests.
 * Interstitials and rewarded videos each have one current advert, replaced as soon as it is shown,
 * so an older one may still report back. A failed load of the current advert starts a growing
 * countdown that OnUpdate runs down before asking again. Earned rewards are added to balances kept
 * in Prefs.
 */
#include "game/ads/AdManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "engine/ads/AdService.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/FallbackAdInitializer.h"
#include "engine/ads/FallbackInterstitial.h"
#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/keys/PrefKeys.h"

namespace furrow {
namespace {

// The shortest text that reads back as the same number: 10 is "10", 2.5 is "2.5".
std::string AmountText(double amount) {
    char buffer[64];
    // ToChars writes no terminating zero, so the string is built up to `end`. If it fails,
    // std::to_string takes over with six decimals, such as "2.500000".
    auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, amount);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(amount);
}

// A balance at the top of its range stays there instead of wrapping to a debt.
void Credit(const std::string& key, int amount) {
    // Added in long long because the int sum could overflow before the clamp sees it: 2147483640 +
    // 10 gives 2147483650, which is stored as 2147483647. A key not yet saved counts as 0.
    const long long total = static_cast<long long>(Prefs::GetInt(key, 0)) + amount;
    Prefs::SetInt(key, static_cast<int>(std::min<long long>(total, INT_MAX)));
}

}  // namespace

// Gives back the manager that already exists, if there is one, and in that case `settings` is
// ignored.
AdManager& AdManager::Create(Scene& scene, const AdSettings& settings) {
    // A second manager would also outlive every scene and take `instance` over.
    if (AdManager* existing = FindObjectOfType<AdManager>(true)) {
        return *existing;
    }
    // Inactive while it is put together, so the settings are in before it is created.
    SceneObject& obj = scene.CreateObject("AdManager");
    obj.SetActive(false);
    // Both fallback components must be on the object before it is activated, since OnCreate looks
    // them up there.
    obj.AddComponent<FallbackAdInitializer>();
    obj.AddComponent<FallbackInterstitial>();
    auto& manager = obj.AddComponent<AdManager>();
    manager.ApplySettings(settings);
    obj.SetActive(true);
    return manager;
}

void AdManager::ApplySettings(const AdSettings& s) {
    AppID = s.appId;
    BannerAD_ID = s.bannerId;
    NativeAdsId = s.nativeId;
    Interstitial_ID = s.interstitialId;
    RewardedAds_ID = s.rewardedId;
    Fallback_AD_ID = s.fallbackGameId;
    FallbackTestAndroid_ID = s.fallbackTestAndroidId;
    FallbackTestIOS_ID = s.fallbackTestIosId;
    TestAD = s.testMode;
}

void AdManager::OnCreate() {
    adsInitializer = GetComponent<FallbackAdInitializer>();
    fallbackInterstitial = GetComponent<FallbackInterstitial>();
    // The initializer starts the network in its own start hook, so the identifiers must be
    // in place before then.
    FallbackAdInitializer* init = adsInitializer.Get();
    if (init) {
        // Outside test mode a single identifier serves both platforms.
        init->androidGameId = Fallback_AD_ID;
        init->iosGameId = Fallback_AD_ID;
    }
    // Test units overwrite the fields themselves, so later requests need no check of TestAD. This
    // has to come after the normal identifiers are handed over, or those would replace the test
    // ones in the initializer.
    if (TestAD) {
        BannerAD_ID = std::string(AdService::kTestBannerUnit);
        Interstitial_ID = std::string(AdService::kTestInterstitialUnit);
        RewardedAds_ID = std::string(AdService::kTestRewardedUnit);
        NativeAdsId = std::string(AdService::kTestBannerUnit);
        if (init) {
            init->androidGameId = FallbackTestAndroid_ID;
            init->iosGameId = FallbackTestIOS_ID;
            init->testMode = true;
        }
    }
}

void AdManager::OnStart() {
    // A duplicate leaves before it starts the service or requests anything, so `instance` stays
    // with the first manager.
    if (AdManager* other = instance.Get(); other && other != this) {
        Log::Warning("[ads] a second AdManager was made on \"" + object().name() +
                     "\"; it is removed and the first one kept");
        Destroy(object());
        return;
    }
    if (AdService* service = Service()) {
        try {
            // The completion callback is empty: nothing waits for the service to be ready, and the
            // requests below go out at once. They go out after a caught exception too.
            service->Initialize([] {});
        } catch (const std::exception& e) {
            adsLoaded = false;
            Log::Warning(std::string("[ads] the advertising service did not start: ") + e.what());
        }
    }
    instance = this;
    RequestInterstitial();
    RequestRewarded();
    KeepAcrossLoads(object());
}

void AdManager::OnUpdate() {
    // Unscaled time keeps the retries counting while the game's time scale is slowed or zero.
    const float dt = Time::unscaledDeltaTime;
    // A negative wait means no retry is pending. With 0.01 s left and a 0.016 s frame the wait
    // drops to -0.006, and the request made then resets it to -1, so each countdown fires once.
    if (_interstitialRetry.wait >= 0) {
        _interstitialRetry.wait -= dt;
        if (_interstitialRetry.wait <= 0) {
            RequestInterstitial();
        }
    }
    if (_rewardedRetry.wait >= 0) {
        _rewardedRetry.wait -= dt;
        if (_rewardedRetry.wait <= 0) {
            RequestRewarded();
        }
    }
}

// Looked up afresh on every call. Callers must handle nullptr, which means there is no AdSystem.
AdService* AdManager::Service() const {
    AdSystem* ads = AdSystem::Find();
    return ads ? &ads->service() : nullptr;
}

void AdManager::ShowBanner(std::shared_ptr<BannerView>& slot, const std::string& unitId,
                           AdSize size, AdPosition position) {
    AdService* service = Service();
    if (!service) {
        return;
    }
    // A banner still in the slot could never be removed once its handle is replaced.
    if (slot) {
        slot->Destroy();
    }
    slot = service->CreateBanner(unitId, size, position);
    if (slot) {
        slot->LoadAd(AdRequest::Default());
    }
}

// The destroyed view stays in its slot, so a second removal, or the next ShowBanner on that slot,
// calls Destroy on it again.
void AdManager::RemoveBanner(std::shared_ptr<BannerView>& slot) {
    if (slot) {
        slot->Destroy();
    }
}

void AdManager::RequestTopBanner() {
    ShowBanner(bannerView, BannerAD_ID, AdSize::Banner(), AdPosition::Top);
}
void AdManager::RequestTopRightBanner() {
    ShowBanner(TopRightBannerView, BannerAD_ID, AdSize::Banner(), AdPosition::TopRight);
}
void AdManager::RequestTopLeftBanner() {
    ShowBanner(TopLeftBannerView, BannerAD_ID, AdSize::Banner(), AdPosition::TopLeft);
}
void AdManager::RequestBottomBanner() {
    ShowBanner(BottomView, BannerAD_ID, AdSize::Banner(), AdPosition::Bottom);
}
void AdManager::RequestTopLeftNativeBanner() {
    // Bottom-left, whatever the slot's names say.
    ShowBanner(NativeBannerView, NativeAdsId, AdSize::MediumRectangle(), AdPosition::BottomLeft);
}

void AdManager::ShowTopBanner() {
    RequestTopBanner();
}
void AdManager::RemoveTopBanner() {
    RemoveBanner(bannerView);
}
void AdManager::ShowTopRightBanner() {
    RequestTopRightBanner();
}
void AdManager::RemoveTopRightBanner() {
    RemoveBanner(TopRightBannerView);
}
void AdManager::ShowleftBanner() {
    RequestTopLeftBanner();
}
void AdManager::RemoveTopLeftBanner() {
    RemoveBanner(TopLeftBannerView);
}
void AdManager::ShowBottomBanner() {
    RequestBottomBanner();
}
void AdManager::RemoveBottomBanner() {
    RemoveBanner(BottomView);
}
void AdManager::ShowNativeTopLeft() {
    RequestTopLeftNativeBanner();
}
void AdManager::RemoveNativeTopLeft() {
    RemoveBanner(NativeBannerView);
}

void AdManager::ShowMediationInterstitailAds() {
    if (interstitial && interstitial->IsLoaded()) {
        ShowInterstitialPrimary();
        return;
    }
    // The fallback appears only if its initializer is ready; otherwise this call shows nothing.
    FallbackAds();
}

void AdManager::ShowInterstitialPrimary() {
    if (!interstitial || !interstitial->IsLoaded()) {
        return;
    }
    // Show has to come first, because RequestInterstitial puts a fresh advert in `interstitial`
    // that still has to load.
    interstitial->Show();
    // The next one loads while this one is on screen.
    RequestInterstitial();
}

void AdManager::FallbackAds() {
    FallbackAdInitializer* init = adsInitializer.Get();
    FallbackInterstitial* fallback = fallbackInterstitial.Get();
    if (init && init->isReady() && fallback) {
        fallback->Show();
    }
}

void AdManager::RequestInterstitial() {
    // Cleared before the service check, so a countdown that ends with no service running stops
    // there instead of firing every frame.
    _interstitialRetry.wait = -1;
    AdService* service = Service();
    if (!service) {
        return;
    }
    interstitial = service->CreateInterstitial(Interstitial_ID);
    if (!interstitial) {
        return;
    }
    // Handlers hold a Ref rather than `this`, so an event that arrives after the manager is gone
    // is dropped.
    Ref<AdManager> self(this);
    interstitial->onAdLoaded += [self](Ad& ad) {
        if (AdManager* m = self.Get()) {
            m->HandleOnInterstitialAdLoaded(ad);
        }
    };
    interstitial->onAdFailedToLoad += [self](Ad& ad, const AdError& error) {
        if (AdManager* m = self.Get()) {
            m->HandleOnInterstitialAdFailedToLoad(ad, error);
        }
    };
    interstitial->onAdOpening += [self](Ad& ad) {
        if (AdManager* m = self.Get()) {
            m->HandleOnInterstitialAdOpened(ad);
        }
    };
    interstitial->onAdClosed += [self](Ad& ad) {
        if (AdManager* m = self.Get()) {
            m->HandleOnInterstitialAdClosed(ad);
        }
    };
    // Loading starts only once every handler is attached, so no result can be missed.
    interstitial->LoadAd(AdRequest::Default());
}

void AdManager::HandleOnInterstitialAdLoaded(Ad& sender) {
    Log::Info("HandleAdLoaded event received");
    // Only the current advert resets the backoff. After that, the next failure starts again from
    // the shortest wait.
    if (&sender == interstitial.get()) {
        _interstitialRetry.backoff = 0;
    }
}

void AdManager::HandleOnInterstitialAdFailedToLoad(Ad& sender, const AdError& error) {
    // An advert that was replaced meanwhile has a successor loading already.
    if (&sender == interstitial.get()) {
        ScheduleRetry(_interstitialRetry, "interstitial", error);
    }
}

void AdManager::HandleOnInterstitialAdOpened(Ad&) {
    Log::Info("HandleAdOpened event received");
}

void AdManager::HandleOnInterstitialAdClosed(Ad&) {
    adshow = true;
    // The show asked for the next one already; ask again only if that one is gone without
    // a retry on its way, so one close never doubles the requests.
    const bool pending = interstitial && !interstitial->destroyed() &&
                         (interstitial->IsLoaded() || interstitial->isLoading());
    // Normally the successor is loading or loaded and nothing happens here. If it has already
    // failed, its wait is 0 or more and OnUpdate will make the request.
    if (!pending && _interstitialRetry.wait < 0) {
        RequestInterstitial();
    }
}

void AdManager::ScheduleRetry(Retry& retry, const char* what, const AdError& error) {
    // Doubles the wait after each failure in a row, up to a ceiling. With a first wait of 5 s and
    // a longest of 60 s, the waits would run 5, 10, 20, 40, 60, 60.
    retry.backoff =
        retry.backoff <= 0 ? retryFirstSeconds : std::min(retry.backoff * 2, retryLongestSeconds);
    // Two numbers are needed: `wait` is used up by OnUpdate, while `backoff` keeps the full length
    // for the next doubling.
    retry.wait = retry.backoff;
    Log::Info(std::string("[ads] the ") + what + " did not load (" + error.message +
              "); trying again in " + AmountText(static_cast<double>(retry.backoff)) + " s");
}

void AdManager::RequestRewarded() {
    _rewardedRetry.wait = -1;
    AdService* service = Service();
    if (!service) {
        return;
    }
    rewardedAd = service->CreateRewarded(RewardedAds_ID);
    if (!rewardedAd) {
        return;
    }
    rewardedAd->LoadAd(AdRequest::Default());
    EventHandling();
}

// Needs a non-null `rewardedAd`, which RequestRewarded checks before calling.
void AdManager::EventHandling() {
    Ref<AdManager> self(this);
    // Each video keeps its own handlers: one still on screen after the next was asked for
    // pays its reward and reports its close to the manager.
    rewardedAd->onAdLoaded += [self](Ad& ad) {
        if (AdManager* m = self.Get()) {
            m->HandleRewardedAdLoaded(ad);
        }
    };
    rewardedAd->onAdOpening += [self](Ad& ad) {
        if (AdManager* m = self.Get()) {
            m->HandleRewardedAdOpening(ad);
        }
    };
    rewardedAd->onAdFailedToShow += [self](Ad& ad, const AdError& error) {
        if (AdManager* m = self.Get()) {
            m->HandleRewardedAdFailedToShow(ad, error);
        }
    };
    rewardedAd->onUserEarnedReward += [self](Ad& ad, const AdReward& reward) {
        if (AdManager* m = self.Get()) {
            m->HandleUserEarnedReward(ad, reward);
        }
    };
    rewardedAd->onAdClosed += [self](Ad& ad) {
        if (AdManager* m = self.Get()) {
            m->HandleRewardedAdClosed(ad);
        }
    };
    // Without it one failed load would leave the run without rewarded videos.
    rewardedAd->onAdFailedToLoad += [self](Ad& ad, const AdError& error) {
        if (AdManager* m = self.Get()) {
            m->HandleRewardedAdFailedToLoad(ad, error);
        }
    };
}

void AdManager::ShowRewarded() {
    // nullptr selects the overload taking a std::function and arrives there as an empty one, so no
    // extra handler is added.
    ShowRewarded(nullptr);
}

// Returns false when no video is loaded; nothing is shown then and `onEarned` is never called.
// True means Show was called, not that a reward was earned.
bool AdManager::ShowRewarded(std::function<void()> onEarned) {
    if (!IsRewardedLoaded()) {
        return false;
    }
    // Keeps this video in hand, since RequestRewarded below replaces `rewardedAd`.
    std::shared_ptr<RewardedAd> shown = rewardedAd;
    if (onEarned) {
        // Added after the manager's own handler, so the payout is in first.
        shown->onUserEarnedReward +=
            [onEarned = std::move(onEarned)](Ad&, const AdReward&) { onEarned(); };
    }
    shown->Show();
    RequestRewarded();
    return true;
}

void AdManager::HandleRewardedAdLoaded(Ad& sender) {
    Log::Info("HandleRewardedAdLoaded event received");
    if (&sender == rewardedAd.get()) {
        _rewardedRetry.backoff = 0;
    }
}

void AdManager::HandleRewardedAdOpening(Ad&) {
    Log::Info("HandleRewardedAdOpening event received");
}

// Nothing to do here: ShowRewarded asks for the next video right after Show, whether or not the
// showing worked.
void AdManager::HandleRewardedAdFailedToShow(Ad&, const AdError&) {}

void AdManager::HandleRewardedAdClosed(Ad&) {
    Log::Info("HandleRewardedAdClosed event received");
}

void AdManager::HandleUserEarnedReward(Ad&, const AdReward& reward) {
    Log::Info("HandleRewardedAdRewarded event received for " + AmountText(reward.amount) + " " +
              reward.type);
    // The payout is the fixed kRewardCoins; the amount and type sent by the network are only
    // logged. The same sum goes to the spendable balance and to the separate reward total.
    Credit(keys::money, kRewardCoins);
    Credit(rewardTotalKey, kRewardCoins);
}

void AdManager::HandleRewardedAdFailedToLoad(Ad& sender, const AdError& error) {
    // A failure from a video that has since been replaced is ignored, so it cannot lengthen the
    // wait of its successor.
    if (&sender == rewardedAd.get()) {
        ScheduleRetry(_rewardedRetry, "rewarded video", error);
    }
}

}  // namespace furrow
