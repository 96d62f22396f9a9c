// The splash and its consent question, the privacy screens and the link list.

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/LinkText.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/HrefManager.h"
#include "game/frontend/Privacy.h"
#include "game/frontend/SplashManage.h"
#include "game/frontend/privacypolicy.h"
#include "tests/TestSupport.h"

namespace furrow::test {
namespace {

// Runs the splash component in two scenes with the same contents: "Splash", registered first, and
// "Settings", registered last. What differs between the tests on them is therefore the scene and
// the stored answers, not the setup.
class SplashAtZero : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    SplashAtZero() {
        engine.scenes().Register("Splash", [this](Scene& s) { Build(s); });
        engine.scenes().Register("MainMenu 1", [](Scene& s) { s.CreateObject("Menu"); });
        engine.scenes().Register("Settings", [this](Scene& s) { Build(s); });
    }

    // Runs on each load and points splash at the newest component. The root stays inactive until
    // the references are assigned, and the terms panel and privacy button start hidden, so a test
    // that finds them visible knows the component showed them.
    void Build(Scene& s) {
        SceneObject& root = s.CreateObject("Splash");
        root.SetActive(false);
        splash = &root.AddComponent<SplashManage>();
        splash->MainMenuName = "MainMenu 1";
        SceneObject& terms = s.CreateObject("TermsPanel");
        terms.SetActive(false);
        splash->TermsPanel = &terms;
        SceneObject& privacy = s.CreateObject("PrivacyButton");
        privacy.SetActive(false);
        splash->PrivacyButton = &privacy;
        splash->Background = &s.CreateObject("Background");
        root.SetActive(true);
    }

