// Advert handles, event delivery on the main loop, the no-fill and fake services.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/ads/AdSystem.h"
#include "engine/ads/FakeAdService.h"
#include "engine/ads/NoFillAdService.h"
#include "engine/core/Log.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Drives the advert interface through a scripted fake service and, lower down, through the no-fill
// service. Calls on a handle reach the service at once, but the answers are queued as events, from
// whichever thread reports them, and run only when the engine steps. The tests therefore act,
// check that nothing has happened yet, step the engine, and then look at the handle, its handlers
// and the service's list of recorded calls. The fixture's engine and fake are shared by one test's
// steps and rebuilt for the next. The last tests cover service ownership without an engine.
class FakeAdsTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so `fake` already exists here although it is
    // declared after `engine`.
    FakeAdsTest() { engine.AddSystem(std::make_unique<AdSystem>(fake)); }

    Engine engine;
    std::shared_ptr<FakeAdService> fake = std::make_shared<FakeAdService>();
};

// The handler notes its thread id, which is compared with the thread that steps the engine. Its
// local counters need no lock, because the handler never runs on the network thread.
TEST_F(FakeAdsTest, EventsRaisedOnAnotherThreadRunOnTheMainLoop) {
    auto ad = fake->CreateInterstitial("inter");
    ad->LoadAd(AdRequest::Default());
    const std::thread::id mainThread = std::this_thread::get_id();
    int calls = 0;
    std::thread::id handlerThread;
    ad->onAdLoaded += [&](Ad& sender) {
        ++calls;
        handlerThread = std::this_thread::get_id();
        EXPECT_EQ(&sender, ad.get());
        EXPECT_TRUE(sender.IsLoaded()) << "state changes with the event";
    };

    std::thread network([&] { fake->CompleteLoad(*ad); });
    // Joining first means the event is certainly queued when the checks below run. A count of 0
    // then shows that it is waiting, not that it has yet to be raised.
    network.join();
    EXPECT_EQ(calls, 0) << "nothing runs before the main loop delivers";
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(fake->pendingEvents(), 1u);

    engine.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handlerThread, mainThread);
    EXPECT_TRUE(ad->IsLoaded());
    engine.Step(kFrame);
    EXPECT_EQ(calls, 1) << "delivered once";
}

// Four threads report 500 rewards each, one advert per thread, and a single step must deliver all
// 2000. Order is checked per thread only, since the threads may interleave in any way.
TEST_F(FakeAdsTest, ConcurrentReportsAreAllDeliveredInTheirOrder) {
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::shared_ptr<RewardedAd>> ads;
    // Sized up front, so the handlers only append to their own inner vector and the outer one
    // never moves.
    std::vector<std::vector<double>> seen(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        ads.push_back(fake->CreateRewarded("r" + std::to_string(t)));
        // `t` is captured by value because the loop variable is gone by the time the events are
        // delivered.
        ads.back()->onUserEarnedReward +=
            [&seen, t](Ad&, const AdReward& r) { seen[t].push_back(r.amount); };
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // The reward amount doubles as a sequence number: the i-th report of a thread must
                // come out at index i. Whole numbers this small are exact in a double.
                fake->EarnReward(*ads[t], {"coins", static_cast<double>(i)});
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    engine.Step(kFrame);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
        }
    }
}

