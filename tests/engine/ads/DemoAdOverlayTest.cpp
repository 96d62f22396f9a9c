// The demo service's placeholders drawn in the window: banner panels at their slots, the
// full-screen panel over everything, and its close control.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ads/AdSystem.h"
#include "engine/ads/DemoAdOverlay.h"
#include "engine/ads/DemoAdService.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"

namespace furrow {
namespace {

// Checks that the overlay turns the demo services' state into user interface panels, and that taps
// on those panels go back to the services. Each test loads adverts by letting real time pass,
// steps a frame so the overlay catches up, and then reads panel rectangles, texts and active
// flags. Two services feed one overlay, the main one and a fallback network with a name of its
// own. Window size and time scale are global, so the fixture puts them back afterwards. Frames
// last 1/64 s, which a float holds exactly.
constexpr float kFrame = 1.0f / 64.0f;

class DemoAdOverlayTest : public ::testing::Test {
protected:
    // The window size is set before the overlay is built, and one step is run so that every test
    // starts with the overlay already updated once. Only the fallback gets a network name, which
    // tells its texts apart from the main service's.
    DemoAdOverlayTest() {
        Screen::SetSize(800, 400);
        engine.AddSystem(std::make_unique<AdSystem>(demo, fallback));
        fallback->network = "Fallback network";
        overlay = &DemoAdOverlay::Build(engine.scenes().persistent(), {demo, fallback});
        engine.Step(kFrame);
    }
    // Runs even when an ASSERT ends a test early, so a changed window size or a stopped clock does
    // not leak into the next test.
    ~DemoAdOverlayTest() override {
        Screen::SetSize(static_cast<int>(savedScreen.x), static_cast<int>(savedScreen.y));
        Time::timeScale = 1;
    }

    template <class T>
    std::shared_ptr<T> Loaded(std::shared_ptr<T> ad) {
        ad->LoadAd(AdRequest::Default());
        // Uses real seconds, so it also works while the time scale is 0. The extra 0.1 s carries
        // it past the load time.
        engine.RunRealSeconds(demo->loadSeconds + 0.1f, kFrame);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }

    static Rect ScreenRect(const SceneObject& panel) {
        return panel.GetComponent<RectTransform>()->screenRect();
    }
    Vec2 CloseButtonCentre() const { return ScreenRect(overlay->closeButton()->object()).center(); }

