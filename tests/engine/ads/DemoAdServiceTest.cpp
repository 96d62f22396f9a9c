// Placeholder adverts of the demo service.

#include <gtest/gtest.h>

#include "engine/ads/AdSystem.h"
#include "engine/ads/DemoAdService.h"
#include "engine/core/Time.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Tests the demo service without any drawing: what it says should be on screen, and when. Loads
// and full-screen adverts run on real seconds while the engine steps, and their events reach
// handlers during those steps. Tests load an advert, show it, let a measured time pass, and
// compare the placeholders, the full-screen entry and the events with what that time should give.
// All rectangles are based on the fixed 1280x720 screen handed to the service.
class DemoAdsTest : public ::testing::Test {
protected:
    DemoAdsTest() { engine.AddSystem(std::make_unique<AdSystem>(demo)); }

    template <class T>
    std::shared_ptr<T> Loaded(std::shared_ptr<T> ad) {
        ad->LoadAd(AdRequest::Default());
        // Waits slightly longer than the load time, so the loaded event has been delivered when
        // the check below runs.
        engine.RunRealSeconds(demo->loadSeconds + 0.1f);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }

    Engine engine;
    std::shared_ptr<DemoAdService> demo = std::make_shared<DemoAdService>(Vec2{1280, 720});
};

// Positions are measured from the bottom-left corner. Top gives x = (1280 - 320) / 2 = 480 and y =
// 720 - 50 = 670; Center, with the larger size, gives x = (1280 - 300) / 2 = 490 and y = (720 -
// 250) / 2 = 235.
TEST_F(DemoAdsTest, BannersAppearAtTheirPositionOnceLoaded) {
    struct Case {
        AdPosition position;
        AdSize size;
        AdRect rect;
    } cases[] = {
        {AdPosition::Top, AdSize::Banner(), {480, 670, 320, 50}},
        {AdPosition::Bottom, AdSize::Banner(), {480, 0, 320, 50}},
        {AdPosition::TopLeft, AdSize::Banner(), {0, 670, 320, 50}},
        {AdPosition::TopRight, AdSize::Banner(), {960, 670, 320, 50}},
        {AdPosition::BottomLeft, AdSize::MediumRectangle(), {0, 0, 300, 250}},
        {AdPosition::BottomRight, AdSize::Banner(), {960, 0, 320, 50}},
        {AdPosition::Center, AdSize::MediumRectangle(), {490, 235, 300, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.position)));
        auto banner = demo->CreateBanner("unit", c.size, c.position);
        banner->LoadAd(AdRequest::Default());
        EXPECT_TRUE(demo->placeholders().empty()) << "nothing shows before it loads";
        engine.RunRealSeconds(demo->loadSeconds + 0.1f);
        auto shown = demo->placeholders();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rect, c.rect);
        // The serial number ties a placeholder to its banner, as every case uses the same unit id.
        EXPECT_EQ(shown[0].serial, banner->serial());
        EXPECT_FALSE(shown[0].text.empty());
        // Takes effect without a step. It also leaves the list empty for the next case, which
        // starts by checking exactly that.
        banner->Destroy();
        EXPECT_TRUE(demo->placeholders().empty());
    }
}

// Hiding and showing a loaded banner act at once: no step and no new load are needed in between.
TEST_F(DemoAdsTest, HiddenBannersLeaveTheScreen) {
    auto banner = Loaded(demo->CreateBanner("unit", AdSize::Banner(), AdPosition::Top));
    banner->Hide();
    EXPECT_TRUE(demo->placeholders().empty());
    banner->Show();
    EXPECT_EQ(demo->placeholders().size(), 1u);
}

