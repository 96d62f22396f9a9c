/*
 * Writes each service call it overrides into `_calls` as a line of text, then answers at once or
 * leaves the answer to the test, as the public switches say. The line is recorded before any
 * report or throw, so a failed call still shows in the list. Created adverts are kept in `_ads`,
 * where a test can find one and drive its events by hand.
 */
#include "engine/ads/FakeAdService.h"

namespace furrow {

std::shared_ptr<Ad> FakeAdService::Last(AdFormat format) const {
    // Searches from the newest back; null when no advert of that format was created.
    for (auto it = _ads.rbegin(); it != _ads.rend(); ++it) {
        if ((*it)->format() == format) {
            return *it;
        }
    }
    return nullptr;
}

void FakeAdService::DoInitialize(const AdInitOptions& options) {
    std::string call = "Initialize";
    // A game identifier "g1" with test mode on records "Initialize g1 test"; a part that is not
    // set is left out.
    if (!options.gameId.empty()) {
        call += " " + options.gameId;
    }
    if (options.testMode) {
        call += " test";
    }
    _calls.push_back(call);
    if (initializeThrows) {
        throw std::runtime_error("the fake advertising service refused to start");
    }
    if (initializeCompletes) {
        ReportInitialized();
    }
}

void FakeAdService::DoCreate(Ad& ad) {
    std::string call = "Create";
    switch (ad.format()) {
        case AdFormat::Banner: {
            auto& b = static_cast<BannerView&>(ad);
            call += "Banner " + ad.unitId() + " " + std::to_string(b.size().width) + "x" +
                    std::to_string(b.size().height) + " " + std::string(ToString(b.position()));
            break;
        }
        case AdFormat::Interstitial:
            call += "Interstitial " + ad.unitId();
            break;
        case AdFormat::Rewarded:
            call += "Rewarded " + ad.unitId();
            break;
    }
    _calls.push_back(call);
    // Shared ownership: an advert stays reachable here even after DoDestroy.
    _ads.push_back(ad.shared_from_this());
}

void FakeAdService::DoLoad(Ad& ad, const AdRequest& request) {
    std::string call = "Load " + std::string(ToString(ad.format())) + " " + ad.unitId();
    if (!request.keywords.empty() || !request.extras.empty()) {
        call += " (custom request)";
    }
    _calls.push_back(call);
    // With OnCommand neither branch runs, and the load stays open until CompleteLoad or FailLoad.
    if (loads == Answer::Succeed) {
        ReportLoaded(ad);
    } else if (loads == Answer::Fail) {
        ReportFailedToLoad(ad, {failMessage, 3});
    }
}

void FakeAdService::DoShow(Ad& ad) {
    _calls.push_back("Show " + std::string(ToString(ad.format())) + " " + ad.unitId());
    if (opensOnShow) {
        ReportOpening(ad);
    }
}

void FakeAdService::DoSetHidden(BannerView& banner, bool hidden) {
    _calls.push_back(std::string(hidden ? "Hide " : "Unhide ") + "banner " + banner.unitId());
}

void FakeAdService::DoDestroy(Ad& ad) {
    _calls.push_back("Destroy " + std::string(ToString(ad.format())) + " " + ad.unitId());
}

}  // namespace furrow
