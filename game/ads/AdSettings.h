#pragma once
// AdSettings: the advertising identifiers of this build and its test mode. They are set
// when the build is configured (game/ads/AdSettings.cmake), never written in the code:
//
//   cmake -DFURROW_ADS_TEST_MODE=OFF -DFURROW_AD_BANNER_ID=... -DFURROW_AD_APP_ID=... ..

#include <string>

namespace furrow {

struct AdSettings {
    // The app's identifier with the advertising service (the app's packaging carries it).
    std::string appId;
    // Unit identifiers: the four standard banners, the 300 x 250 slot, the interstitial and
    // the rewarded video.
    std::string bannerId;
    std::string nativeId;
    std::string interstitialId;
    std::string rewardedId;
    // The fallback network's game identifier, for both mobile platforms.
    std::string fallbackGameId;
    // The fallback network's identifiers of a test build, one per mobile platform.
    std::string fallbackTestAndroidId;
    std::string fallbackTestIosId;
    // Every request uses the service's published test identifiers.
    bool testMode = true;

    // The values this build was configured with.
    static AdSettings FromBuild();
};

}  // namespace furrow
