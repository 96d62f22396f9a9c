// The fallback network's initializer and interstitial components.

#include <gtest/gtest.h>

#include "engine/ads/AdSystem.h"
#include "engine/ads/FakeAdService.h"
#include "engine/ads/FallbackAdInitializer.h"
#include "engine/ads/FallbackInterstitial.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Drives the initializer and the interstitial against a fake network, stepping the engine by hand
// so each test decides which frame an answer arrives in. Both components sit on one object and
// meet the network through the AdSystem, while the test keeps its own shared handle to script
// answers and read back the recorded calls. The identifiers are set before the first step, because
// that step is what sends the Initialize call.
class FallbackAdTest : public ::testing::Test {
protected:
    FallbackAdTest() {
        system = &engine.AddSystem(std::make_unique<AdSystem>(nullptr, network));
        SceneObject& obj = CreateObject("Ads");
        init = &obj.AddComponent<FallbackAdInitializer>();
        wrapper = &obj.AddComponent<FallbackInterstitial>();
        init->androidGameId = "android-game";
        init->iosGameId = "ios-game";
    }

    Engine engine;
    std::shared_ptr<FakeAdService> network = std::make_shared<FakeAdService>();
    AdSystem* system = nullptr;
    FallbackAdInitializer* init = nullptr;
    FallbackInterstitial* wrapper = nullptr;
};

TEST(FallbackAdStart, StartsTheNetworkWithThePlatformsIdentifierAndTestFlag) {
    struct Case {
        MobilePlatform platform;
        bool test;
        std::string call;
    } cases[] = {
        {MobilePlatform::Android, false, "Initialize android-game"},
        {MobilePlatform::IOS, true, "Initialize ios-game test"},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto network = std::make_shared<FakeAdService>();
        // The platform and both identifiers must be in place before the first Step, which picks
        // one and sends it. With IOS and test mode on, the recorded call is "Initialize ios-game
        // test". No interstitial is added here, so Initialize is the whole call list.
        engine.AddSystem(std::make_unique<AdSystem>(nullptr, network)).platform = c.platform;
        auto& init = CreateObject("Ads").AddComponent<FallbackAdInitializer>();
        init.androidGameId = "android-game";
        init.iosGameId = "ios-game";
        init.testMode = c.test;
        engine.Step(kFrame);
        EXPECT_EQ(network->calls(), (std::vector<std::string>{c.call}));
        EXPECT_FALSE(init.isReady()) << "the network answers on the next delivery";
        engine.Step(kFrame);
        EXPECT_TRUE(init.isReady());
    }
}

TEST_F(FallbackAdTest, ReadyOnlyOnceTheNetworkSaysSoThenTheInterstitialLoads) {
    // Holds the network's answer back, so the first step can only send the request. Readiness then
    // waits for CompleteInitialization and the step after it, and that same step also asks for the
    // first load.
    network->initializeCompletes = false;
    engine.Step(kFrame);
    EXPECT_FALSE(init->isReady());
    EXPECT_EQ(network->calls(), (std::vector<std::string>{"Initialize android-game"}));

    network->CompleteInitialization();
    engine.Step(kFrame);
    EXPECT_TRUE(init->isReady());
    EXPECT_EQ(network->calls().back(), "Load interstitial Interstitial");
    EXPECT_FALSE(wrapper->isLoaded());
}

TEST_F(FallbackAdTest, ShowsWhenLoadedAndReloadsAfterItCloses) {
    network->loads = FakeAdService::Answer::Succeed;
    // Three frames cover the start: the first sends Initialize, the second delivers readiness and
    // requests the load, the third has the advert loaded.
    engine.RunFrames(3);
    ASSERT_TRUE(wrapper->isLoaded());
    // Taken before Show, since the wrapper holds a different advert after the close and the old
    // one is needed both to close it and to compare.
    auto shown = wrapper->ad();
    wrapper->Show();
    engine.Step(kFrame);
    EXPECT_TRUE(shown->isShowing());
    network->Close(*shown);
    engine.RunFrames(2);
    EXPECT_NE(wrapper->ad(), shown);
    EXPECT_TRUE(wrapper->isLoaded());
    EXPECT_EQ(network->calls(), (std::vector<std::string>{
                                    "Initialize android-game",
                                    "CreateInterstitial Interstitial",
                                    "Load interstitial Interstitial",
                                    "Show interstitial Interstitial",
                                    "CreateInterstitial Interstitial",
                                    "Load interstitial Interstitial",
                                }));
}

TEST_F(FallbackAdTest, ShowWithoutAnAdvertLogsAndTriesToLoad) {
    network->loads = FakeAdService::Answer::Fail;
    engine.RunFrames(3);
    EXPECT_TRUE(init->isReady());
    EXPECT_FALSE(wrapper->isLoaded());
    // Drops the calls made during start-up, so the list checked below holds only what Show causes.
    // No step runs in between, which means the new advert is created and its load requested inside
    // Show itself.
    network->ClearCalls();
    LogCapture log;
    wrapper->Show();
    // Nothing to show is ordinary, not a fault: the log file has it, the terminal does not.
    EXPECT_EQ(
        log.Lines(LogLevel::Info),
        (std::vector<std::string>{"[ads] the fallback interstitial is not loaded; not shown"}));
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(network->calls(), (std::vector<std::string>{"CreateInterstitial Interstitial",
                                                          "Load interstitial Interstitial"}));
}

// With no AdSystem added to the engine, the step must neither crash nor report ready, and it logs
// exactly one warning.
TEST(FallbackAdWithoutSystem, WarnsAndStaysUnready) {
    Engine engine;
    auto& init = CreateObject("Ads").AddComponent<FallbackAdInitializer>();
    LogCapture log;
    engine.Step(kFrame);
    EXPECT_FALSE(init.isReady());
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace furrow
