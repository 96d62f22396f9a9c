// The ad manager: its identifiers, banner slots, interstitials with the fallback network,
// rewarded videos and their payout, and retries after failed loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdSystem.h"
#include "engine/ads/FakeAdService.h"
#include "engine/ads/FallbackAdInitializer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdManager.h"
#include "game/level/Level_Changer.h"
#include "tests/TestSupport.h"
#include "tests/game/level_flow/LevelFlowScene.h"

namespace furrow {
namespace {

using Strings = std::vector<std::string>;
// Runs the ad manager against two fake services, one for the main network and one for the
// fallback, and checks the requests it sends and what it does with their answers. A test sets how
// the fakes answer, starts the manager, then completes loads, earns rewards or closes adverts by
// hand. The manager deals with those events on a later engine frame, so a step stands between an
// event and the check of its effect. The fakes record calls as text in order; clearing that record
// limits a check to what follows. Payouts are read back from in-memory preferences.
constexpr float kFrame = 1.0f / 64.0f;

int Count(const Strings& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Each identifier is distinct, so the recorded call text shows which setting a request was made
// with.
AdSettings SceneSettings(bool testMode) {
    AdSettings s;
    s.appId = "app/furrow";
    s.bannerId = "unit/banner";
    s.nativeId = "unit/native";
    s.interstitialId = "unit/interstitial";
    s.rewardedId = "unit/rewarded";
    s.fallbackGameId = "game/fallback";
    s.fallbackTestAndroidId = "game/test-android";
    s.fallbackTestIosId = "game/test-ios";
    s.testMode = testMode;
    return s;
}

class AdManagerTest : public ::testing::Test {
protected:
    // The time scale is global and one test sets it to 0; restoring it keeps later tests from
    // starting paused.
    ~AdManagerTest() override { Time::timeScale = 1; }

    // The manager made as the program makes it, started by one frame.
    AdManager& Start(bool testMode = false) {
        // The system shares ownership of both fakes with the fixture, so the test can go on
        // commanding them and reading their calls.
        engine.AddSystem(std::make_unique<AdSystem>(ads, fallback));
        AdManager& m = AdManager::Create(engine.scenes().persistent(), SceneSettings(testMode));
        engine.Step(kFrame);
        return m;
    }

    static int Count(const FakeAdService& service, const std::string& call) {
        // The member hides the free function of the same name, so the call has to be qualified to
        // reach it.
        return furrow::Count(service.calls(), call);
    }

    // Completes the pending video's load and steps a frame so that the manager learns of it. The
    // handle is returned because showing the video replaces the manager's rewardedAd, and the test
    // still needs the shown one to earn or close it.
    std::shared_ptr<RewardedAd> LoadedRewarded(AdManager& m) {
        std::shared_ptr<RewardedAd> video = m.rewardedAd;
        ads->CompleteLoad(*video);
        engine.Step(kFrame);
        EXPECT_TRUE(m.IsRewardedLoaded());
        return video;
    }

    // Declared before the engine, so the in-memory preferences are in place before the engine is
    // built and are removed only after it is gone.
    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    std::shared_ptr<FakeAdService> fallback = std::make_shared<FakeAdService>();
    LogCapture log;
};

TEST(AdManagerStart, TestModeRequestsEveryAdvertWithTheServicesTestIdentifiers) {
    struct Case {
        bool testMode;
        // Both the banner and the native advert use the one test banner identifier in test mode,
        // which is why that value appears twice in the second row.
        std::string banner, native, interstitial, rewarded, fallbackStart;
    } cases[] = {
        {false, "unit/banner", "unit/native", "unit/interstitial", "unit/rewarded",
         "Initialize game/fallback"},
        {true, "test/banner", "test/banner", "test/interstitial", "test/rewarded",
         "Initialize game/test-android test"},
    };
    // Each case gets a new engine and new fakes, so its call list starts empty and can be compared
    // as a whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testMode ? "test mode" : "scene identifiers");
        Engine engine;
        auto ads = std::make_shared<FakeAdService>();
        auto fallback = std::make_shared<FakeAdService>();
        engine.AddSystem(std::make_unique<AdSystem>(ads, fallback));
        AdManager& m = AdManager::Create(engine.scenes().persistent(), SceneSettings(c.testMode));
        engine.Step(kFrame);
        m.ShowTopBanner();
        m.ShowTopRightBanner();
        m.ShowleftBanner();
        m.ShowBottomBanner();
        m.ShowNativeTopLeft();
        // The full list fixes the order as well as the content: the service is initialized first,
        // the interstitial and the rewarded video are requested at start, and banners are
        // requested only when shown.
        EXPECT_EQ(ads->calls(), (Strings{
                                    "Initialize",
                                    "CreateInterstitial " + c.interstitial,
                                    "Load interstitial " + c.interstitial,
                                    "CreateRewarded " + c.rewarded,
                                    "Load rewarded " + c.rewarded,
                                    "CreateBanner " + c.banner + " 320x50 top",
                                    "Load banner " + c.banner,
                                    "CreateBanner " + c.banner + " 320x50 top-right",
                                    "Load banner " + c.banner,
                                    "CreateBanner " + c.banner + " 320x50 top-left",
                                    "Load banner " + c.banner,
                                    "CreateBanner " + c.banner + " 320x50 bottom",
                                    "Load banner " + c.banner,
                                    "CreateBanner " + c.native + " 300x250 bottom-left",
                                    "Load banner " + c.native,
                                }));
        // Stops here on an empty list, on which front() would be undefined.
        ASSERT_FALSE(fallback->calls().empty());
        EXPECT_EQ(fallback->calls().front(), c.fallbackStart);
        EXPECT_EQ(m.adsInitializer->testMode, c.testMode);
        EXPECT_EQ(m.AppID, "app/furrow");
    }
}

TEST_F(AdManagerTest, TheBuildsSettingsReachTheManager) {
    AdManager& m = Start(AdSettings::FromBuild().testMode);
    const AdSettings built = AdSettings::FromBuild();
    // A second Create without settings must hand back the running manager, leaving the settings it
    // was started with in place.
    AdManager& again = AdManager::Create(engine.scenes().persistent());
    EXPECT_EQ(&again, &m) << "one manager for the run";
    EXPECT_EQ(m.TestAD, built.testMode);
    if (built.testMode) {
        EXPECT_EQ(m.BannerAD_ID, AdService::kTestBannerUnit);
    }
}

TEST_F(AdManagerTest, ABannerSlotShownAgainDestroysItsOldBannerFirst) {
    // Pointers to members let one loop run the same steps on five slots that have separate methods
    // and fields.
    struct Slot {
        void (AdManager::*show)();
        void (AdManager::*remove)();
        std::shared_ptr<BannerView> AdManager::*field;
        std::string create;
    } slots[] = {
        {&AdManager::ShowTopBanner, &AdManager::RemoveTopBanner, &AdManager::bannerView,
         "CreateBanner unit/banner 320x50 top"},
        {&AdManager::ShowTopRightBanner, &AdManager::RemoveTopRightBanner,
         &AdManager::TopRightBannerView, "CreateBanner unit/banner 320x50 top-right"},
        {&AdManager::ShowleftBanner, &AdManager::RemoveTopLeftBanner, &AdManager::TopLeftBannerView,
         "CreateBanner unit/banner 320x50 top-left"},
        {&AdManager::ShowBottomBanner, &AdManager::RemoveBottomBanner, &AdManager::BottomView,
         "CreateBanner unit/banner 320x50 bottom"},
        {&AdManager::ShowNativeTopLeft, &AdManager::RemoveNativeTopLeft,
         &AdManager::NativeBannerView, "CreateBanner unit/native 300x250 bottom-left"},
    };
    AdManager& m = Start();
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.create);
        (m.*s.remove)();  // never shown: nothing to remove, nothing breaks
        ads->ClearCalls();
        (m.*s.show)();
        // Holding a copy keeps the first banner alive after the slot is refilled, so that it can
        // still be asked whether it was destroyed.
        std::shared_ptr<BannerView> first = m.*s.field;
        ASSERT_TRUE(first);
        (m.*s.show)();
        const std::string unit = first->unitId();
        // The destroy call must come between the two creations; the other order would put two
        // banners in one place for a while.
        EXPECT_EQ(ads->calls(), (Strings{s.create, "Load banner " + unit, "Destroy banner " + unit,
                                         s.create, "Load banner " + unit}));
        EXPECT_TRUE(first->destroyed());
        std::shared_ptr<BannerView> second = m.*s.field;
        EXPECT_NE(second, first);
        (m.*s.remove)();
        EXPECT_TRUE(second->destroyed());
        EXPECT_EQ(m.*s.field, second) << "the slot keeps the destroyed handle";
    }
}