    // Its initialiser runs before the constructor body sets 800x400, so it holds the size to
    // restore.
    Vec2 savedScreen = Screen::size();
    Engine engine;
    UiEventSystem& events = engine.AddSystem(std::make_unique<UiEventSystem>());
    std::shared_ptr<DemoAdService> demo = std::make_shared<DemoAdService>();
    std::shared_ptr<DemoAdService> fallback = std::make_shared<DemoAdService>(Vec2{}, "fallback");
    DemoAdOverlay* overlay = nullptr;
};

// The rectangles are in window pixels with the origin at the bottom left, and the panels are
// expected in the order the banners were created.
TEST_F(DemoAdOverlayTest, BannersAreDrawnAtTheirSlotsAndFollowTheWindow) {
    auto top = demo->CreateBanner("unit", AdSize::Banner(), AdPosition::Top);
    auto corner = demo->CreateBanner("unit", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    top->LoadAd(AdRequest::Default());
    corner->LoadAd(AdRequest::Default());
    engine.Step(kFrame);
    EXPECT_TRUE(overlay->bannerPanels().empty()) << "nothing shows before it loads";

    engine.RunRealSeconds(demo->loadSeconds + 0.1f, kFrame);
    auto panels = overlay->bannerPanels();
    ASSERT_EQ(panels.size(), 2u);
    const Rect topRect = ScreenRect(*panels[0]);
    // Centred at the top of 800x400: x = (800 - 320) / 2 = 240 and y = 400 - 50 = 350.
    EXPECT_EQ(topRect, (Rect{240, 350, 320, 50}));
    EXPECT_EQ(ScreenRect(*panels[1]), (Rect{0, 0, 300, 250}));
    EXPECT_EQ(DemoAdOverlay::PanelText(*panels[1]), "Advert placeholder 300x250");

    Screen::SetSize(1920, 1080);
    engine.Step(kFrame);
    // The banner keeps its size and moves: x = (1920 - 320) / 2 = 800, y = 1080 - 50 = 1030. The
    // panels are fetched again after the step.
    EXPECT_EQ(ScreenRect(*overlay->bannerPanels()[0]), (Rect{800, 1030, 320, 50}));

    top->Destroy();
    engine.Step(kFrame);
    panels = overlay->bannerPanels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(ScreenRect(*panels[0]), (Rect{0, 0, 300, 250}));
}

// The button fills the whole window, so any tap would reach it if the advert panel let it through.
TEST_F(DemoAdOverlayTest, AFullScreenAdvertCoversTheGameUntilItIsClosed) {
    // A game button below the advert.
    SceneObject& hud = CreateObject("Hud");
    auto& canvas = hud.AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    SceneObject& pause = CreateObject("Pause", &hud.transform());
    RectTransform& place = RectTransform::Ensure(pause);
    // Anchors and pivot at the bottom-left corner make the 800x400 size below cover the window
    // from its origin.
    place.anchorMin = place.anchorMax = place.pivot = {0, 0};
    place.sizeDelta = {800, 400};
    pause.AddComponent<Image>();
    int pauses = 0;
    pause.AddComponent<Button>().onClick.AddListener([&pauses] { ++pauses; });

    auto ad = Loaded(demo->CreateInterstitial("unit"));
    int closed = 0;
    ad->onAdClosed += [&closed](Ad&) { ++closed; };
    ad->Show();
    engine.Step(kFrame);
    SceneObject* full = overlay->fullScreenPanel();
    ASSERT_TRUE(full->activeSelf());
    EXPECT_EQ(ScreenRect(*full), (Rect{0, 0, 800, 400}));
    EXPECT_EQ(DemoAdOverlay::PanelText(*full), "Advert placeholder - closes in 3 s");

    events.Tap({100, 100});
    engine.Step(kFrame);
    EXPECT_EQ(pauses, 0) << "the advert takes the taps meant for the game";
    EXPECT_TRUE(full->activeSelf());

    events.Tap(CloseButtonCentre());
    // The tap only asks for the close; these frames let the closed event arrive and the panel
    // hide.
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(full->activeSelf());
    // The same point as before now reaches the button. This shows that the earlier tap was blocked
    // by the advert and did not simply miss.
    events.Tap({100, 100});
    EXPECT_EQ(pauses, 1);
}

// Both rounds run with game time stopped, so the countdown must follow real time. Each round ends
// with exactly one closed event, and the reward alone tells the two apart.
TEST_F(DemoAdOverlayTest, ARewardedVideoPaysWhenWatchedToTheEndAndNotWhenClosedEarly) {
    Time::timeScale = 0;  // the game is held while it plays
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched to the end" : "closed early");
        auto video = Loaded(demo->CreateRewarded("unit"));
        int rewards = 0, closed = 0;
        video->onUserEarnedReward += [&rewards](Ad&, const AdReward&) { ++rewards; };
        video->onAdClosed += [&closed](Ad&) { ++closed; };
        video->Show();
        engine.Step(kFrame);
        ASSERT_TRUE(overlay->fullScreenPanel()->activeSelf());
        EXPECT_EQ(DemoAdOverlay::PanelText(*overlay->fullScreenPanel()),
                  "Rewarded video placeholder - reward in 5 s");
        if (watched) {
            // Just past the full length, so the video pays and closes without a tap.
            engine.RunRealSeconds(demo->rewardedSeconds + 0.1f, kFrame);
        } else {
            // Two of the five seconds: well into the video, but before the reward is due.
            engine.RunRealSeconds(2, kFrame);
            events.Tap(CloseButtonCentre());
            engine.RunFrames(2, kFrame);
        }
        EXPECT_EQ(rewards, watched ? 1 : 0);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
    }
}

// The load is spelled out instead of using Loaded, which waits for the main service's load time.
// The panel and the close button are the same ones the main service uses, and the network name
// goes in front of the text.
TEST_F(DemoAdOverlayTest, TheFallbackNetworksAdvertsShowToo) {
    fallback->Initialize({"game", true}, nullptr);
    auto ad = fallback->CreateInterstitial("Interstitial");
    ad->LoadAd(AdRequest::Default());
    engine.RunRealSeconds(fallback->loadSeconds + 0.1f, kFrame);
    ad->Show();
    engine.Step(kFrame);
    ASSERT_TRUE(overlay->fullScreenPanel()->activeSelf());
    EXPECT_EQ(DemoAdOverlay::PanelText(*overlay->fullScreenPanel()),
              "Fallback network: Advert placeholder - closes in 3 s");
    events.Tap(CloseButtonCentre());
    engine.RunFrames(2, kFrame);
    EXPECT_FALSE(overlay->fullScreenPanel()->activeSelf());
}

}  // namespace
}  // namespace furrow
