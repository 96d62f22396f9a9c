// What answers the player in the game's own level scenes, played by the autoplay driver: the
// coin figures count up to what was paid (while the saved coins change at once), a chime
// sounds for coins, and every objective met gets its moment once, after which the guide
// arrow moves on.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundCue.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/hud/DirectionalArrow.h"
#include "game/hud/ObjectiveDoneCue.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "game/missions/ObjectiveScript.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
using test::kFrame;

constexpr size_t kCompletePanel = 2;

class Feedback : public ::testing::Test {
protected:
    Feedback() {
        InstallEngineServices(engine);
        content::FarmSounds sounds;
        sounds.music = AudioClip::Silence("music", 30);
        content::RegisterScenes(engine.scenes(), sounds, kLevels);
        ApplyFirstRunDefaults();
    }
    ~Feedback() override { Time::timeScale = 1; }

    Level_Changer& OpenLevel(int level) {
        Level_Manager::levels = level;
        EXPECT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        engine.Step(kFrame);
        return *Level_Changer::instance();
    }
    // Runs the driver until `done` holds or it stops, calling `each` after every frame.
    bool PlayUntil(
        Autoplay& driver, const std::function<bool()>& done,
        const std::function<void()>& each = [] {}, int maxFrames = 60 * 600) {
        InputFeed& feed = InputSystem::Current()->feed();
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (!driver.BeforeFrame(feed, kFrame)) {
                break;
            }
            engine.Step(kFrame);
            each();
        }
        return done();
    }
    // The texts a figure shows frame by frame over `seconds`, from this frame on.
    std::vector<std::string> Watch(const Text& figure, float seconds) {
        std::vector<std::string> seen{figure.text};
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            engine.Step(kFrame);
            seen.push_back(figure.text);
        }
        return seen;
    }
    static size_t Started(std::string_view clip) {
        auto& device = dynamic_cast<RecordingAudioDevice&>(AudioSystem::Find()->device());
        return device.VoicesOf(std::string(clip)).size();
    }
    static std::vector<int> Numbers(const std::vector<std::string>& texts) {
        std::vector<int> out;
        for (const std::string& t : texts) {
            out.push_back(t.empty() ? 0 : std::stoi(t));
        }
        return out;
    }
    // Rolls from `from` to `to` through amounts between, never backwards, and rests on `to`
    // from about a second on.
    static void ExpectCountsUp(const std::vector<int>& shown, int from, int to) {
        ASSERT_GE(shown.size(), 80u);
        // From the old amount: it may have taken its first step in the frame of the payment.
        EXPECT_GE(shown.front(), from);
        EXPECT_LE(shown.front(), from + (to - from) / 10) << "starts from the old amount";
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "never counts down";
        const auto between =
            std::count_if(shown.begin(), shown.end(), [&](int v) { return v > from && v < to; });
        EXPECT_GE(between, 20) << "the amounts between are seen";
        const auto first = std::find(shown.begin(), shown.end(), to);
        ASSERT_NE(first, shown.end()) << "ends on the exact amount";
        const auto frames = first - shown.begin();
        EXPECT_GT(frames, 40) << "over about a second";
        EXPECT_LT(frames, 80);
        EXPECT_TRUE(std::all_of(first, shown.end(), [&](int v) { return v == to; }));
    }

    test::ScopedMemoryPrefs prefs;
    Engine engine;
    LogCapture log;
};

TEST_F(Feedback, CoinsPaidOnTheWayCountUpWithAChime) {
    Level_Changer& lc = OpenLevel(0);
    Autoplay driver(kLevels, 0);
    const size_t chimes = Started(CueInfo(SoundCue::Coins).sound);
    ASSERT_TRUE(PlayUntil(driver, [&] { return lc.pendingCoins() > 0; }));
    ASSERT_EQ(lc.pendingCoins(), 100);
    EXPECT_EQ(Started(CueInfo(SoundCue::Coins).sound), chimes + 1) << "one chime for the payment";
    EXPECT_NE(lc.pendingText->text, "+0100") << "the figure has only begun to count";
    ExpectCountsUp(Numbers(Watch(*lc.pendingText, 1.6f)), 0, 100);
    EXPECT_EQ(lc.pendingText->text, "+0100");
}