TEST(AdManagerInterstitial, TheServicesInterstitialComesBeforeTheFallbacks) {
    struct Case {
        const char* name;
        void (AdManager::*show)();
        // The first pair says what is available before the call, the second which service must
        // then show its advert. The "primary only" row has a ready fallback that must stay unused,
        // and "fallback only" a loaded primary that must.
        bool primaryLoaded, fallbackReady;
        bool primaryShown, fallbackShown;
    } cases[] = {
        {"mediation, both", &AdManager::ShowMediationInterstitailAds, true, true, true, false},
        {"mediation, primary", &AdManager::ShowMediationInterstitailAds, true, false, true, false},
        {"mediation, fallback", &AdManager::ShowMediationInterstitailAds, false, true, false, true},
        {"mediation, none", &AdManager::ShowMediationInterstitailAds, false, false, false, false},
        {"primary only", &AdManager::ShowInterstitialPrimary, false, true, false, false},
        {"fallback only", &AdManager::FallbackAds, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto ads = std::make_shared<FakeAdService>();
        auto fallback = std::make_shared<FakeAdService>();
        // A fallback that does not complete its initialization stands for one that is not ready.
        fallback->initializeCompletes = c.fallbackReady;
        fallback->loads = FakeAdService::Answer::Succeed;
        engine.AddSystem(std::make_unique<AdSystem>(ads, fallback));
        AdManager& m = AdManager::Create(engine.scenes().persistent(), SceneSettings(false));
        engine.Step(kFrame);
        if (c.primaryLoaded) {
            ads->CompleteLoad(*m.interstitial);
        }
        // Gives the manager frames to take in the finished load and the fallback time to start up
        // and load its own advert.
        engine.RunFrames(3, kFrame);
        // Confirms the row's starting condition; without it, a fallback that never became ready
        // would let the rows that expect no fallback advert pass for the wrong reason.
        ASSERT_EQ(m.adsInitializer->isReady(), c.fallbackReady);
        // Drops the requests made at start, so that the creation counted below can only be the one
        // triggered by showing.
        ads->ClearCalls();
        fallback->ClearCalls();

        (m.*c.show)();
        EXPECT_EQ(Count(ads->calls(), "Show interstitial unit/interstitial"),
                  c.primaryShown ? 1 : 0);
        EXPECT_EQ(Count(fallback->calls(), "Show interstitial Interstitial"),
                  c.fallbackShown ? 1 : 0);
        // The next one loads while the shown one is on screen.
        EXPECT_EQ(Count(ads->calls(), "CreateInterstitial unit/interstitial"),
                  c.primaryShown ? 1 : 0);
    }
}

TEST_F(AdManagerTest, EveryEarnedRewardPaysExactly1000WhateverTheServiceReports) {
    struct Case {
        AdReward reward;
        const char* line;
    } cases[] = {
        {{"coins", 10}, "HandleRewardedAdRewarded event received for 10 coins"},
        {{"coins", 0}, "HandleRewardedAdRewarded event received for 0 coins"},
        {{"gems", 2.5}, "HandleRewardedAdRewarded event received for 2.5 gems"},
        {{"coins", 1e6}, "HandleRewardedAdRewarded event received for 1e+06 coins"},
        {{"", -5}, "HandleRewardedAdRewarded event received for -5 "},
    };
    AdManager& m = Start();
    // A balance other than zero separates the two totals: after five rewards "money" is 5250,
    // while "mm" holds the 5000 earned.
    Prefs::SetInt("money", 250);
    int expected = 250;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Showing a video makes the manager request another, so each pass loads and pays a
        // different one.
        std::shared_ptr<RewardedAd> video = LoadedRewarded(m);
        m.ShowRewarded();
        ads->EarnReward(*video, c.reward);
        engine.Step(kFrame);
        expected += 1000;
        EXPECT_EQ(Prefs::GetInt("money"), expected);
        EXPECT_EQ(Prefs::GetInt("mm"), expected - 250);
        // The log carries the service's own amount and type, including 1e+06 and a trailing space
        // for an empty type, although the payment ignores both.
        EXPECT_EQ(log.Count(c.line), 1);
    }
    // At the top of its range the balance stays there rather than wrap round.
    Prefs::SetInt("money", 2147483000);
    // 2147483000 + 1000 is 353 more than a 32-bit signed integer can hold, so the sum has to be
    // capped before it is stored.
    std::shared_ptr<RewardedAd> video = LoadedRewarded(m);
    m.ShowRewarded();
    ads->EarnReward(*video, {"coins", 10});
    engine.Step(kFrame);
    EXPECT_EQ(Prefs::GetInt("money"), 2147483647);
}

