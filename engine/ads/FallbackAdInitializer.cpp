/*
 * Starts the ad system's fallback network with the identifier for its platform and, once that
 * completes, marks itself ready and sets the neighbouring interstitial loading.
 */
#include "engine/ads/FallbackAdInitializer.h"

#include "engine/ads/AdSystem.h"
#include "engine/ads/FallbackInterstitial.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace furrow {

void FallbackAdInitializer::OnStart() {
    AdSystem* ads = AdSystem::Find();
    if (!ads) {
        Log::Warning("[ads] no ad system; the fallback network is not started");
        return;
    }
    AdInitOptions options;
    options.gameId = ads->platform == MobilePlatform::IOS ? iosGameId : androidGameId;
    options.testMode = testMode;
    // Only a warning: the network is still started, with an empty identifier.
    if (options.gameId.empty()) {
        Log::Warning(std::string("[ads] no fallback game identifier for ") +
                     std::string(ToString(ads->platform)));
    }
    // The callback may run after this component is gone, so it holds a Ref and checks it rather
    // than capturing `this`.
    Ref<FallbackAdInitializer> self(this);
    ads->fallbackNetwork().Initialize(options, [self] {
        FallbackAdInitializer* init = self.Get();
        if (!init) {
            return;
        }
        init->_ready = true;
        if (auto* interstitial = init->GetComponent<FallbackInterstitial>()) {
            interstitial->Load();
        }
    });
}

}  // namespace furrow