// Each call is recorded with its format and unit id, and the whole list is compared, so an extra
// or reordered call fails too. Answers such as CompleteLoad leave no entry.
TEST_F(FakeAdsTest, RecordsTheCallsInOrder) {
    fake->Initialize([] {});
    auto inter = fake->CreateInterstitial("inter-unit");
    inter->LoadAd(AdRequest::Default());
    auto reward = fake->CreateRewarded("reward-unit");
    reward->LoadAd(AdRequest::Default());
    auto top = fake->CreateBanner("banner-unit", AdSize::Banner(), AdPosition::Top);
    top->LoadAd(AdRequest::Default());
    auto rect =
        fake->CreateBanner("native-unit", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    // A request with a keyword differs from the default one, which the record marks as "(custom
    // request)".
    rect->LoadAd({{"farming"}, {}});
    rect->Hide();
    rect->Show();
    // The load must be completed and delivered before Show, because showing an advert that is not
    // loaded never reaches the service.
    fake->CompleteLoad(*inter);
    engine.Step(kFrame);
    inter->Show();
    top->Destroy();
    EXPECT_EQ(fake->calls(), (std::vector<std::string>{
                                 "Initialize",
                                 "CreateInterstitial inter-unit",
                                 "Load interstitial inter-unit",
                                 "CreateRewarded reward-unit",
                                 "Load rewarded reward-unit",
                                 "CreateBanner banner-unit 320x50 top",
                                 "Load banner banner-unit",
                                 "CreateBanner native-unit 300x250 bottom-left",
                                 "Load banner native-unit (custom request)",
                                 "Hide banner native-unit",
                                 "Unhide banner native-unit",
                                 "Show interstitial inter-unit",
                                 "Destroy banner banner-unit",
                             }));
    // The newest banner is expected here: `rect` was created after `top`.
    EXPECT_EQ(fake->Last(AdFormat::Banner).get(), rect.get());
}

TEST_F(FakeAdsTest, FullScreenLifecycleRaisesItsEventsInOrder) {
    // With this answer the service completes a load by itself, though the event still waits for
    // the next step.
    fake->loads = FakeAdService::Answer::Succeed;
    auto video = fake->CreateRewarded("reward-unit");
    std::vector<std::string> events;
    video->onAdLoaded += [&](Ad&) { events.push_back("loaded"); };
    video->onAdOpening += [&](Ad& a) {
        events.push_back("opening");
        EXPECT_TRUE(a.isShowing());
    };
    video->onUserEarnedReward += [&](Ad&, const AdReward& r) {
        events.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
    video->onAdClosed += [&](Ad& a) {
        events.push_back("closed");
        EXPECT_FALSE(a.isShowing());
    };
    video->LoadAd(AdRequest::Default());
    engine.Step(kFrame);
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    // Checked before the next step: Show itself uses up the load, without waiting for the opening
    // event.
    EXPECT_FALSE(video->IsLoaded()) << "an advert shows once";
    engine.Step(kFrame);
    // Reward and close are both queued before one step, so the handlers must see them in the order
    // they were reported.
    fake->EarnReward(*video, {"coins", 250});
    fake->Close(*video);
    engine.Step(kFrame);
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded", "opening", "reward coins 250", "closed"}));
}

// Each answer is tried on a new advert. With OnCommand the load stays open after the step, giving
// neither a loaded state nor a failure.
TEST_F(FakeAdsTest, LoadAnswersFollowTheScript) {
    struct Case {
        FakeAdService::Answer answer;
        bool loaded;
        int failures;
    } cases[] = {
        {FakeAdService::Answer::Succeed, true, 0},
        {FakeAdService::Answer::Fail, false, 1},
        {FakeAdService::Answer::OnCommand, false, 0},
    };
    for (const Case& c : cases) {
        fake->loads = c.answer;
        auto ad = fake->CreateInterstitial("inter");
        int failures = 0;
        std::string message;
        ad->onAdFailedToLoad += [&](Ad&, const AdError& e) {
            ++failures;
            message = e.message;
        };
        ad->LoadAd(AdRequest::Default());
        // Still loading even when the scripted answer is success or failure, because the answer is
        // only delivered by the step below.
        EXPECT_TRUE(ad->isLoading());
        engine.Step(kFrame);
        EXPECT_EQ(ad->IsLoaded(), c.loaded);
        EXPECT_EQ(failures, c.failures);
        if (c.failures) {
            EXPECT_EQ(message, "no fill");
            EXPECT_FALSE(ad->isLoading());
        }
    }
}

// The refusal shows up in two places: a warning at the call and a failure event at the next step.
// The "#1" in the label is the advert's serial number.
TEST_F(FakeAdsTest, ShowingWhatIsNotLoadedFailsToShow) {
    auto ad = fake->CreateInterstitial("inter");
    std::string failure;
    ad->onAdFailedToShow += [&](Ad&, const AdError& e) { failure = e.message; };
    LogCapture log;
    ad->Show();
    engine.Step(kFrame);
    EXPECT_EQ(failure, "the advert is not loaded");
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"[ads] interstitial#1 is not loaded; not shown"}));
    for (const std::string& call : fake->calls()) {
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // no recorded call begins with "Show".
        EXPECT_EQ(call.rfind("Show", 0), std::string::npos) << "the service is not asked";
    }
}