TEST_F(AdManagerTest, TheNextRewardedVideoLoadsWhileOneShowsAndTheShownOneStillPays) {
    AdManager& m = Start();
    std::shared_ptr<RewardedAd> first = LoadedRewarded(m);
    EXPECT_TRUE(log.Contains("HandleRewardedAdLoaded event received"));
    ads->ClearCalls();

    int earned = 0;
    EXPECT_TRUE(m.ShowRewarded([&earned] { ++earned; }));
    // The replacement is created straight after the show call, within ShowRewarded itself, with no
    // frame in between.
    EXPECT_EQ(ads->calls(), (Strings{"Show rewarded unit/rewarded", "CreateRewarded unit/rewarded",
                                     "Load rewarded unit/rewarded"}));
    std::shared_ptr<RewardedAd> next = m.rewardedAd;
    EXPECT_NE(next, first);
    EXPECT_FALSE(m.IsRewardedLoaded());
    // The refused call adds 100 if its callback is ever run or kept for later, which the checks of
    // earned further down would reveal.
    EXPECT_FALSE(m.ShowRewarded([&earned] { earned += 100; })) << "the next one has not loaded";

    engine.Step(kFrame);
    EXPECT_TRUE(log.Contains("HandleRewardedAdOpening event received"));
    // The reward, the close and the next load all arrive before one frame. The payment must go to
    // the callback of the first video even though rewardedAd already refers to the next.
    ads->EarnReward(*first, {"coins", 5});
    ads->Close(*first);
    ads->CompleteLoad(*next);
    engine.Step(kFrame);
    EXPECT_EQ(Prefs::GetInt("money"), 1000);
    EXPECT_EQ(earned, 1);
    EXPECT_TRUE(log.Contains("HandleRewardedAdClosed event received"));
    EXPECT_TRUE(m.IsRewardedLoaded());
    EXPECT_EQ(m.rewardedAd, next);

    // A video closed before its end pays nothing.
    m.ShowRewarded([&earned] { ++earned; });
    // Only an earned reward pays. Closing alone leaves the balance and the callback count as they
    // were.
    ads->Close(*next);
    engine.Step(kFrame);
    EXPECT_EQ(Prefs::GetInt("money"), 1000);
    EXPECT_EQ(earned, 1);
}