// The handle is replaced while the first video is still playing, so the service has to see that
// video through without it. The new advert has no handlers, which means everything in `events`
// comes from the first.
TEST_F(DemoAdsTest, RewardedVideoPaysAfterItsLengthThenCloses) {
    auto video = Loaded(demo->CreateRewarded("reward-unit"));
    std::vector<std::string> events;
    double paid = 0;
    video->onAdOpening += [&](Ad&) { events.push_back("opening"); };
    video->onUserEarnedReward += [&](Ad&, const AdReward& r) {
        events.push_back("reward " + r.type);
        paid += r.amount;
    };
    video->onAdClosed += [&](Ad&) { events.push_back("closed"); };
    video->Show();
    // The game asks for the next video at once and drops its handle to this one.
    video = demo->CreateRewarded("reward-unit");

    Time::timeScale = 0;  // adverts run on while the game is paused
    engine.RunRealSeconds(1);
    auto full = demo->fullScreen();
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->format, AdFormat::Rewarded);
    EXPECT_EQ(full->rect, (AdRect{0, 0, 1280, 720}));
    // One of the five seconds has passed, which leaves four.
    EXPECT_EQ(full->text, "Rewarded video placeholder - reward in 4 s");
    EXPECT_EQ(events, (std::vector<std::string>{"opening"}));

    // A further full length takes the total to about six seconds, past the end of the video. The
    // reward must come before the close.
    engine.RunRealSeconds(demo->rewardedSeconds);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward coins", "closed"}));
    // Two payments would add up to 20, so this also checks that the reward is paid once.
    EXPECT_DOUBLE_EQ(paid, 10);
    EXPECT_FALSE(demo->fullScreen().has_value());
}

TEST_F(DemoAdsTest, ClosingEarlyPaysNothing) {
    auto video = Loaded(demo->CreateRewarded("reward-unit"));
    int rewards = 0, closes = 0;
    video->onUserEarnedReward += [&](Ad&, const AdReward&) { ++rewards; };
    video->onAdClosed += [&](Ad&) { ++closes; };
    video->Show();
    engine.RunRealSeconds(1);
    demo->CloseFullScreen();
    // Runs beyond the moment the reward would have been due, to show that closing cancelled it and
    // that no second close follows.
    engine.RunRealSeconds(demo->rewardedSeconds);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
}

// Both ways of ending must give one closed event and clear the screen. The timed round checks just
// before and just after the limit.
TEST_F(DemoAdsTest, InterstitialClosesByItselfOrOnClose) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed by the player" : "timed out");
        auto inter = Loaded(demo->CreateInterstitial("inter-unit"));
        int closes = 0;
        inter->onAdClosed += [&](Ad&) { ++closes; };
        inter->Show();
        engine.Step(kFrame);
        EXPECT_TRUE(inter->isShowing());
        ASSERT_TRUE(demo->fullScreen().has_value());
        EXPECT_EQ(demo->fullScreen()->text, "Advert placeholder - closes in 3 s");
        if (closeEarly) {
            demo->CloseFullScreen();
            // The closed event is queued like the others, so one step is needed before it is
            // counted.
            engine.Step(kFrame);
        } else {
            // With a length of 3 s this stops after about 2.5 s, when the advert must still be
            // open. The 0.6 s below takes it to about 3.1 s.
            engine.RunRealSeconds(demo->interstitialSeconds - 0.5f);
            EXPECT_EQ(closes, 0);
            engine.RunRealSeconds(0.6f);
        }
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(inter->isShowing());
        EXPECT_FALSE(demo->fullScreen().has_value());
    }
}

// Both adverts are loaded and shown within the same frame. The first call wins, and the second
// gets a failure event while the first stays on screen.
TEST_F(DemoAdsTest, OneFullScreenAdvertAtATime) {
    auto first = Loaded(demo->CreateInterstitial("a"));
    auto second = Loaded(demo->CreateInterstitial("b"));
    std::string failure;
    second->onAdFailedToShow += [&](Ad&, const AdError& e) { failure = e.message; };
    first->Show();
    second->Show();
    engine.Step(kFrame);
    EXPECT_EQ(failure, "another advert is on screen");
    EXPECT_EQ(demo->fullScreen()->unitId, "a");
}

}  // namespace
}  // namespace furrow
