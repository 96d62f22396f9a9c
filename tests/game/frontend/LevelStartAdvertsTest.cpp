// The adverts at a level's start from the menu: the 300 x 250 slot at the bottom left while
// the loading bar runs, and only then an interstitial, whichever button started the level;
// with no interstitial ready the slot still shows and nothing waits for one.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/ads/FakeAdService.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/UI_Handler.h"
#include "tests/game/frontend/MenuScene.h"

namespace furrow::test {
namespace {

using LevelStartAdverts = MenuScene;

TEST_F(LevelStartAdverts, TheSlotComesBeforeTheInterstitial) {
    auto fromTheList = [](UI_Handler& m) {
        m.OnPlayClicked(false);
        m.Onlevel_select();
    };
    auto fromItsButton = [](UI_Handler& m) { m.Level(0); };
    struct Case {
        const char* name;
        std::function<void(UI_Handler&)> start;
        bool interstitialReady;
    };
    const Case cases[] = {
        {"the field list's PLAY", fromTheList, true},
        {"a level's own button", fromItsButton, true},
        {"no interstitial ready", fromTheList, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt("unlockedlevel", 1);
        UI_Handler& menu = Open();
        if (c.interstitialReady) {
            ads->CompleteLoad(*ads->Last(AdFormat::Interstitial));
        }
        Run(0.2f);
        ads->ClearCalls();
        Press([&] { c.start(menu); });

        const std::vector<std::string>& calls = ads->calls();
        const auto slot =
            std::find(calls.begin(), calls.end(), "CreateBanner unit/native 300x250 bottom-left");
        const auto shown =
            std::find(calls.begin(), calls.end(), "Show interstitial unit/interstitial");
        ASSERT_NE(slot, calls.end()) << "no 300 x 250 slot at the level's start";
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Show interstitial unit/interstitial"),
                  c.interstitialReady ? 1 : 0);
        if (c.interstitialReady) {
            EXPECT_LT(slot, shown) << "the interstitial came before the slot";
        }
        EXPECT_EQ(ActiveScene(), "MainMenu 1") << "the loading bar runs first";
        Run(11);
        EXPECT_EQ(ActiveScene(), "Gameplay") << "the level started behind the adverts";
    }
}

}  // namespace
}  // namespace furrow::test