TEST_F(AdManagerTest, RewardsReportedFromAnotherThreadArePaidOnTheMainLoop) {
    AdManager& m = Start();
    std::shared_ptr<RewardedAd> video = LoadedRewarded(m);
    m.ShowRewarded();
    std::thread sdk([&] { ads->EarnReward(*video, {"coins", 10}); });
    // After the join the report has certainly been delivered, so a balance of zero means that the
    // payment is waiting for the main loop, not that the thread was late.
    sdk.join();
    EXPECT_EQ(Prefs::GetInt("money"), 0) << "nothing is written off the main loop";
    engine.Step(kFrame);
    EXPECT_EQ(Prefs::GetInt("money"), 1000);
}

TEST_F(AdManagerTest, AFailedLoadIsTriedAgainAfterAWaitThatDoublesAndRunsWhilePaused) {
    // Has to be set before Start, because the first loads are requested there.
    ads->loads = FakeAdService::Answer::Fail;
    AdManager& m = Start();
    Time::timeScale = 0;  // a paused game still gets its adverts
    auto requests = [&] { return Count(*ads, "CreateInterstitial unit/interstitial"); };
    auto rewardedRequests = [&] { return Count(*ads, "CreateRewarded unit/rewarded"); };
    EXPECT_EQ(requests(), 1);
    // The waits are 2 s, then 4 s. The first retry falls between 1.9 and 2.1 s after the start,
    // the second between 5.9 and 6.2 s. The steps run in real time, since scaled time stands still
    // here.
    engine.RunRealSeconds(1.9f, kFrame);
    EXPECT_EQ(requests(), 1) << "no hammering";
    engine.RunRealSeconds(0.2f, kFrame);
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(rewardedRequests(), 2) << "rewarded videos are tried again alike";
    engine.RunRealSeconds(3.8f, kFrame);
    EXPECT_EQ(requests(), 2);
    engine.RunRealSeconds(0.3f, kFrame);
    EXPECT_EQ(requests(), 3);
    EXPECT_TRUE(log.Contains("[ads] the interstitial did not load (no fill); trying again in 4 s"));

    // The wait stops growing at its longest.
    m.retryLongestSeconds = 8;
    // The wait after the third failure is 8 s by doubling as well, so it is the following one that
    // shows the cap: uncapped it would be 16 s and the fifth request would not have come yet.
    engine.RunRealSeconds(8.2f, kFrame);
    EXPECT_EQ(requests(), 4);
    engine.RunRealSeconds(8.2f, kFrame);
    EXPECT_EQ(requests(), 5);

    // A load that succeeds starts the count again.
    ads->loads = FakeAdService::Answer::Succeed;
    engine.RunRealSeconds(8.2f, kFrame);
    EXPECT_TRUE(m.interstitial->IsLoaded());
    // A negative value means that no retry is pending.
    EXPECT_LT(m.interstitialRetryIn(), 0);
    ads->loads = FakeAdService::Answer::Fail;
    m.ShowMediationInterstitailAds();
    // Showing the loaded advert requests the next one at once, and that request fails. Counting
    // from here isolates its retry.
    const int afterShow = requests();
    // Enough for a wait of 2 s but not for one of 8 s, so the extra request proves that the
    // doubling began afresh.
    engine.RunRealSeconds(2.1f, kFrame);
    EXPECT_EQ(requests(), afterShow + 1);
}

