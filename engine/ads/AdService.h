#pragma once
// AdService: an advertising network as the game sees it. The public side creates and
// drives advert handles; a backend derives from it and implements the Do* hooks, then
// answers through the Report* calls, from any thread. Reports are queued and delivered
// on the main loop by AdSystem.
//
// The fallback network is a second service of the same kind, started with a game
// identifier (see FallbackAdInitializer).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdEventQueue.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"

namespace furrow {

class AdService : public std::enable_shared_from_this<AdService> {
public:
    // Unit identifiers that every backend answers with test adverts.
    static constexpr std::string_view kTestBannerUnit = "test/banner";
    static constexpr std::string_view kTestInterstitialUnit = "test/interstitial";
    static constexpr std::string_view kTestRewardedUnit = "test/rewarded";

    explicit AdService(std::string name);
    virtual ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    const std::string& name() const { return _name; }

    // `onComplete` runs on the main loop once the service is ready (at once on the next
    // delivery when it already is). A backend may throw if it cannot start.
    void Initialize(std::function<void()> onComplete);
    void Initialize(const AdInitOptions& options, std::function<void()> onComplete);
    bool initialized() const { return _initialized; }
    const AdInitOptions& options() const { return _options; }

    // The service must be owned by a std::shared_ptr.
    std::shared_ptr<BannerView> CreateBanner(std::string unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId);
    std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId);

    // Main loop, every frame, with real seconds: adverts run on while the game is paused.
    virtual void Update(float /*realSeconds*/) {}
    // Main loop: delivers the queued reports.
    size_t DeliverEvents() { return _queue->Drain(); }
    size_t pendingEvents() const { return _queue->pending(); }

protected:
    // Main loop. Report completion with ReportInitialized.
    virtual void DoInitialize(const AdInitOptions& options) = 0;
    virtual void DoCreate(Ad& /*ad*/) {}
    virtual void DoLoad(Ad& ad, const AdRequest& request) = 0;
    // Only called for a loaded full-screen advert.
    virtual void DoShow(Ad& ad) = 0;
    virtual void DoSetHidden(BannerView& /*banner*/, bool /*hidden*/) {}
    virtual void DoDestroy(Ad& /*ad*/) {}

    // Any thread.
    void ReportInitialized();
    static void ReportLoaded(Ad& ad);
    static void ReportFailedToLoad(Ad& ad, AdError error);
    static void ReportOpening(Ad& ad);
    static void ReportClosed(Ad& ad);
    static void ReportFailedToShow(Ad& ad, AdError error);
    static void ReportReward(Ad& ad, AdReward reward);

private:
    friend class Ad;
    friend class BannerView;

    std::shared_ptr<AdService> Self(const char* action);
    static void Post(Ad& ad, std::function<void()> event);

    std::string _name;
    std::shared_ptr<AdEventQueue> _queue = std::make_shared<AdEventQueue>();
    AdInitOptions _options;
    bool _initialized = false;
    std::vector<std::function<void()>> _waitingForInit;
    uint64_t _nextSerial = 1;
};

}  // namespace furrow
