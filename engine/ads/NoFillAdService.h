#pragma once
// NoFillAdService: the default service. It starts, but no advert ever loads: every load
// reports failed to load, so the game runs its no-advert paths.

#include "engine/ads/AdService.h"

namespace furrow {

class NoFillAdService : public AdService {
public:
    static constexpr std::string_view kNoFillMessage = "no fill: no advert is available";

    NoFillAdService() : AdService("no-fill") {}

protected:
    void DoInitialize(const AdInitOptions&) override { ReportInitialized(); }
    void DoLoad(Ad& ad, const AdRequest&) override {
        ReportFailedToLoad(ad, {std::string(kNoFillMessage), 3});
    }
    void DoShow(Ad& ad) override { ReportFailedToShow(ad, {"nothing to show", 0}); }
};

}  // namespace furrow
