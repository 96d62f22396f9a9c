#pragma once
// DemoAdService: adverts that are placeholder panels inside the game window, for demo
// builds and for trying the advert flows without a network. It only keeps what should be
// on screen (which panel, where, what it says); the game's interface draws it.
// Loads succeed after a short delay; an interstitial closes after a few seconds or when
// the player closes it; a rewarded video pays its reward when it has run its length.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/core/Math.h"

namespace furrow {

struct AdPlaceholder {
    uint64_t serial = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    AdRect rect;
    std::string text;
};

class DemoAdService : public AdService {
public:
    explicit DemoAdService(Vec2 screenSize = {1280, 720}, std::string name = "demo");

    // Named at the start of every placeholder's text when set, so two demo networks on
    // screen can be told apart.
    std::string network;

    float loadSeconds = 0.5f;
    float interstitialSeconds = 3;
    float rewardedSeconds = 5;
    AdReward reward{"coins", 10};

    Vec2 screenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }

    // Visible banners in the order they were created, then the full-screen advert.
    std::vector<AdPlaceholder> placeholders() const;
    std::optional<AdPlaceholder> fullScreen() const;
    // The player's close button: a rewarded video closed early pays nothing.
    void CloseFullScreen();

    void Update(float realSeconds) override;

protected:
    void DoInitialize(const AdInitOptions& options) override;
    void DoLoad(Ad& ad, const AdRequest& request) override;
    void DoShow(Ad& ad) override;
    void DoDestroy(Ad& ad) override;

private:
    struct PendingLoad {
        std::shared_ptr<Ad> ad;
        float remaining;
    };
    struct Showing {
        std::shared_ptr<Ad> ad;
        float remaining;
    };

    AdRect BannerRect(const BannerView& banner) const;
    std::string Caption(const std::string& text) const;
    void EndFullScreen(bool completed);

    Vec2 _screenSize;
    std::vector<PendingLoad> _loads;
    std::vector<std::shared_ptr<BannerView>> _banners;
    std::optional<Showing> _showing;
};

}  // namespace furrow