// The load is completed before Destroy, so its event is already queued when the advert goes away.
// Delivery must drop it instead of calling the handler.
TEST_F(FakeAdsTest, DestroyedAdvertsIgnoreCallsAndLateEvents) {
    auto ad = fake->CreateInterstitial("inter");
    ad->LoadAd(AdRequest::Default());
    int loaded = 0;
    ad->onAdLoaded += [&](Ad&) { ++loaded; };
    fake->CompleteLoad(*ad);
    ad->Destroy();
    engine.Step(kFrame);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad->IsLoaded());
    LogCapture log;
    ad->LoadAd(AdRequest::Default());
    ad->Show();
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
    // Destroy is still the last entry, so neither the later load nor the later show got through to
    // the service. Each left one warning instead.
    EXPECT_EQ(fake->calls().back(), "Destroy interstitial inter");
}

// Completion follows the same rule as advert events: it may be reported on any thread, but the
// callback waits for a step. A service that throws does so straight out of Initialize.
TEST_F(FakeAdsTest, InitializationCompletesOnTheMainLoopOrThrows) {
    fake->initializeCompletes = false;
    int done = 0;
    fake->Initialize({"game-1", true}, [&] { ++done; });
    engine.Step(kFrame);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(fake->initialized());
    std::thread([&] { fake->CompleteInitialization(); }).join();
    EXPECT_EQ(done, 0);
    engine.Step(kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(fake->initialized());
    EXPECT_EQ(fake->calls(), (std::vector<std::string>{"Initialize game-1 test"}));

    fake->Initialize([&] { ++done; });
    engine.Step(kFrame);
    // The count goes from 1 to 2, so only the new callback ran; running the first one again would
    // have made it 3.
    EXPECT_EQ(done, 2) << "a late caller is told too";

    auto broken = std::make_shared<FakeAdService>();
    broken->initializeThrows = true;
    EXPECT_THROW(broken->Initialize([] {}), std::runtime_error);
}

TEST_F(FakeAdsTest, HandlersCanDetach) {
    auto ad = fake->CreateInterstitial("inter");
    int a = 0, b = 0;
    int idA = ad->onAdClosed.Add([&](Ad&) { ++a; });
    ad->onAdClosed += [&](Ad&) { ++b; };
    // Removal goes by the id that Add returned, and must leave the other handler attached.
    ad->onAdClosed.Remove(idA);
    fake->Close(*ad);
    engine.Step(kFrame);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// An AdSystem built without services still supplies working handles. Each load ends in exactly one
// failure event, and these arrive in the order of the loads. Serial numbers run on across formats:
// 1 for the banner, 2 for the interstitial, 3 for the rewarded advert.
TEST(NoFillAdsTest, NothingEverLoads) {
    Engine engine;
    auto& ads = engine.AddSystem(std::make_unique<AdSystem>());
    AdService& service = ads.service();
    bool initialized = false;
    service.Initialize([&] { initialized = true; });

    std::vector<std::shared_ptr<Ad>> handles = {
        service.CreateBanner("b", AdSize::Banner(), AdPosition::Top),
        service.CreateInterstitial("i"),
        service.CreateRewarded("r"),
    };
    std::vector<std::string> failures;
    for (auto& h : handles) {
        h->onAdFailedToLoad +=
            [&](Ad& a, const AdError& e) { failures.push_back(a.label() + ": " + e.message); };
        h->onAdLoaded += [](Ad& a) { ADD_FAILURE() << a.label() << " loaded"; };
        h->LoadAd(AdRequest::Default());
    }
    engine.RunRealSeconds(5);
    EXPECT_TRUE(initialized);
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "banner#1: no fill: no advert is available",
                            "interstitial#2: no fill: no advert is available",
                            "rewarded#3: no fill: no advert is available",
                        }));
    for (auto& h : handles) {
        EXPECT_FALSE(h->IsLoaded());
    }
    // The cast is sound because the first handle came from CreateBanner.
    EXPECT_FALSE(std::static_pointer_cast<BannerView>(handles[0])->visible());
    EXPECT_TRUE(ads.fallbackNetwork().CreateInterstitial("x") != nullptr);
}

// Handles can only be created by a service that a shared_ptr owns. Otherwise the result is null,
// with one error logged, so callers must be ready for a null handle.
TEST(AdServiceOwnership, AServiceNotOwnedBySharedPtrRefusesToCreate) {
    NoFillAdService stack;
    LogCapture log;
    EXPECT_EQ(stack.CreateInterstitial("i"), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

// A handle does not need its service to stay alive: once the service is gone, a load only warns
// and leaves the advert unloaded.
TEST(AdServiceOwnership, HandlesOutliveTheirService) {
    auto service = std::make_shared<FakeAdService>();
    auto ad = service->CreateRewarded("r");
    service.reset();
    LogCapture log;
    ad->LoadAd(AdRequest::Default());
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace furrow