TEST_F(AdManagerTest, AClosedInterstitialSetsAdshowWithoutASecondRequest) {
    AdManager& m = Start();
    ads->CompleteLoad(*m.interstitial);
    engine.Step(kFrame);
    EXPECT_TRUE(log.Contains("HandleAdLoaded event received"));
    // Showing replaces the manager's interstitial, so the handle is kept to close the advert that
    // is on screen.
    std::shared_ptr<InterstitialAd> shown = m.interstitial;
    m.ShowMediationInterstitailAds();
    engine.Step(kFrame);
    EXPECT_TRUE(log.Contains("HandleAdOpened event received"));
    // The request for the next advert was made on showing and is dropped here, leaving only what
    // closing might cause.
    ads->ClearCalls();
    ads->Close(*shown);
    engine.Step(kFrame);
    EXPECT_TRUE(m.adshow);
    EXPECT_EQ(ads->calls(), Strings{}) << "the next one was asked for when this one showed";
}

TEST_F(AdManagerTest, AServiceThatCannotStartStillGetsItsRequests) {
    // Set before Start so that the very first call to the service throws. The manager must still
    // register itself and send its load requests, with adsLoaded left false to record the failure.
    ads->initializeThrows = true;
    AdManager& m = Start();
    EXPECT_FALSE(m.adsLoaded);
    EXPECT_EQ(AdManager::instance.Get(), &m);
    EXPECT_EQ(ads->calls(),
              (Strings{"Initialize", "CreateInterstitial unit/interstitial",
                       "Load interstitial unit/interstitial", "CreateRewarded unit/rewarded",
                       "Load rewarded unit/rewarded"}));
}

