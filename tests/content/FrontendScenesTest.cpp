// The front end's own scenes, built as the game builds them: notices reach the splash and
// the menu, the menu's privacy text scrolls in its panel by wheel, finger and keys, the
// level list's arrows and its rewarded-video button, the pages the game opens, the menu's
// sound, the purchase that asks first, and panels that take the keys at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/FakeAdService.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/LinkText.h"
#include "engine/ui/NoticeBanner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiTree.h"
#include "game/ads/AdManager.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a full engine with in-memory prefs, two fake ad services and a recording audio
// device. Several things the scenes use are static, such as the notices, the focus, the time scale
// and the URL opener, so they are reset around each test and one test cannot colour the next.
class FrontendScenes : public ::testing::Test {
protected:
    FrontendScenes() {
        // Notices outlive any one engine, so those left by earlier code are dropped before this
        // one starts.
        PlayerNotices::Clear();
        // The fixture shares ownership of both fakes with the system, so a test can answer a load
        // or read the calls while the engine runs.
        engine.AddSystem(std::make_unique<AdSystem>(ads, fallbackAds));
        InstallEngineServices(engine);
        // Named clips, so what plays can be told apart.
        content::FarmSounds sounds;
        sounds.button = AudioClip::Tone("Button", 880, 0.06f, 0.4f);
        sounds.music = AudioClip::Tone("Music", 220, 4, 0.5f);
        content::RegisterScenes(engine.scenes(), sounds,
                                fs::path(FURROW_SOURCE_DIR) / "content/levels");
        AdSettings settings;
        settings.interstitialId = "unit/interstitial";
        settings.rewardedId = "unit/rewarded";
        settings.fallbackGameId = "game/fallback";
        settings.testMode = false;
        // The manager lives in the persistent scene, so it and its loaded ads survive the scene
        // changes that the tests make.
        AdManager::Create(engine.scenes().persistent(), settings);
        // Pages are noted in `opened` instead of being shown, and the true tells the caller that
        // opening worked.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~FrontendScenes() override {
        // The scenes go first, while the engine and its systems still exist for their objects to
        // use on the way out.
        engine.scenes().UnloadAll();
        // The opener captured `this`, so it has to be removed before the fixture is gone.
        Application::SetUrlOpener(nullptr);
        Application::ResetQuit();
        Selectable::SetFocused(nullptr);
        PlayerNotices::Clear();
        Time::timeScale = 1;
    }

