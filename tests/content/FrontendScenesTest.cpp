// The front end's own scenes, built as the game builds them: notices reach the splash and
// the menu, and the menu's privacy text scrolls in its panel by wheel, finger and keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/NoticeBanner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiTree.h"
#include "game/frontend/UI_Handler.h"
#include "tests/TestSupport.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own engine with the game's scenes registered on it. Notices, the focused
// control and the URL opener are static and outlive that engine, so the fixture resets them itself
// or one test would leak into the next.
class FrontendScenes : public ::testing::Test {
protected:
    FrontendScenes() {
        PlayerNotices::Clear();
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes(), {},
                                fs::path(FURROW_SOURCE_DIR) / "content/levels");
        // Links the scenes open land in `opened` instead of reaching a browser, and returning true
        // reports success to the caller. The lambda holds `this`, so the destructor has to unhook
        // it before the fixture is gone.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~FrontendScenes() override {
        // This body runs before the members are destroyed, so the scenes are torn down while the
        // engine and the prefs still exist.
        engine.scenes().UnloadAll();
        Application::SetUrlOpener(nullptr);
        Selectable::SetFocused(nullptr);
        PlayerNotices::Clear();
    }

    // The extra frame lets the new scene update once before a test looks at it. A failed ASSERT
    // here returns from Open alone; the calling test carries on.
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene));
        engine.Step(kFrame);
    }
    // Whether a graphic of `obj` is in what is drawn this frame.
    static bool Drawn(const SceneObject& obj) {
        // Matches by the address of the object itself, so a graphic on a child does not count as
        // drawing its parent.
        const std::vector<UiDrawItem> items = UiTree::CollectDrawItems();
        return std::any_of(items.begin(), items.end(),
                           [&](const UiDrawItem& i) { return &i.graphic->object() == &obj; });
    }
    // The banner of the loaded scene, with the notice it shows drawn on screen.
    std::string NoticeOnScreen() {
        NoticeBanner* banner = FindObjectOfType<NoticeBanner>();
        // A missing banner, a missing label and a label that is not drawn all give an empty
        // string, so a comparison with the expected text fails in each case.
        if (!banner || !banner->_label || !Drawn(banner->_label->object())) {
            return {};
        }
        return banner->current();
    }
    ScrollRect& PolicyView() {
        SceneObject* o = FindObject("MenuCanvas/PrivacyPanel/PrivacyCard/PolicyView");
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<ScrollRect>();
    }
    InputFeed& feed() { return InputSystem::Current()->feed(); }

    // Declared before the engine, so it is constructed first and destroyed after it; the engine's
    // whole life falls within its scope.
    ScopedMemoryPrefs prefs;
    Engine engine;
    std::vector<std::string> opened;
};

TEST_F(FrontendScenes, ANoticeRaisedBeforeTheMenuLoadsIsOnScreenInTheMenu) {
    PlayerNotices::Post("Your saved game could not be read; it was kept aside.");
    Open("MainMenu 1");
    EXPECT_EQ(NoticeOnScreen(), "Your saved game could not be read; it was kept aside.");
}

TEST_F(FrontendScenes, TheSplashShowsNoticesAndHandsTheRestToTheMenu) {
    PlayerNotices::Post("First notice");
    PlayerNotices::Post("Second notice");
    Open("Splash");
    EXPECT_EQ(NoticeOnScreen(), "First notice");
    // The splash has had one frame and is still on its first notice, so the second has to be
    // waiting in the static queue when the menu's banner asks for it.
    Open("MainMenu 1");
    EXPECT_EQ(NoticeOnScreen(), "Second notice") << "what the splash did not show yet";
}