TEST_F(Feedback, TheCompletePanelCountsTheBalanceUpWhileTheCoinsAreSavedAtOnce) {
    Prefs::SetInt(Level_Manager::money, 250);
    Level_Changer& lc = OpenLevel(0);
    Autoplay driver(kLevels, 0);
    ASSERT_TRUE(PlayUntil(driver, [&] { return lc.panels[kCompletePanel]->activeSelf(); }));
    const int saved = Prefs::GetInt(Level_Manager::money, 0);
    EXPECT_EQ(saved, 250 + 900) << "level 1 pays 900 in all, saved with the panel";
    // The panel shows with the game held: the figures count on real time.
    ASSERT_EQ(Time::timeScale, 0);
    const std::vector<int> balance = Numbers(Watch(*lc.coinsText, 1.6f));
    ExpectCountsUp(balance, 250, saved);
    EXPECT_EQ(lc.coinsText->text, "1150");
    EXPECT_EQ(lc.scoreText->text, "1150") << "the HUD's balance ends on it too";
    EXPECT_EQ(Prefs::GetInt(Level_Manager::money, 0), saved) << "counting saved nothing more";
}

TEST_F(Feedback, EachObjectiveMetGetsItsMomentOnceAndTheGuideMovesOn) {
    OpenLevel(0);
    auto* cue = ObjectiveDoneCue::instance();
    ASSERT_NE(cue, nullptr);
    auto* script = FindObjectOfType<ObjectiveScript>();
    ASSERT_NE(script, nullptr);
    auto* arrow = FindObjectOfType<DirectionalArrow>();
    ASSERT_NE(arrow, nullptr);
    const CanvasGroup& banner = *cue->banner;
    EXPECT_EQ(banner.alpha, 0) << "hidden until an objective is met";

    Autoplay driver(kLevels, 0);
    const size_t chimes = Started(CueInfo(SoundCue::ObjectiveDone).sound);
    // Frame by frame: objectives met so far, moments played, and the banner's opacity.
    struct Frame {
        long met;
        int played;
        float alpha;
        Vec3 aim;
    };
    std::vector<Frame> frames;
    auto note = [&] {
        frames.push_back({std::count(script->Objectives.begin(), script->Objectives.end(), true),
                          cue->played(), banner.alpha, arrow->aimPoint()});
    };
    PlayUntil(
        driver, [&] { return driver.Succeeded(); }, note);
    ASSERT_TRUE(driver.Succeeded());
    for (int i = 0; i < 60 * 3; ++i) {
        engine.Step(kFrame);
        note();
    }
    const long objectives = static_cast<long>(script->Objectives.size());
    ASSERT_EQ(frames.back().met, objectives);
    EXPECT_EQ(cue->played(), objectives) << "one moment for each objective";
    EXPECT_EQ(Started(CueInfo(SoundCue::ObjectiveDone).sound),
              chimes + static_cast<size_t>(objectives));
    for (const Frame& f : frames) {
        EXPECT_EQ(f.played, f.met) << "the moment comes in the frame the objective is met";
    }
    // The first moment shows the banner, which goes again.
    const auto first =
        std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.played == 1; });
    ASSERT_NE(first, frames.end());
    const auto shown =
        std::find_if(first, frames.end(), [](const Frame& f) { return f.alpha > 0.99f; });
    ASSERT_NE(shown, frames.end());
    EXPECT_LT(shown - first, 30);
    const auto gone =
        std::find_if(shown, frames.end(), [](const Frame& f) { return f.alpha == 0; });
    ASSERT_NE(gone, frames.end()) << "the banner goes again";
    EXPECT_LT(gone - first, 150);
    // Before the hitch the arrow led to the machine; a second after it, somewhere else.
    const Vec3 before = (first - 1)->aim;
    const Vec3 after = (first + 60)->aim;
    EXPECT_GT(Distance(before, after), 3) << "the guide moved on to the next objective";
}

}  // namespace
}  // namespace furrow
