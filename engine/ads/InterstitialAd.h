#pragma once
// InterstitialAd: a full-screen advert shown between screens. Each one shows once;
// create and load another for the next time.

#include "engine/ads/Ad.h"

namespace furrow {

class InterstitialAd : public Ad {
public:
    InterstitialAd(const std::shared_ptr<AdService>& service, std::string unitId, uint64_t serial);

    void Show() { ShowFullScreen(); }
};

}  // namespace furrow
