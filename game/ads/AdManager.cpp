#include "game/ads/AdManager.h"

#include <exception>

#include "engine/ads/AdService.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/FallbackAdInitializer.h"
#include "engine/ads/FallbackInterstitial.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"

namespace furrow {

void AdManager::OnCreate() {
    adsInitializer = GetComponent<FallbackAdInitializer>();
    fallbackInterstitial = GetComponent<FallbackInterstitial>();
    // The initializer starts the network in its own start hook, so the identifiers must be
    // in place before then.
    if (FallbackAdInitializer* init = adsInitializer.Get()) {
        init->androidGameId = Fallback_AD_ID;
        init->iosGameId = Fallback_AD_ID;
    }
}

void AdManager::OnStart() {
    if (AdService* service = Service()) {
        try {
            service->Initialize([] {});
        } catch (const std::exception&) {
            adsLoaded = false;
        }
    }
    instance = this;
    RequestInterstitial();
    KeepAcrossLoads(object());
}

AdService* AdManager::Service() const {
    AdSystem* ads = AdSystem::Find();
    return ads ? &ads->service() : nullptr;
}

void AdManager::ShowTopBanner() {
    AdService* service = Service();
    if (!service) {
        return;
    }
    // A banner still in the slot could never be removed once its handle is replaced.
    if (bannerView) {
        bannerView->Destroy();
    }
    bannerView = service->CreateBanner(BannerAD_ID, AdSize::Banner(), AdPosition::Top);
    if (bannerView) {
        bannerView->LoadAd(AdRequest::Default());
    }
}

void AdManager::RemoveTopBanner() {
    if (bannerView) {
        bannerView->Destroy();
    }
}

void AdManager::ShowMediationInterstitailAds() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        // The next one loads while this one is on screen.
        RequestInterstitial();
        return;
    }
    FallbackAdInitializer* init = adsInitializer.Get();
    FallbackInterstitial* fallback = fallbackInterstitial.Get();
    if (init && init->isReady() && fallback) {
        fallback->Show();
    }
}

void AdManager::RequestInterstitial() {
    AdService* service = Service();
    if (!service) {
        return;
    }
    interstitial = service->CreateInterstitial(Interstitial_ID);
    if (interstitial) {
        interstitial->LoadAd(AdRequest::Default());
    }
}

}  // namespace furrow