    // The returned reference belongs to the scene just loaded, so it must not be used once another
    // scene has replaced it. The frame stepped here is not part of the time that SecondsUntilMenu
    // reports.
    SplashManage& Open(const char* scene = "Splash") {
        EXPECT_TRUE(engine.scenes().LoadSceneNow(scene));
        engine.Step(kFrame);
        return *splash;
    }
    // Seconds from now until the main menu is the active scene, or -1 within `limit`.
    float SecondsUntilMenu(float limit) {
        // Counts whole frames, so a menu that appears on the first step gives 1/64 second and a
        // limit of 5 allows 320 frames. The game is left at the frame where the menu appeared.
        for (int frame = 1; frame <= static_cast<int>(limit / kFrame); ++frame) {
            engine.Step(kFrame);
            if (engine.scenes().active().name() == "MainMenu 1") {
                return static_cast<float>(frame) * kFrame;
            }
        }
        return -1;
    }

    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    Ref<SplashManage> splash;
};

// Goes through both answers. The store outlives the scene, so each round deletes the two keys to
// look like a first launch again.
TEST_F(SplashAtZero, FirstLaunchHoldsTheTermsPanelUntilItIsAnswered) {
    for (bool agree : {true, false}) {
        SCOPED_TRACE(agree);
        store.DeleteKey("TermsShown");
        store.DeleteKey("userConsent");
        SplashManage& s = Open();
        EXPECT_TRUE(s.TermsPanel->activeSelf());
        // Five seconds is well past the two-second delay of later launches, so a timer that ran
        // behind the panel would show up here.
        EXPECT_EQ(SecondsUntilMenu(5), -1) << "no answer, no menu";
        EXPECT_TRUE(s.TermsPanel->activeSelf());

        agree ? s.OnClickYes() : s.OnClickNo();
        EXPECT_FALSE(s.TermsPanel->activeSelf());
        EXPECT_EQ(store.GetInt("TermsShown"), 1);
        // The default of -1 separates a stored refusal, 0, from an answer that was not stored at
        // all.
        EXPECT_EQ(store.GetInt("userConsent", -1), agree ? 1 : 0);
        EXPECT_EQ(s.consent(), agree);
        // The menu follows half a second after the answer; two frames, about 0.03 seconds, allow
        // for the steps on which timers begin and end. The component is gone after this load, so
        // it is checked beforehand.
        EXPECT_NEAR(SecondsUntilMenu(3), 0.5f, 2 * kFrame);
    }
}

// With TermsShown already 1 the panel stays hidden and the menu comes by itself. The value 7 shows
// that a stored consent other than 0 or 1 reads as agreement.
TEST_F(SplashAtZero, LaterLaunchesMoveOnAfterTwoSecondsWhateverTheAnswerWas) {
    for (int consent : {0, 1, 7}) {
        SCOPED_TRACE(consent);
        store.SetInt("TermsShown", 1);
        store.SetInt("userConsent", consent);
        SplashManage& s = Open();
        EXPECT_FALSE(s.TermsPanel->activeSelf());
        EXPECT_EQ(s.consent(), consent != 0);
        EXPECT_NEAR(SecondsUntilMenu(5), 2.0f, 2 * kFrame);
    }
}

TEST_F(SplashAtZero, InALaterSceneItOffersThePrivacyButtonAndAnAnswerLoadsNothing) {
    SplashManage& s = Open("Settings");
    EXPECT_FALSE(s.Background->activeSelf());
    EXPECT_TRUE(s.PrivacyButton->activeSelf());
    EXPECT_FALSE(s.TermsPanel->activeSelf());
    s.OnClickNo();
    EXPECT_EQ(store.GetInt("TermsShown"), 1);
    EXPECT_EQ(store.GetInt("userConsent", -1), 0);
    // Three seconds outlasts both the half-second delay after an answer and the two-second delay
    // of a later launch, so neither can be still pending.
    EXPECT_EQ(SecondsUntilMenu(3), -1);
    // Even a direct request to move on has no effect in this scene.
    s.LoadNextScene();
    EXPECT_EQ(SecondsUntilMenu(1), -1);
    EXPECT_EQ(engine.scenes().active().name(), "Settings");
}

// Calls the button handlers directly and steps no frame, so the panels have to switch within the
// call itself. Opening and closing are checked as exact opposites on the same three objects.
TEST(PrivacyScreens, PolicyTextOpensAndClosesAndThePanelCloses) {
    Engine engine;
    SceneObject& o = CreateObject("Policy");
    auto& policy = o.AddComponent<privacypolicy>();
    policy.scrollview = &CreateObject("Scroll");
    policy.crossbt = &CreateObject("Cross");
    policy.privacyButton = &CreateObject("Open");
    policy.OnPrivacyButtonClicked();
    EXPECT_TRUE(policy.scrollview->activeSelf());
    EXPECT_TRUE(policy.crossbt->activeSelf());
    EXPECT_FALSE(policy.privacyButton->activeSelf());
    policy.OnExitButtonClicked();
    EXPECT_FALSE(policy.scrollview->activeSelf());
    EXPECT_FALSE(policy.crossbt->activeSelf());
    EXPECT_TRUE(policy.privacyButton->activeSelf());

    auto& closer = o.AddComponent<Privacy>();
    closer.PrivacyPanel = &CreateObject("Panel");
    closer.OnPrivacy();
    EXPECT_FALSE(closer.PrivacyPanel->activeSelf());
}

// Puts the link text and its manager on one object and steps a frame, so the manager is already
// listening when a test sends a tap. The name "privacy" appears twice in the table to show which
// entry wins.
class Links : public ::testing::Test {
protected:
    Links() {
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        SceneObject& o = CreateObject("Policy");
        text = &o.AddComponent<LinkText>();
        links = &o.AddComponent<HrefManager>();
        links->hyperLinkDetails = {{"privacy", "https://example.org/first"},
                                   {"terms", "https://example.org/terms"},
                                   {"privacy", "https://example.org/second"},
                                   {"unset", ""}};
        engine.Step(kFrame);
    }
    // The opener captures this fixture, so it is removed before the fixture goes away.
    ~Links() override { Application::SetUrlOpener({}); }

    Engine engine;
    LogCapture log;
    std::vector<std::string> opened;
    LinkText* text = nullptr;
    HrefManager* links = nullptr;
};

TEST_F(Links, ATappedLinkOpensItsFirstMatchOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> expected;
    };
    // "Privacy" with a capital opens nothing, so names are matched by exact case. The second
    // "privacy" address must not appear in the list either.
    for (const Case& c : {Case{"privacy", {"https://example.org/first"}},
                          Case{"terms", {"https://example.org/terms"}}, Case{"Privacy", {}},
                          Case{"missing", {}}, Case{"unset", {}}}) {
        SCOPED_TRACE(c.name);
        opened.clear();
        text->onLinkClick.Invoke(c.name);
        EXPECT_EQ(opened, c.expected);
        // The click is logged whether or not a link was found. The log is not cleared between
        // rounds, but the names all differ, so a line from an earlier round cannot satisfy this
        // check.
        EXPECT_TRUE(log.Contains(std::string("Click on the ") + c.name));
    }
}

TEST_F(Links, DisabledAndEnabledAgainItNoLongerHearsTaps) {
    links->SetEnabled(false);
    links->SetEnabled(true);
    // Gives the component a full frame in which it could start listening again, so the empty
    // result does not come from checking too early.
    engine.Step(kFrame);
    text->onLinkClick.Invoke("privacy");
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace furrow::test
