// The level's panels in the real "Gameplay" and "Gameplay_city" scenes, through the player's
// inputs: what holds the game and what lets it run again, a level's end with its one result
// panel, the game's own keys while a panel is up, the pause panel's sound toggle and its quit
// question, and the town's objective.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/art/FarmAssets.h"
#include "content/levels/LevelFile.h"
#include "content/scenes/Scenes.h"
#include "content/ui/MenuTheme.h"
#include "engine/ads/AdTypes.h"
#include "engine/app/Application.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "game/camera/CameraController.h"
#include "game/controls/SettingsPanel.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "game/level/SceneNames.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";

constexpr size_t kPause = 0, kFailed = 1, kComplete = 2, kObjective = 3, kHelp = 4;

std::string FourDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", value);
    return buf;
}

class LevelPanelsTest : public FarmTest {
protected:
    ~LevelPanelsTest() override { Application::ResetQuit(); }

    // The scene as the menu opens it, two frames in: held behind its objective panel.
    Level_Changer& OpenLevel(int level, std::string_view scene = SceneNames::Gameplay) {
        RegisterScenes(engine.scenes(), {}, kLevels);
        Level_Manager::levels = level;
        EXPECT_TRUE(engine.scenes().LoadSceneNow(std::string(scene)));
        Step(2);
        return *Level_Changer::instance();
    }
    static Level_Changer& Changer() { return *Level_Changer::instance(); }
    static Level_Manager& Manager() { return *Level_Manager::instance(); }
    static bool Shown(size_t panel) { return Changer().panels[panel]->activeSelf(); }
    static bool MaskShown() { return Changer().mask->activeSelf(); }
    static SceneObject& Object(std::string_view path) {
        SceneObject* o = FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void TapPath(std::string_view path) { Tap(Object(path)); }
    void Confirm() { TapPath("LevelCanvas/ObjectivePanel/Ok"); }
    void PressKey(furrow::Key key) {
        feed().PressKey(key);
        Step(2);
    }
    SceneObject& Tractor() { return *Manager().playerVehicles[0]; }
    FarmingMachinery& Machinery() { return *Tractor().GetComponent<FarmingMachinery>(); }
    // The clearer hitched as the hitch zone does it: on the tractor, its parked copy hidden.
    void HitchClearer() {
        ASSERT_TRUE(SendCall(Tractor(), "SwitchMachines", MachineType::Plaining_Machine,
                             Receiver::Required));
        Manager()
            .playerTools[static_cast<size_t>(ToolIndex(MachineType::Plaining_Machine))]
            ->SetActive(false);
        Step();
        ASSERT_TRUE(Machinery().isMounted);
    }
    static std::vector<size_t> ShownPanels() {
        std::vector<size_t> out;
        for (size_t i = 0; i < Changer().panels.size(); ++i) {
            if (Shown(i)) {
                out.push_back(i);
            }
        }
        return out;
    }
};

// Pause and help over the objective panel go back to it: the clock waits for its OK alone.
TEST_F(LevelPanelsTest, PauseAndHelpOverTheObjectivePanelReturnToIt) {
    struct Case {
        const char* name;
        std::function<void()> open, close;
    };
    const Case cases[] = {
        {"Escape, then RESUME", [this] { PressKey(Key::Escape); },
         [this] { TapPath("LevelCanvas/PausePanel/Resume"); }},
        {"the pad's Start twice", [this] { Press("Pause"); }, [this] { Press("Pause"); }},
        // Opened from the keys, the panel starts on RESUME already picked out: one Enter.
        {"Escape, then Enter", [this] { PressKey(Key::Escape); },
         [this] { PressKey(Key::Return); }},
        {"help twice", [] { Changer().OnHelpClick(); }, [] { Changer().OnHelpClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level_Changer& changer = OpenLevel(0);
        const std::string clock = changer.timeText->text;
        c.open();
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_TRUE(Shown(kPause) || Shown(kHelp));
        c.close();
        EXPECT_FALSE(Shown(kPause));
        EXPECT_FALSE(Shown(kHelp));
        EXPECT_TRUE(Shown(kObjective));
        EXPECT_TRUE(MaskShown()) << "the farm stays dimmed behind the objective";
        EXPECT_EQ(Time::timeScale, 0);
        Run(3);
        EXPECT_EQ(changer.timeText->text, clock) << "the clock ran with the panel up";

        Confirm();
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_FALSE(MaskShown());
        Run(3);
        EXPECT_NE(changer.timeText->text, clock);
    }
}

// After the end only the result panel's own buttons are live, nothing moves, and the farm
// behind is dimmed, not blacked out.
TEST_F(LevelPanelsTest, TheResultPanelStandsAloneOverTheHeldLevel) {
    struct Case {
        const char* name;
        bool complete;
        size_t panel;
    };
    for (const Case& c :
         {Case{"complete", true, kComplete}, Case{"failed (time up)", false, kFailed}}) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt(Level_Manager::money, 40);
        OpenLevel(0);
        Confirm();
        Changer().UpdateScore(100);
        if (c.complete) {
            Manager().LevelEnd(500, true, -1);
            Run(2.2f);
        } else {
            // What the clock does when it runs out.
            Changer().LevelCompleted(0, false, 1);
        }
        Run(1);
        ASSERT_EQ(ShownPanels(), std::vector<size_t>{c.panel}) << "no HOW TO PLAY beside it";
        EXPECT_TRUE(MaskShown());
        EXPECT_EQ(Time::timeScale, 0);

        // The bar's buttons, the pause key and the panels' operations change nothing.
        TapPath("GameCanvas/LevelBar/HelpButton");
        TapPath("GameCanvas/LevelBar/PauseButton");
        PressKey(Key::Escape);
        Changer().OnHelpClick();
        Changer().OnPauseClick();
        Changer().OnResumeClick();
        EXPECT_EQ(ShownPanels(), std::vector<size_t>{c.panel});
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_TRUE(MaskShown());

        // Full throttle and the hitch: the tractor stays where the end found it.
        const Vec3 at = Tractor().transform().position();
        feed().SetAxis("Vertical", InputSources::Script, 1);
        Run(2);
        feed().SetAxis("Vertical", InputSources::Script, 0);
        EXPECT_TRUE(ApproxEqual(Tractor().transform().position(), at));

        // What keys and pad can reach lies on the result panel.
        const std::vector<Selectable*> reachable = UiNavigator::Reachable();
        EXPECT_FALSE(reachable.empty());
        for (Selectable* s : reachable) {
            EXPECT_TRUE(s->transform().IsChildOf(Changer().panels[c.panel]->transform()))
                << s->object().name() << " is live beside the result";
        }

        // Dimmed: the fade under the mask leaves the farm to be seen.
        const float fade = Manager().FadeImg->GetComponent<Image>()->color.w;
        const float mask = Changer().mask->GetComponent<Image>()->color.w;
        const float darkness = 1 - (1 - fade) * (1 - mask);
        EXPECT_GT(darkness, 0.5f);
        EXPECT_LT(darkness, 0.8f);

        const int balance = Prefs::GetInt(Level_Manager::money, 0);
        EXPECT_EQ(std::stoi(Changer().scoreText->text), balance) << "the HUD shows the balance";
        if (c.complete) {
            const int reward = MissionDescription::rewards[0];
            EXPECT_EQ(balance, 40 + 100 + 500 + reward);
            EXPECT_EQ(Changer().earnedText->text, "0600");
            EXPECT_EQ(Changer().rewardText->text, FourDigits(reward));
            EXPECT_EQ(Changer().coinsText->text, FourDigits(balance));
            // Each figure has its name beside it.
            for (const char* caption : {"EarnedRow/EarnedCaption", "RewardWonRow/RewardWonCaption",
                                        "BalanceRow/BalanceCaption"}) {
                Transform* label = Changer().panels[kComplete]->transform().Find(caption);
                ASSERT_NE(label, nullptr) << caption;
                EXPECT_FALSE(label->object().GetComponent<Text>()->text.empty());
            }
        }
    }
}

// While the game is held, the game's own keys do nothing: only the panel's controls act.
TEST_F(LevelPanelsTest, TheGamesKeysDoNothingWhilePausedOrInTheSettings) {
    OpenLevel(0);
    Confirm();
    HitchClearer();
    CameraController& camera = *Manager().playerCamera->GetComponent<CameraController>();
    const CameraController::Mode mode = camera.mode;

    PressKey(Key::Escape);
    ASSERT_TRUE(Shown(kPause));
    for (furrow::Key k : {Key::E, Key::Tab, Key::C, Key::F}) {
        PressKey(k);
    }
    EXPECT_TRUE(Machinery().isMounted) << "E unhitched behind the pause panel";
    EXPECT_FALSE(Machinery().isReady) << "F started the machine behind the pause panel";
    EXPECT_EQ(Level_Manager::vehicle, 0) << "Tab changed the vehicle";
    EXPECT_EQ(camera.mode, mode) << "C changed the camera";

    // A refused remap onto E is the settings panel's business alone, begun from the keys:
    // E neither unhitches nor presses the focused control again.
    TapPath("LevelCanvas/PausePanel/Settings");
    const auto open = FindObjectsOfType<SettingsPanel>();
    ASSERT_EQ(open.size(), 1u);
    Selectable::SetFocused(Object("SettingsCanvas/SettingsPanel/Remap4").GetComponent<Button>());
    PressKey(Key::Return);
    ASSERT_TRUE(open.front()->waitingForKey())
        << "Enter became the new key: " << open.front()->status->text;
    PressKey(Key::E);
    EXPECT_EQ(open.front()->status->text, "E is already Mount: not changed");
    EXPECT_FALSE(open.front()->remapping()) << "E pressed the remap button again";
    EXPECT_TRUE(Machinery().isMounted);
    TapPath("SettingsCanvas/SettingsPanel/Back");

    // Back in the game the same keys work again.
    TapPath("LevelCanvas/PausePanel/Resume");
    ASSERT_EQ(Time::timeScale, 1);
    PressKey(Key::E);
    EXPECT_FALSE(Machinery().isMounted);
    PressKey(Key::Tab);
    EXPECT_EQ(Level_Manager::vehicle, 1);
}

// The label and the icon say the setting as it is after each press, on the button's own
// rounded body.
TEST_F(LevelPanelsTest, TheSoundButtonSaysTheCurrentSetting) {
    struct Case {
        int savedStatus;
        const char* before;
        const char* after;
    };
    for (const Case& c :
         {Case{1, "Sounds : Off", "Sounds : On"}, Case{0, "Sounds : On", "Sounds : Off"}}) {
        SCOPED_TRACE(c.before);
        Prefs::SetInt("soundStatus", c.savedStatus);
        OpenLevel(0);
        Confirm();
        PressKey(Key::Escape);
        SceneObject& sound = Object("LevelCanvas/PausePanel/Sound");
        Text& label = *sound.transform().Find("SoundLabel")->object().GetComponent<Text>();
        Transform* icon = sound.transform().Find("SoundIcon");
        ASSERT_NE(icon, nullptr) << "the on/off icon sits on the button";
        EXPECT_EQ(label.text, c.before);
        for (const char* expected : {c.after, c.before}) {
            Tap(sound);
            EXPECT_EQ(label.text, expected);
            const bool on = std::string(expected) == "Sounds : On";
            EXPECT_EQ(Prefs::GetInt("soundStatus", 0) == 0, on);
            EXPECT_EQ(icon->object().GetComponent<Image>()->sprite,
                      theme::Icon(on ? theme::IconId::SoundOn : theme::IconId::SoundOff));
            EXPECT_EQ(sound.GetComponent<Image>()->sprite, theme::RoundedBody());
        }
    }
}

// QUIT asks first; the keys start on STAY, and Escape answers STAY as well.
TEST_F(LevelPanelsTest, QuitOnThePausePanelAsksWithStayFirst) {
    OpenLevel(0);
    Confirm();
    PressKey(Key::Escape);
    Transform* found = Changer().panels[kPause]->transform().Find("QuitQuestion");
    ASSERT_NE(found, nullptr);
    SceneObject& question = found->object();
    EXPECT_FALSE(question.activeSelf());

    TapPath("LevelCanvas/PausePanel/Quit");
    EXPECT_TRUE(question.activeSelf());
    EXPECT_FALSE(Application::QuitRequested());
    const Selectable* stay = question.transform().Find("Stay")->object().GetComponent<Selectable>();
    EXPECT_EQ(Selectable::focused(), stay) << "the safe choice is picked out";
    // Nothing of the pause panel shows through the question or can be pressed.
    for (Selectable* control : UiNavigator::Reachable()) {
        EXPECT_TRUE(control->transform().IsChildOf(question.transform()))
            << control->object().name() << " is live over the question";
    }
    PressKey(Key::Return);
    EXPECT_FALSE(question.activeSelf());
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(Shown(kPause));

    TapPath("LevelCanvas/PausePanel/Quit");
    PressKey(Key::Escape);
    EXPECT_FALSE(question.activeSelf());
    EXPECT_TRUE(Shown(kPause)) << "Escape answered the question, not the pause";
    EXPECT_FALSE(Application::QuitRequested());

    TapPath("LevelCanvas/PausePanel/Quit");
    TapPath("LevelCanvas/PausePanel/QuitQuestion/Leave");
    EXPECT_TRUE(Application::QuitRequested());
}

// ResetCamera (for the scene's controls) stands the camera straight behind its target, looking
// north, whichever way the vehicle faces; by its name as well.
TEST_F(LevelPanelsTest, ResetCameraStandsTheCameraBehindItsTargetLookingNorth) {
    OpenLevel(0);
    Confirm();
    CameraController& camera = *Manager().playerCamera->GetComponent<CameraController>();
    struct Case {
        float yaw;
        bool byName;
    };
    for (const Case& c : {Case{0, false}, Case{135, false}, Case{-90, true}}) {
        SCOPED_TRACE(c.yaw);
        Tractor().GetComponent<VehicleController>()->Teleport({10, 0, -4},
                                                              Quat::Euler(0, c.yaw, 0));
        Run(0.5f);
        if (c.byName) {
            ASSERT_TRUE(SendCall(Manager().object(), "ResetCamera", {}, Receiver::Required));
        } else {
            Manager().ResetCamera();
        }
        const SceneObject* target = camera.target.Get();
        ASSERT_NE(target, nullptr);
        const Vec3 at = target->transform().position();
        EXPECT_TRUE(ApproxEqual(camera.transform().position(),
                                at + Vec3{0, 0, -camera.orbitSettings.distance}, 1e-3f));
        EXPECT_TRUE(ApproxEqual(camera.transform().forward(), {0, 0, 1}, 1e-3f));
        EXPECT_NEAR(camera.m_orbitX, 0, 1e-3f);
    }
}

// The town's objective panel shows the town's own task, whatever level index led there.
TEST_F(LevelPanelsTest, TheTownShowsItsOwnObjective) {
    const LevelLoadResult town = LoadLevelFile(kLevels / "city.json");
    ASSERT_TRUE(town.level) << town.error;
    const std::string task = town.level->mission.lines.front();
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        Level_Changer& changer = OpenLevel(level, SceneNames::Gameplay_city);
        ASSERT_TRUE(Shown(kObjective));
        Step(3);
        EXPECT_EQ(changer.objectiveText->text, task);
    }
}

// The top advert banner has a fixed size in pixels; at every supported window size the HUD
// lays its top row, its banner and counter slots and the objective banner out around it,
// every one of them still on screen and none over another.
TEST_F(LevelPanelsTest, TheHudKeepsClearOfTheTopAdvertSlotAtEveryWindowSize) {
    const Vec2 before = Screen::size();
    struct Restore {
        Vec2 size;
        ~Restore() { Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y)); }
    } restore{before};
    struct Size {
        int width, height;
    };
    for (const Size& size : {Size{800, 400}, Size{1024, 576}, Size{1280, 720}, Size{1366, 768},
                             Size{1600, 900}, Size{1920, 1080}, Size{1280, 1024}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        Screen::SetSize(size.width, size.height);
        OpenLevel(0);
        Confirm();
        vHUDController& hud = *vHUDController::instance();
        for (int i = 0; i < 2; ++i) {
            hud.SetMessage("Clear the wheat field", i);
            hud.ShowCount(0, 1, 5, i, true);
        }
        Manager().ShowObjective_Banner("Clear the wheat field");
        Run(2);

        const auto w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        const AdRect slot = BannerSlotRect(AdSize::Banner(), AdPosition::Top, w, h);
        auto overlaps = [](const Rect& a, const Rect& b) {
            return a.xMin() < b.xMax() && a.xMax() > b.xMin() && a.yMin() < b.yMax() &&
                   a.yMax() > b.yMin();
        };
        const Rect advert{slot.x, slot.y, slot.width, slot.height};
        std::vector<std::pair<std::string, Rect>> row;
        for (const char* path :
             {"GameCanvas/LevelBar/PauseButton", "GameCanvas/LevelBar/HelpButton",
              "GameCanvas/LevelBar/Clock", "GameCanvas/LevelBar/Coins", "GameCanvas/HUD/Banner0",
              "GameCanvas/HUD/Banner1", "GameCanvas/HUD/Counter0", "GameCanvas/HUD/Counter1",
              "GameCanvas/HUD/ChangeVehicleBody", "BannerCanvas/ObjectiveBanner"}) {
            const Rect r = Object(path).GetComponent<RectTransform>()->screenRect();
            EXPECT_FALSE(overlaps(r, advert)) << path << " is under the advert";
            EXPECT_TRUE(r.xMin() >= 0 && r.xMax() <= w && r.yMin() >= 0 && r.yMax() <= h)
                << path << " is off the screen";
            // The objective banner shows while the HUD's canvas is hidden.
            if (std::string_view(path).starts_with("GameCanvas")) {
                for (const auto& [other, rect] : row) {
                    EXPECT_FALSE(overlaps(r, rect)) << path << " over " << other;
                }
                row.emplace_back(path, r);
            }
        }
    }
}

}  // namespace
}  // namespace furrow::content::test
