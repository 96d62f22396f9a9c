#pragma once
// RewardedAd: a full-screen video that pays a reward when watched to the end. The reward
// event comes before the closed event. Each one shows once.

#include "engine/ads/Ad.h"

namespace furrow {

class RewardedAd : public Ad {
public:
    RewardedAd(const std::shared_ptr<AdService>& service, std::string unitId, uint64_t serial);

    void Show() { ShowFullScreen(); }

    AdEvent<Ad&, const AdReward&> onUserEarnedReward;
};

}  // namespace furrow