    void Open(const std::string& scene) {
        // A failed ASSERT leaves this helper only; the calling test goes on, and its own checks
        // then fail.
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene));
        engine.Step(kFrame);
    }
    // Whether a graphic of `obj` is in what is drawn this frame.
    static bool Drawn(const SceneObject& obj) {
        const std::vector<UiDrawItem> items = UiTree::CollectDrawItems();
        // An object can be active and still yield no draw item, for example when it is scrolled
        // out of its view. That is the difference between Drawn and Shown.
        return std::any_of(items.begin(), items.end(),
                           [&](const UiDrawItem& i) { return &i.graphic->object() == &obj; });
    }
    // The banner of the loaded scene, with the notice it shows drawn on screen.
    std::string NoticeOnScreen() {
        NoticeBanner* banner = FindObjectOfType<NoticeBanner>();
        // The empty answer covers three cases: no banner in the scene, no label on it, or a label
        // that is not drawn. A notice that is set but cannot be seen therefore does not count.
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

    bool Shown(const std::string& path) {
        SceneObject* o = FindObject(path);
        return o && o->activeInHierarchy();
    }
    // A finger on the middle of the element, as a player would tap it.
    void Tap(const std::string& path) {
        SceneObject* o = FindObject(path);
        // On a hidden or absent element the helper returns before any tap, so a wrong path cannot
        // press whatever lies at that place.
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
        const Rect r = o->GetComponent<RectTransform>()->screenRect();
        // The tap goes through the event system at a screen position and does not call the button,
        // so layout and hit testing take part in the test.
        engine.GetSystem<UiEventSystem>()->Tap(r.center());
        engine.Step(kFrame);
    }
    // The menu past its privacy panel, as after the splash's consent question.
    void OpenMenu() {
        // The answer is stored before the scene loads; with it in place the menu opens without the
        // privacy panel, as the check below confirms.
        Prefs::SetInt("TermsShown", 1);
        Open("MainMenu 1");
        ASSERT_FALSE(Shown("MenuCanvas/PrivacyPanel"));
    }
    UiNavigator& Nav() {
        auto* nav = FindObjectOfType<UiNavigator>();
        EXPECT_NE(nav, nullptr);
        return *nav;
    }
    std::string FocusedName() {
        Selectable* f = Selectable::focused();
        // The empty name stands for no focus, which lets tests compare names without a null check.
        return f ? f->object().name() : "";
    }
    // The named clip's voices started so far, and whether one of them can be heard now.
    static RecordingAudioDevice& Recorder() {
        return dynamic_cast<RecordingAudioDevice&>(AudioSystem::Find()->device());
    }
    // Finished voices are counted too, so a short click still shows after it has ended. Tests
    // compare the count before and after an action.
    static size_t Voices(const std::string& clip) { return Recorder().VoicesOf(clip).size(); }
    static bool Audible(const std::string& clip) {
        for (const VoiceRecord* v : Recorder().VoicesOf(clip)) {
            if (v->audible()) {
                return true;
            }
        }
        return false;
    }
    int Calls(const FakeAdService& service, std::string_view prefix) {
        int n = 0;
        for (const std::string& c : service.calls()) {
            // rfind with position 0 can match at the start alone, so this is a prefix test: "Show
            // rewarded" matches a call whatever follows it.
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the engine goes before the ad services and the
    // in-memory prefs, which its objects may still use while closing down.
    ScopedMemoryPrefs prefs;
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    std::shared_ptr<FakeAdService> fallbackAds = std::make_shared<FakeAdService>();
    Engine engine;
    std::vector<std::string> opened;
};

TEST_F(FrontendScenes, ANoticeRaisedBeforeTheMenuLoadsIsOnScreenInTheMenu) {
    // No scene is loaded yet, so the notice has to wait in PlayerNotices until a banner exists to
    // show it.
    PlayerNotices::Post("Your saved game could not be read; it was kept aside.");
    Open("MainMenu 1");
    EXPECT_EQ(NoticeOnScreen(), "Your saved game could not be read; it was kept aside.");
}

TEST_F(FrontendScenes, TheSplashShowsNoticesAndHandsTheRestToTheMenu) {
    PlayerNotices::Post("First notice");
    PlayerNotices::Post("Second notice");
    Open("Splash");
    EXPECT_EQ(NoticeOnScreen(), "First notice");
    // Up for a moment only (an answer loaded the menu at once): the menu shows it again.
    Open("MainMenu 1");
    EXPECT_EQ(NoticeOnScreen(), "First notice") << "what the splash showed too briefly to read";
    // Read on the splash, then handed on: the menu goes on with what the splash did not show.
    Open("Splash");
    // Runs until the first notice leaves the screen, for 180 frames at most, so a notice that
    // never goes ends in a failed check and not in an endless loop. Stopping at that very moment
    // leaves the second notice no time to be read on the splash, so the menu must still show it.
    for (int frame = 0; frame < 180 && NoticeOnScreen() == "First notice"; ++frame) {
        engine.Step(kFrame);
    }
    Open("MainMenu 1");
    EXPECT_EQ(NoticeOnScreen(), "Second notice") << "what the splash did not show yet";
}

TEST_F(FrontendScenes, ThePrivacyTextScrollsInItsPanelAndOnlyItsVisiblePartIsDrawn) {
    Open("MainMenu 1");
    ScrollRect& view = PolicyView();
    // The view needs room to scroll, because the checks below tell one notch of the wheel from the
    // end of the text.
    ASSERT_GT(view.maxScrollOffset(), 100) << "the text is longer than its view";
    const Rect shown = view.GetComponent<RectTransform>()->screenRect();

    // Drawn text stays inside the view, and no glyphs beyond it are handed over at all.
    auto textItems = [&] {
        std::vector<UiDrawItem> out;
        for (const UiDrawItem& i : UiTree::CollectDrawItems()) {
            // Only what lies under the scrolled content is collected, so the panel's frame and its
            // other buttons are not held to the clip rule.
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
    feed().SetPointer(shown.center());
    // A negative wheel step moves towards the end of the text and so raises the offset.
    feed().AddScroll(-1);
    engine.Step(kFrame);
    EXPECT_GT(view.scrollOffset(), 0);
    EXPECT_LT(view.scrollOffset(), view.maxScrollOffset()) << "one notch is part of the way";

    // A finger dragged up the text scrolls it to the end.
    UiEventSystem& ui = *engine.GetSystem<UiEventSystem>();
    ui.PointerDown(shown.center(), 1);
    // The drag is far longer than the text, so the offset must stop at its maximum. The three
    // events share pointer id 1, which makes them one gesture.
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
    // With nothing focused yet, the first arrow key picks the starting control instead of moving
    // past it.
    nav->Move({0, -1});
    EXPECT_EQ(Selectable::focused(), &view) << "the panel's first stop is its text";

    auto* full = FindObject(
                     "MenuCanvas/PrivacyPanel/PrivacyCard/PolicyView/PolicyViewContent/"
                     "FullPolicy")
                     ->GetComponent<Button>();
    int presses = 0;
    // While there is text left, a press scrolls the view and the focus stays on it; at the end the
    // next press moves on to the button. The limit of 100 stops the loop if the focus never
    // leaves.
    while (Selectable::focused() == &view && presses < 100) {
        nav->Move({0, -1});
        engine.Step(kFrame);
        ++presses;
    }
    EXPECT_GT(presses, 2) << "the text took several presses to scroll through";
    EXPECT_EQ(Selectable::focused(), full);
    // One more frame lets the view settle around the newly focused button before its position is
    // measured.
    engine.Step(kFrame);
    const Rect viewRect = view.GetComponent<RectTransform>()->screenRect();
    const Rect buttonRect = full->GetComponent<RectTransform>()->screenRect();
    EXPECT_GE(buttonRect.yMin(), viewRect.yMin());
    EXPECT_LE(buttonRect.yMax(), viewRect.yMax());
    // The address is set after the menu was built, so this also shows that the button reads it
    // when pressed and keeps no earlier copy.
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
    // The handler is invoked directly instead of tapped, so no pointer event comes in before the
    // keys are used.
    accept->GetComponent<Button>()->onClick.Invoke();
    engine.Step(kFrame);

    nav->Cancel();  // Escape on the home screen asks whether to quit
    engine.Step(kFrame);
    // The keys are in use: the dialog shows with STAY picked out, and one Enter presses it.
    EXPECT_EQ(FocusedName(), "No") << "the dialog starts on STAY";
    EXPECT_TRUE(Shown("MenuCanvas/ExitDialog"));
    nav->Submit();
    engine.Step(kFrame);
    EXPECT_FALSE(Shown("MenuCanvas/ExitDialog"));
    EXPECT_FALSE(Application::QuitRequested());
    // The focus may be empty once the dialog has closed, hence the check for null before its name
    // is read.
    EXPECT_NE(Selectable::focused() ? Selectable::focused()->object().name() : "", "No")
        << "the dialog has closed";
}

TEST_F(FrontendScenes, TheLevelListsArrowsGoThroughAllTenFieldsAndWrapAtTheEnds) {
    OpenMenu();
    Tap("MenuCanvas/Home/HomeCard/Play");
    struct Case {
        int field;  // the tile tapped first, counted from 0
        const char* arrow;
        int expected;
    };
    // The cases cover steps in the middle and both ends: from index 9 the next is 0, and from
    // index 0 the previous is 9.
    for (const Case& c : {Case{5, "NextLevel", 6}, Case{4, "NextLevel", 5}, Case{9, "NextLevel", 0},
                          Case{0, "PrevLevel", 9}, Case{6, "PrevLevel", 5}}) {
        SCOPED_TRACE(testing::Message() << "field " << c.field + 1 << " " << c.arrow);
        // The tap sets the starting point, so each case stands on its own and does not depend on
        // where the last one ended.
        Tap("MenuCanvas/LevelSelection/LevelCard/Level" + std::to_string(c.field));
        Tap(std::string("MenuCanvas/LevelSelection/LevelCard/") + c.arrow);
        EXPECT_EQ(Level_Manager::levels, c.expected);
        // All previews are looked at, not just the expected one, so a preview left showing from
        // the earlier field is noticed.
        for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
            EXPECT_EQ(Shown("MenuCanvas/LevelSelection/LevelCard/Preview" + std::to_string(i)),
                      i == c.expected)
                << i;
        }
    }
}

TEST_F(FrontendScenes, TheRewardedButtonSitsOnTheFirstLockedFieldAndAVideoOpensIt) {
    OpenMenu();
    Tap("MenuCanvas/Home/HomeCard/Play");
    auto button = [](int i) {
        return "MenuCanvas/LevelSelection/LevelCard/Level" + std::to_string(i) + "/Rewarded";
    };
    auto shownSlots = [&] {
        std::vector<int> out;
        for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
            if (Shown(button(i))) {
                out.push_back(i);
            }
        }
        return out;
    };
    // Comparing the whole list proves that the button shows on one tile and on no other.
    EXPECT_EQ(shownSlots(), std::vector<int>{1}) << "on field 2, the first locked one";
    Button* video = FindObject(button(1))->GetComponent<Button>();
    EXPECT_FALSE(video->IsInteractable()) << "no video loaded yet";

    AdManager* manager = AdManager::instance.Get();
    ASSERT_TRUE(manager && manager->rewardedAd);
    // The test keeps its own pointer so that the reward and the closing go to the ad that was
    // shown, whatever the manager holds by then.
    std::shared_ptr<RewardedAd> loaded = manager->rewardedAd;
    ads->CompleteLoad(*loaded);
    engine.Step(kFrame);
    EXPECT_TRUE(video->IsInteractable());
    // The balance is read just before the tap, so the check below measures the reward alone.
    const int coins = Prefs::GetInt("money", 0);
    Tap(button(1));
    EXPECT_EQ(Calls(*ads, "Show rewarded"), 1);
    // The service reports 10 coins, but the balance is checked against the game's own
    // kRewardCoins.
    ads->EarnReward(*loaded, {"coins", 10});
    ads->Close(*loaded);
    engine.Step(kFrame);
    engine.Step(kFrame);
    // The value counts opened fields: 2 means that indexes 0 and 1 are open, so the first locked
    // one is index 2, where the button must now be.
    EXPECT_EQ(Prefs::GetInt("unlockedlevel", 0), 2);
    EXPECT_EQ(Prefs::GetInt("money", 0), coins + AdManager::kRewardCoins);
    EXPECT_FALSE(Shown("MenuCanvas/LevelSelection/LevelCard/Level1/Lock"));
    EXPECT_EQ(shownSlots(), std::vector<int>{2}) << "the offer moves to the next locked field";

    // With ten fields open no index is left to offer, and the button must be gone after one frame.
    Prefs::SetInt("unlockedlevel", 10);
    engine.Step(kFrame);
    EXPECT_EQ(shownSlots(), std::vector<int>{}) << "nothing left to open";
}

TEST_F(FrontendScenes, ThePrivacyPolicyOpensThePageShippedWithTheGameAndUnsetPagesHaveNoButton) {
    const std::string page = Application::FileURL(
        fs::weakly_canonical(fs::path(FURROW_SOURCE_DIR) / "content/pages/privacy-policy.html")
            .string());
    // Registering the scenes in the fixture was enough to set this address; the test itself has
    // not touched it.
    ASSERT_EQ(UI_Handler::privacyPolicyURL, page);
    EXPECT_EQ(Application::WhyRefused(page), "") << "the opener accepts the local page";

    // The consent question's link, by finger and by keys.
    Open("Splash");
    Tap("SplashCanvas/TermsPanel/TermsCard/TermsText");
    auto* text = FindObject("SplashCanvas/TermsPanel/TermsCard/TermsText");
    ASSERT_NE(text, nullptr);
    LinkText* link = text->GetComponent<LinkText>();
    LogCapture log;
    // The handler is called with the link's id, so this step does not depend on where the link's
    // words fall in the text.
    link->onLinkClick.Invoke("policy");
    EXPECT_EQ(opened, std::vector<std::string>{page});
    // The click is logged at debug level and nothing at info level, so it stays out of the
    // ordinary log.
    EXPECT_EQ(log.Lines(LogLevel::Debug), std::vector<std::string>{"Click on the policy"});
    EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{});
    opened.clear();
    UiNavigator& nav = Nav();
    std::vector<std::string> reached;
    // Moves upwards until the text has the focus, six times at most. The names passed on the way
    // are kept so that a failure shows the path taken.
    for (int i = 0; i < 6 && FocusedName() != "TermsText"; ++i) {
        nav.Move({0, 1});
        engine.Step(kFrame);
        reached.push_back(FocusedName());
    }
    ASSERT_EQ(FocusedName(), "TermsText") << testing::PrintToString(reached);
    nav.Submit();
    EXPECT_EQ(opened, std::vector<std::string>{page});
    opened.clear();

    // The menu's buttons for it; the store pages this build has no address for are absent.
    OpenMenu();
    EXPECT_EQ(FindObject("MenuCanvas/Home/HomeCard/MoreGames"), nullptr);
    EXPECT_EQ(FindObject("MenuCanvas/Home/HomeCard/RateUs"), nullptr);
    Tap("MenuCanvas/Home/HomeCard/Settings");
    Tap("SettingsCanvas/SettingsPanel/PrivacyPolicy");
    EXPECT_EQ(opened, std::vector<std::string>{page});
}

TEST_F(FrontendScenes, WithoutAPolicyPageNothingOffersOne) {
    // Cleared before either scene is opened, because the builders decide from it whether to add
    // the link and the buttons.
    UI_Handler::privacyPolicyURL.clear();  // a build that ships none and names none
    Open("Splash");
    const std::string terms =
        FindObject("SplashCanvas/TermsPanel/TermsCard/TermsText")->GetComponent<LinkText>()->text;
    EXPECT_EQ(terms.find("<link"), std::string::npos) << "no link that opens nothing";
    // The words stay in the sentence; just the link around them is gone.
    EXPECT_NE(terms.find("privacy policy"), std::string::npos);
    Open("MainMenu 1");
    EXPECT_EQ(FindObject("SettingsCanvas/SettingsPanel/PrivacyPolicy"), nullptr);
    EXPECT_EQ(FindObject("MenuCanvas/PrivacyPanel/PrivacyCard/PolicyView/PolicyViewContent/"
                         "FullPolicy"),
              nullptr);
    EXPECT_TRUE(Shown("MenuCanvas/PrivacyPanel/PrivacyCard/Accept")) << "the panel still answers";
}

TEST_F(FrontendScenes, TheMenuPlaysMusicAndClicksItsButtonsUnderTheGamesSoundSetting) {
    struct Case {
        int soundStatus;
        bool heard;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(testing::Message() << "soundStatus " << c.soundStatus);
        // The value 1 means that sound is off. It is stored before the menu is opened again for
        // this round.
        Prefs::SetInt("soundStatus", c.soundStatus);
        OpenMenu();
        engine.Step(kFrame);
        // The music voice starts in both cases, and the setting decides whether it can be heard.
        // Voices from the first round stay recorded, so the second round counts those as well.
        EXPECT_GE(Voices("Music"), 1u);
        EXPECT_EQ(Audible("Music"), c.heard);
        const size_t clicks = Voices("Button");
        Tap("MenuCanvas/Home/HomeCard/Settings");
        Tap("SettingsCanvas/SettingsPanel/Back");
        // Two taps make two clicks. With sound off no click voice is started at all, unlike the
        // music, which runs on unheard.
        EXPECT_EQ(Voices("Button"), clicks + (c.heard ? 2 : 0));
        EXPECT_TRUE(Shown("MenuCanvas/Home"));
    }
}

TEST_F(FrontendScenes, AVehicleIsBoughtOnlyOnceThePlayerSaysYesAndTheDialogStartsOnNotNow) {
    // The harvester costs 300, so 450 is enough for one purchase and leaves 150. A charge made
    // twice would not go unnoticed.
    Prefs::SetInt("money", 450);
    OpenMenu();
    Tap("MenuCanvas/Home/HomeCard/Vehicles");
    Tap("MenuCanvas/VehicleSelection/VehicleCard/NextVehicle");
    ASSERT_TRUE(Shown("MenuCanvas/VehicleSelection/VehicleCard/Buy"));
    UiNavigator& nav = Nav();
    nav.Submit();  // the first key only picks out where the focus starts, after the mouse
    EXPECT_EQ(FocusedName(), "Buy");

    nav.Submit();
    engine.Step(kFrame);
    ASSERT_TRUE(Shown("MenuCanvas/BuyConfirm"));
    EXPECT_EQ(FindObject("MenuCanvas/BuyConfirm/BuyConfirmCard/BuyConfirmText")
                  ->GetComponent<Text>()
                  ->text,
              "Buy the WHEAT HARVESTER for 300 coins?");
    // The focus is checked before Enter is pressed again, as a second quick Enter must land on the
    // refusal and not on the purchase.
    EXPECT_EQ(FocusedName(), "No") << "the safe answer is picked out";
    EXPECT_EQ(Prefs::GetInt("money", 0), 450);
    nav.Submit();
    engine.Step(kFrame);
    EXPECT_FALSE(Shown("MenuCanvas/BuyConfirm"));
    EXPECT_EQ(Prefs::GetInt("money", 0), 450) << "NOT NOW keeps the coins";
    // The key c2 goes from 0 to 1 with the purchase, so a 0 here means that nothing was bought.
    EXPECT_EQ(Prefs::GetInt("c2", 0), 0);

    EXPECT_EQ(FocusedName(), "Buy") << "back on the panel's own control";
    nav.Submit();
    engine.Step(kFrame);
    // The focus starts on "No" again when the dialog is opened a second time, and one step to the
    // right reaches "Yes".
    nav.Move({1, 0});
    EXPECT_EQ(FocusedName(), "Yes");
    nav.Submit();
    engine.Step(kFrame);
    EXPECT_EQ(Prefs::GetInt("money", 0), 150);
    EXPECT_EQ(Prefs::GetInt("c2", 0), 1);
    EXPECT_FALSE(Shown("MenuCanvas/BuyConfirm"));
}

// Each panel or dialog a key opens starts on its own control at once: one Enter answers it.
TEST_F(FrontendScenes, WithTheKeysEveryNewPanelTakesOneEnter) {
    // With no coins the Buy step below leads to the dialog about missing money and not to the
    // confirmation.
    Prefs::SetInt("money", 0);
    OpenMenu();
    UiNavigator& nav = Nav();
    nav.Move({0, -1});
    ASSERT_EQ(FocusedName(), "Play");
    struct Step {
        const char* pressed;  // what Enter presses, under MenuCanvas/
        const char* opens;    // the panel or dialog that shows after it
        const char* focused;  // its control picked out in the same frame
    };
    // The rows form one walk and must keep their order, since each starts on the panel that the
    // row before it left open. Level1 is picked before StartLevel so that a locked field brings up
    // the lock panel, and NextVehicle comes before Buy to reach a vehicle not yet owned. Closing a
    // dialog brings the focus back to the button that opened it.
    const Step steps[] = {
        {"Home/HomeCard/Play", "MenuCanvas/LevelSelection", "StartLevel"},
        {"LevelSelection/LevelCard/Level1", "MenuCanvas/LevelSelection", "Level1"},
        {"LevelSelection/LevelCard/StartLevel", "MenuCanvas/LockPanel", "Ok"},
        {"LockPanel/LockPanelCard/Ok", "MenuCanvas/LevelSelection", "StartLevel"},
        {"LevelSelection/LevelCard/Back", "MenuCanvas/Home", "Play"},
        {"Home/HomeCard/Vehicles", "MenuCanvas/VehicleSelection", "Select"},
        {"VehicleSelection/VehicleCard/NextVehicle", "MenuCanvas/VehicleSelection", "NextVehicle"},
        {"VehicleSelection/VehicleCard/Buy", "MenuCanvas/NotEnoughMoney", "Ok"},
        {"NotEnoughMoney/NotEnoughMoneyCard/Ok", "MenuCanvas/VehicleSelection", "Buy"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.pressed);
        // The arrows would reach it; the test puts the focus there directly.
        SceneObject* target = FindObject(std::string("MenuCanvas/") + st.pressed);
        ASSERT_NE(target, nullptr);
        Selectable::SetFocused(target->GetComponent<Selectable>());
        nav.Submit();
        // One frame is all that is allowed between the key and the new focus.
        engine.Step(kFrame);
        EXPECT_TRUE(Shown(st.opens));
        EXPECT_EQ(FocusedName(), st.focused);
    }
    EXPECT_FALSE(Shown("MenuCanvas/NotEnoughMoney")) << "one Enter closed it";
}

TEST_F(FrontendScenes, AnswerTheSplashWithTheKeysAndTheMenuOpensOnPlayPickedOut) {
    Open("Splash");
    // The first Enter only picks out the starting control, and the second one presses it.
    Nav().Submit();
    ASSERT_EQ(FocusedName(), "Yes");
    Nav().Submit();
    // The answer may take some frames to bring in the menu, so the loop waits for the scene's
    // name, for 60 frames at most.
    for (int frame = 0; frame < 60 && engine.scenes().active().name() != "MainMenu 1"; ++frame) {
        engine.Step(kFrame);
    }
    ASSERT_EQ(engine.scenes().active().name(), "MainMenu 1");
    engine.Step(kFrame);
    EXPECT_FALSE(Shown("MenuCanvas/PrivacyPanel")) << "the question just answered was enough";
    EXPECT_EQ(FocusedName(), "Play") << "the keys are still in use in the next scene";
    Nav().Submit();
    engine.Step(kFrame);
    EXPECT_TRUE(Shown("MenuCanvas/LevelSelection"));
}

// The level's panels follow the keys as the menu's do, and only while one is up: the same
// keys drive the rest of the time.
TEST_F(FrontendScenes, TheLevelsObjectivePanelTakesOneEnterAndTheKeysThenDriveAgain) {
    InputSystem::Current()->keysInUse = true;  // as after a level started from the keys
    Open("Gameplay");
    engine.Step(kFrame);
    // The level is stopped at this point, yet the key below must still be handled, so input cannot
    // depend on game time.
    ASSERT_EQ(Time::timeScale, 0.0f) << "held behind the objective panel";
    EXPECT_EQ(FocusedName(), "Ok") << "its START is picked out at once";
    // The key goes in through the input feed and not through the navigator, so the way from the
    // keyboard to the panel is covered too.
    feed().PressKey(Key::Return);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(Time::timeScale, 1.0f) << "one Enter started the level";
    EXPECT_EQ(FocusedName(), "") << "nothing holds the focus while the level runs";
    // Enter is pressed three more times while the level runs. Each press must leave the focus
    // empty, since a focused HUD button would be pressed by the next one.
    for (int i = 0; i < 3; ++i) {
        feed().PressKey(Key::Return);
        engine.Step(kFrame);
        engine.Step(kFrame);
        EXPECT_EQ(FocusedName(), "");
    }
    EXPECT_EQ(Time::timeScale, 1.0f) << "Enter while driving pressed no button of the HUD";
}

TEST_F(FrontendScenes, TheExitDialogOpensWithAnInterstitialFromWhicheverNetworkHasOne) {
    struct Case {
        const char* name;
        bool primaryLoaded;
        int primaryShows, fallbackShows;
    };
    // The fallback answers its loads with success by itself, while the primary's ads stay unloaded
    // until a test calls CompleteLoad. That difference decides which network has something to
    // show.
    fallbackAds->loads = FakeAdService::Answer::Succeed;
    OpenMenu();
    engine.Step(kFrame);
    // The order matters: the first case uses up the primary's loaded ad, and the second relies on
    // the next one not having loaded.
    for (const Case& c :
         {Case{"the service's own", true, 1, 0}, Case{"the fallback", false, 0, 1}}) {
        SCOPED_TRACE(c.name);
        AdManager* manager = AdManager::instance.Get();
        ASSERT_TRUE(manager && manager->interstitial);
        if (c.primaryLoaded) {
            ads->CompleteLoad(*manager->interstitial);
            engine.Step(kFrame);
        }
        // Calls made while loading are dropped, so the counts below come from the tap on Quit
        // alone.
        ads->ClearCalls();
        fallbackAds->ClearCalls();
        Tap("MenuCanvas/Home/HomeCard/Quit");
        EXPECT_TRUE(Shown("MenuCanvas/ExitDialog"));
        // Both counts are checked in both cases, so showing an ad from each network at once would
        // fail.
        EXPECT_EQ(Calls(*ads, "Show interstitial"), c.primaryShows);
        EXPECT_EQ(Calls(*fallbackAds, "Show interstitial"), c.fallbackShows);
        // Closing the dialog brings back the home screen, where the next case taps Quit again.
        Tap("MenuCanvas/ExitDialog/ExitDialogCard/No");
        EXPECT_FALSE(Shown("MenuCanvas/ExitDialog"));
        EXPECT_FALSE(Application::QuitRequested());
    }
}

TEST_F(FrontendScenes, TheMenuRunsAtFullSpeedHoweverTheLevelLeftTheClock) {
    // The three values stand for a level left paused, slowed down and at normal speed.
    for (const float left : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(left);
        // Set before the menu loads, because it is the loading of the menu that must put the clock
        // right.
        Time::timeScale = left;
        OpenMenu();
        EXPECT_EQ(Time::timeScale, 1.0f);
        // Checking that the time moves shows that the clock really runs, beyond the scale having
        // the right value.
        const float before = Time::time;
        engine.Step(kFrame);
        EXPECT_GT(Time::time, before) << "game time runs in the menu";
    }
}

}  // namespace
}  // namespace furrow::test
