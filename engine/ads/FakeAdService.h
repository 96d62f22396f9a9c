#pragma once
// FakeAdService: a service for tests. It records every call the game makes, in order
// ("Initialize", "CreateBanner test/banner 320x50 top", "Load interstitial test/...",
// "Show rewarded ...", "Hide banner ...", "Destroy banner ..."), and answers loads and
// shows when told to. Commands may be given from any thread; their events arrive on the
// main loop like a real service's.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace furrow {

class FakeAdService : public AdService {
public:
    enum class Answer { OnCommand, Succeed, Fail };

    FakeAdService() : AdService("fake") {}

    // How loads are answered without a command.
    Answer loads = Answer::OnCommand;
    std::string failMessage = "no fill";
    // Initialize completes by itself unless this is false (then CompleteInitialization).
    bool initializeCompletes = true;
    // Initialize throws, as a service that cannot start.
    bool initializeThrows = false;
    // A shown advert reports opening by itself.
    bool opensOnShow = true;

    const std::vector<std::string>& calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Every advert created, oldest first.
    const std::vector<std::shared_ptr<Ad>>& ads() const { return _ads; }
    std::shared_ptr<Ad> Last(AdFormat format) const;

    void CompleteInitialization() { ReportInitialized(); }
    void CompleteLoad(Ad& ad) { ReportLoaded(ad); }
    void FailLoad(Ad& ad, std::string message) { ReportFailedToLoad(ad, {std::move(message), 3}); }
    void Open(Ad& ad) { ReportOpening(ad); }
    void Close(Ad& ad) { ReportClosed(ad); }
    void FailShow(Ad& ad, std::string message) { ReportFailedToShow(ad, {std::move(message), 1}); }
    void EarnReward(Ad& ad, AdReward reward) { ReportReward(ad, std::move(reward)); }

protected:
    void DoInitialize(const AdInitOptions& options) override;
    void DoCreate(Ad& ad) override;
    void DoLoad(Ad& ad, const AdRequest& request) override;
    void DoShow(Ad& ad) override;
    void DoSetHidden(BannerView& banner, bool hidden) override;
    void DoDestroy(Ad& ad) override;

private:
    std::vector<std::string> _calls;
    std::vector<std::shared_ptr<Ad>> _ads;
};

}  // namespace furrow