TEST_F(FrontendScenes, ThePrivacyTextScrollsInItsPanelAndOnlyItsVisiblePartIsDrawn) {
    Open("MainMenu 1");
    ScrollRect& view = PolicyView();
    // The later steps need this room: with little to scroll, one wheel notch could already reach
    // the end and the button could start in view.
    ASSERT_GT(view.maxScrollOffset(), 100) << "the text is longer than its view";
    const Rect shown = view.GetComponent<RectTransform>()->screenRect();

    // Drawn text stays inside the view, and no glyphs beyond it are handed over at all.
    auto textItems = [&] {
        std::vector<UiDrawItem> out;
        for (const UiDrawItem& i : UiTree::CollectDrawItems()) {
            if (i.graphic->transform().IsChildOf(view.content->transform())) {
                out.push_back(i);
            }
        }
        return out;
    };
    for (const UiDrawItem& i : textItems()) {
        EXPECT_TRUE(i.clipped) << i.graphic->name();
        EXPECT_EQ(i.clipRect, shown) << i.graphic->name();
    }

    // The wheel over the text moves it; the button under the text comes into the draw list
    // once scrolled to.
    SceneObject* button =
        FindObject("MenuCanvas/PrivacyPanel/PrivacyCard/PolicyView/PolicyViewContent/FullPolicy");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(Drawn(*button));
    // The wheel acts on what lies under the pointer, so the pointer is placed over the text first.
    // A negative notch scrolls down, which raises the offset.
    feed().SetPointer(shown.center());
    feed().AddScroll(-1);
    engine.Step(kFrame);
    EXPECT_GT(view.scrollOffset(), 0);
    EXPECT_LT(view.scrollOffset(), view.maxScrollOffset()) << "one notch is part of the way";

    // A finger dragged up the text scrolls it to the end.
    UiEventSystem& ui = *engine.GetSystem<UiEventSystem>();
    ui.PointerDown(shown.center(), 1);
    // The drag goes straight to the event system as pointer 1. If 4000 units is further than the
    // text can travel, the offset must stop at its maximum rather than run past it.
    ui.PointerMove(shown.center() + Vec2{0, 4000}, 1);
    ui.PointerUp(shown.center() + Vec2{0, 4000}, 1);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(view.scrollOffset(), view.maxScrollOffset());
    EXPECT_TRUE(Drawn(*button));
}

TEST_F(FrontendScenes, KeysScrollThePolicyAndReachItsLinkButtonThenAccept) {
    Open("MainMenu 1");
    ScrollRect& view = PolicyView();
    auto* nav = FindObjectOfType<UiNavigator>();
    ASSERT_NE(nav, nullptr);
    nav->Move({0, -1});
    EXPECT_EQ(Selectable::focused(), &view) << "the panel's first stop is its text";

    auto* full = FindObject(
                     "MenuCanvas/PrivacyPanel/PrivacyCard/PolicyView/PolicyViewContent/"
                     "FullPolicy")
                     ->GetComponent<Button>();
    int presses = 0;
    // While the text has focus each press scrolls it, and at the end a press moves focus on, which
    // ends the loop. The cap of 100 turns a focus that never leaves into a failed check below
    // instead of a hang.
    while (Selectable::focused() == &view && presses < 100) {
        nav->Move({0, -1});
        engine.Step(kFrame);
        ++presses;
    }
    EXPECT_GT(presses, 2) << "the text took several presses to scroll through";
    EXPECT_EQ(Selectable::focused(), full);
    engine.Step(kFrame);
    const Rect viewRect = view.GetComponent<RectTransform>()->screenRect();
    const Rect buttonRect = full->GetComponent<RectTransform>()->screenRect();
    // Focus alone is not enough: the button's top and bottom must both lie within the view, or the
    // player would be on a control they can't fully see.
    EXPECT_GE(buttonRect.yMin(), viewRect.yMin());
    EXPECT_LE(buttonRect.yMax(), viewRect.yMax());
    // Set after the menu has loaded, so the press has to read the address at that moment. It is
    // static, hence the clear once the press is checked.
    UI_Handler::privacyPolicyURL = "https://example.org/furrow/privacy";
    nav->Submit();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/furrow/privacy"});
    UI_Handler::privacyPolicyURL.clear();

    nav->Move({0, -1});
    EXPECT_EQ(Selectable::focused()->object().name(), "Accept");
}

TEST_F(FrontendScenes, EnterOnTheExitDialogStaysInTheGame) {
    Open("MainMenu 1");
    auto* nav = FindObjectOfType<UiNavigator>();
    ASSERT_NE(nav, nullptr);
    auto* accept = FindObject("MenuCanvas/PrivacyPanel/PrivacyCard/Accept");
    ASSERT_NE(accept, nullptr);
    // Accepts the privacy panel by firing its button directly, since it covers the home screen
    // that Cancel has to act on.
    accept->GetComponent<Button>()->onClick.Invoke();
    engine.Step(kFrame);

    nav->Cancel();  // Escape on the home screen asks whether to quit
    engine.Step(kFrame);
    // With the dialog just opened, the first Submit puts focus on its starting button without
    // pressing it; the second one, below, does the pressing.
    nav->Submit();
    ASSERT_NE(Selectable::focused(), nullptr);
    EXPECT_EQ(Selectable::focused()->object().name(), "No") << "the dialog starts on STAY";
    nav->Submit();
    engine.Step(kFrame);
    EXPECT_FALSE(Application::QuitRequested());
    // Closing the dialog may leave nothing focused, so null is read as an empty name, which also
    // differs from "No".
    EXPECT_NE(Selectable::focused() ? Selectable::focused()->object().name() : "", "No")
        << "the dialog has closed";
}

}  // namespace
}  // namespace furrow::test