TEST_F(AdManagerTest, OneManagerLivesAcrossSceneLoads) {
    engine.scenes().Register("Menu", [](Scene& s) { s.CreateObject("Menu"); });
    engine.scenes().Register("Level", [](Scene& s) {
        // A stray copy in a scene gives way to the manager of the run.
        SceneObject& copy = s.CreateObject("StrayAds");
        copy.SetActive(false);
        copy.AddComponent<AdManager>();
        copy.SetActive(true);
    });
    // The manager belongs to the persistent scene, so loading Menu and then Level must leave it in
    // place.
    AdManager& m = Start();
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
    engine.Step(kFrame);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level"));
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(AdManager::instance.Get(), &m);
    EXPECT_EQ(FindObjectsOfType<AdManager>().size(), 1u);
    // The single creation dates from the start: neither the scene changes nor the stray copy may
    // request adverts again.
    EXPECT_EQ(Count(*ads, "CreateInterstitial unit/interstitial"), 1);
}

// Through the level's own pause button: pausing and resuming each try for an interstitial,
// the service's while it has one loaded, the fallback's while its next one is still loading.
using AdManagerInLevel = test::LevelFlowScene;

TEST_F(AdManagerInLevel, BothPausePressesAttemptAnInterstitial) {
    // Has to come before FillAdverts so that the fallback has an advert ready by the time the
    // level runs.
    fallbackAds->loads = FakeAdService::Answer::Succeed;
    FillAdverts();
    // From here on the service's loads wait for a command that this test does not give. The advert
    // already loaded can be shown once, and its replacement stays pending.
    ads->loads = FakeAdService::Answer::OnCommand;
    Level_Changer& c = Load();
    Confirm();
    ads->ClearCalls();
    fallbackAds->ClearCalls();

    Press([&c] { c.OnPauseClick(); });
    EXPECT_EQ(Count(ads->calls(), "Show interstitial unit/interstitial"), 1);
    EXPECT_EQ(Count(fallbackAds->calls(), "Show interstitial Interstitial"), 0);

    Press([&c] { c.OnPauseClick(); });
    // Still 1 in total, since the record was not cleared between the presses: the second press
    // found no loaded advert at the service and went to the fallback.
    EXPECT_EQ(Count(ads->calls(), "Show interstitial unit/interstitial"), 1);
    EXPECT_EQ(Count(fallbackAds->calls(), "Show interstitial Interstitial"), 1);
}

}  // namespace
}  // namespace furrow
