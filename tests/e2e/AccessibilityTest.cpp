// Accessibility in the game's own scenes, headless, fed through the input feed as the
// platform feeds it: captions for every sound that carries meaning, the brake held or
// latched, the menu and a level walked end to end with the keyboard alone, a pad alone and
// fingers alone, and less motion (no camera sway, no pulsing guides, the arrows still shown).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "content/scenes/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScalePulse.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/SoundCue.h"
#include "game/camera/CameraController.h"
#include "game/controls/PlayerSettings.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/hud/CaptionLine.h"
#include "game/hud/DirectionalArrow.h"
#include "game/hud/GuideMotion.h"
#include "game/keys/AnimatorParameters.h"
#include "game/keys/PrefKeys.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "game/state/GameState.h"
#include "tests/ColourVision.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using test::kFrame;

const fs::path kLevels = fs::path(FURROW_SOURCE_DIR) / "content/levels";
constexpr size_t kPausePanel = 0;
constexpr size_t kObjectivePanel = 3;

// A level's guide and a touch prompt shown and its tractor turning in circles for four
// seconds: what moved.
struct Motion {
    float guideScaleSpread;  // max - min of the shown guide's scale
    float promptScaleSpread;
    float worstLag;  // degrees between the chase camera's heading and where it wants to be
    bool arrowShown;
};

class Accessibility : public ::testing::Test {
protected:
    Motion WatchMotion(bool reduced);
    Accessibility() {
        gameState.Reset();
        SoundCues::Clear();
        InstallEngineServices(engine);
        content::FarmSounds sounds;
        sounds.music = AudioClip::Silence("music", 30);
        content::RegisterScenes(engine.scenes(), sounds, kLevels);
    }
    ~Accessibility() override {
        engine.scenes().UnloadAll();
        Time::timeScale = 1;
        Selectable::SetFocused(nullptr);
        gameState.Reset();
        ScalePulse::holdStill = false;
    }

    InputFeed& feed() { return InputSystem::Current()->feed(); }
    void Step(int frames = 1) { engine.RunFrames(frames, kFrame); }
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
    Level_Changer& OpenLevel(int level) {
        ApplyFirstRunDefaults();
        Level_Manager::levels = level;
        EXPECT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        Step();
        return *Level_Changer::instance();
    }
    void Confirm(Level_Changer& lc) {
        lc.OK_run(lc.panels[kObjectivePanel].Get());
        Step();
    }
    static VehicleController& Driven() {
        SceneObject* v = Level_Manager::instance()
                             ->playerVehicles[static_cast<size_t>(Level_Manager::vehicle)]
                             .Get();
        return *v->GetComponent<VehicleController>();
    }
    // What the caption line shows on the HUD now.
    static std::string CaptionsOnScreen() {
        CaptionLine* line = FindObjectOfType<CaptionLine>();
        if (!line || !line->backing || !line->backing->activeInHierarchy() || !line->text) {
            return {};
        }
        return line->text->text;
    }

    test::ScopedMemoryPrefs prefs;
    Engine engine;
};

// --- Captions -------------------------------------------------------------------------------

// Level 0 played as a player plays it (engine, hitch, start, coins, the next objective), then
// a level left to run until its clock is nearly out: every caption line seen on the HUD.
TEST_F(Accessibility, WithCaptionsOnEveryCueThatCarriesMeaningShowsItsCaptionOnTheHud) {
    for (bool captionsOn : {true, false}) {
        SCOPED_TRACE(captionsOn ? "captions on" : "captions off (the default)");
        Prefs::SetInt(keys::Captions, captionsOn ? 1 : 0);
        std::set<std::string> seen;
        auto listen = [&] {
            const std::string shown = CaptionsOnScreen();
            size_t start = 0;
            while (start < shown.size()) {
                const size_t end = std::min(shown.find('\n', start), shown.size());
                seen.insert(shown.substr(start, end - start));
                start = end + 1;
            }
        };
        OpenLevel(0);
        Autoplay driver(kLevels, 0);
        for (int i = 0; i < 60 * 300 && driver.BeforeFrame(feed(), kFrame); ++i) {
            engine.Step(kFrame);
            listen();
            if (driver.reports().size() == 1) {
                break;
            }
        }
        ASSERT_TRUE(driver.Succeeded());

        // The clock: a level left standing until the warning.
        Level_Changer& lc = OpenLevel(0);
        Confirm(lc);
        for (int i = 0; i < 60 * 900 && Level_Manager::time > lc.timeWarningAt - 1; ++i) {
            Step();
            listen();
        }
        ASSERT_LE(Level_Manager::time, lc.timeWarningAt - 1) << "the clock never got there";

        for (const SoundCueInfo& cue : kSoundCues) {
            // Appended piece by piece: GCC 12 warns falsely on "[" + text.
            std::string line(1, '[');
            line += cue.caption;
            line += ']';
            EXPECT_EQ(seen.count(line), captionsOn ? 1u : 0u) << line;
        }
        if (!captionsOn) {
            EXPECT_TRUE(seen.empty()) << *seen.begin();
        }
        engine.scenes().UnloadAll();
    }
}

TEST_F(Accessibility, ACaptionStaysAFewSecondsARepeatRenewsItAndTheNewestIsAtTheBottom) {
    Prefs::SetInt(keys::Captions, 1);
    Level_Changer& lc = OpenLevel(0);
    Confirm(lc);
    CaptionLine* line = FindObjectOfType<CaptionLine>();
    ASSERT_NE(line, nullptr);
    Run(1);
    EXPECT_EQ(line->shown(), (std::vector<std::string>{"Engine started"}));
    Run(line->holdSeconds);
    ASSERT_TRUE(line->shown().empty());
    lc.UpdateScore(100);
    Run(1);
    SoundCues::Heard(SoundCue::TaskComplete);
    Step();
    EXPECT_EQ(line->shown(), (std::vector<std::string>{"Coins earned", "Task complete"}));
    Run(1.5f);
    lc.UpdateScore(100);  // the coins again: renewed, and now the newest
    Step();
    EXPECT_EQ(line->shown(), (std::vector<std::string>{"Task complete", "Coins earned"}));
    Run(line->holdSeconds - 0.5f);
    EXPECT_EQ(line->shown(), (std::vector<std::string>{"Coins earned"}));
    Run(1);
    EXPECT_TRUE(line->shown().empty());
    EXPECT_EQ(CaptionsOnScreen(), "") << "the backing goes with the last caption";
}

// --- Colour-safe HUD -----------------------------------------------------------------------

// The machine's two states on the HUD tell themselves apart by word, by icon and by
// lightness under every vision, so their hue is never the only difference.
TEST_F(Accessibility, TheHitchedAndWorkingIndicatorsDifferByWordIconAndLightness) {
    OpenLevel(0);
    struct Indicator {
        std::string label;
        SpritePtr icon;
        Vec4 colour;
    };
    auto read = [](const std::string& name) {
        Indicator out;
        for (RectTransform* r : FindObjectsOfType<RectTransform>(true)) {
            SceneObject& o = r->object();
            if (o.name() == name) {
                out.colour = o.GetComponent<Image>()->color;
            } else if (o.name() == name + "Label") {
                out.label = o.GetComponent<Text>()->text;
            } else if (o.name() == name + "Icon") {
                out.icon = o.GetComponent<Image>()->sprite;
            }
        }
        return out;
    };
    const Indicator hitched = read("MachineMounted");
    const Indicator working = read("MachineReady");
    EXPECT_EQ(hitched.label, "HITCHED");
    EXPECT_EQ(working.label, "WORKING");
    ASSERT_TRUE(hitched.icon && working.icon);
    EXPECT_NE(hitched.icon, working.icon) << "a shape of its own each";
    for (test::Vision v :
         {test::Vision::Typical, test::Vision::Deuteranopia, test::Vision::Protanopia}) {
        const float a = test::Lightness(test::Simulate(hitched.colour, v));
        const float b = test::Lightness(test::Simulate(working.colour, v));
        EXPECT_GE(std::fabs(a - b), 4 * test::kMinLightnessStep)
            << "vision " << static_cast<int>(v) << ": L* " << a << " and " << b;
    }
}

// --- Hold or toggle -------------------------------------------------------------------------

// Full throttle for three seconds with one quick tap of the brake at the start: held, the
// tap is gone at once and the tractor runs on; latched, it brakes until the next tap.
TEST_F(Accessibility, TheBrakeHeldOrLatchedAsSavedWithTheSettings) {
    struct Case {
        bool toggles;
        bool brakingAfterTap;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.toggles ? "toggle" : "hold");
        Prefs::SetInt(keys::BrakeToggles, c.toggles ? 1 : 0);
        Level_Changer& lc = OpenLevel(0);
        Confirm(lc);
        EXPECT_EQ(PlayerSettings::Load().brakeToggles, c.toggles);
        const Key brake = KeyBindings::Defaults().KeysOf(ActionNames::Brake).front();
        feed().PressKey(brake);
        feed().SetKey(Key::W, true);
        Run(3);
        EXPECT_EQ(Input::GetButton(ActionNames::Brake), c.brakingAfterTap);
        if (c.brakingAfterTap) {
            EXPECT_LT(std::fabs(Driven().speed()), 0.5f) << "the latched brake holds it";
            feed().PressKey(brake);
            Run(2);
            EXPECT_FALSE(Input::GetButton(ActionNames::Brake)) << "the next tap lets go";
        }
        EXPECT_GT(Driven().speed(), 2.0f) << "driving on";
        feed().SetKey(Key::W, false);
        engine.scenes().UnloadAll();
    }
}

// --- Every action from one device alone -----------------------------------------------------

// One device as the platform feeds it: the keyboard's keys, a pad's buttons and sticks, or
// fingers on the screen.
enum class Device { Keyboard, Pad, Touch };

class Reach : public Accessibility, public ::testing::WithParamInterface<Device> {
protected:
    static constexpr InputSourceId kPad = 40;  // a pad, as the backend numbers them
    static constexpr int kFinger = 3;

    // Presses and lets go of the control that says "yes" to what is on screen: Enter or A on
    // the focused control, or a finger on `path` (the same control).
    void Answer(const std::string& path) {
        switch (GetParam()) {
            case Device::Keyboard:
                feed().PressKey(Key::Return);
                break;
            case Device::Pad:
                PadTap(PadButton::A);
                break;
            case Device::Touch:
                TapAt(path);
                return;
        }
        Step(2);
    }
    // Enter or A, then again once the first has picked the control out.
    void AnswerFirst(const std::string& path) {
        if (GetParam() != Device::Touch && !Selectable::focused()) {
            Answer(path);
        }
        Answer(path);
    }
    void PadTap(PadButton b) {
        feed().SetPadButton(b, kPad, true);
        Step();
        feed().SetPadButton(b, kPad, false);
    }
    // A path from a scene root, or the name of a HUD element anywhere on the canvases.
    static SceneObject* Find(const std::string& path) {
        if (SceneObject* o = FindObject(path)) {
            return o;
        }
        for (RectTransform* r : FindObjectsOfType<RectTransform>(true)) {
            if (r->object().name() == path) {
                return &r->object();
            }
        }
        return nullptr;
    }
    void TapAt(const std::string& path) {
        SceneObject* o = Find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        const Rect r = o->GetComponent<RectTransform>()->screenRect();
        feed().BeginTouch(kFinger, r.center());
        Step();
        feed().EndTouch(kFinger, r.center());
        Step(2);
    }
    // A finger held on a HUD control, dragged by `by` pixels, for `seconds`.
    void HoldFinger(const std::string& path, Vec2 by, float seconds) {
        SceneObject* o = Find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        const Vec2 at = o->GetComponent<RectTransform>()->screenRect().center();
        feed().BeginTouch(kFinger, at);
        Step();
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 1; i <= frames; ++i) {
            feed().MoveTouch(kFinger, at + by * std::min(1.0f, 4.0f * static_cast<float>(i) /
                                                                   static_cast<float>(frames)));
            Step();
        }
        feed().EndTouch(kFinger, at + by);
        Step(2);
    }

    // Holds a button action for `seconds` with this device, or taps it (0).
    void Button(std::string_view action, float seconds = 0) {
        switch (GetParam()) {
            case Device::Keyboard: {
                const Key k = KeyBindings::Defaults().KeysOf(action).front();
                feed().SetKey(k, true);
                Run(std::max(seconds, kFrame));
                feed().SetKey(k, false);
                break;
            }
            case Device::Pad: {
                const PadButton b = *PadBindings::Defaults().ButtonOf(action);
                feed().SetPadButton(b, kPad, true);
                Run(std::max(seconds, kFrame));
                feed().SetPadButton(b, kPad, false);
                break;
            }
            case Device::Touch:
                HoldFinger(TouchControlOf(action), {0, 0}, std::max(seconds, kFrame));
                return;
        }
        Step(2);
    }
    // Pushes an axis action full one way for `seconds`.
    void Axis(std::string_view axis, float direction, float seconds) {
        switch (GetParam()) {
            case Device::Keyboard: {
                const Key k = KeyBindings::Defaults().KeysOf(axis, direction).front();
                feed().SetKey(k, true);
                Run(seconds);
                feed().SetKey(k, false);
                break;
            }
            case Device::Pad:
                // The backend writes the sticks as levels: left for driving, right for looking.
                feed().SetAxis(axis, kPad, direction);
                Run(seconds);
                feed().SetAxis(axis, kPad, 0);
                break;
            case Device::Touch: {
                const bool look = axis == ActionNames::MouseX || axis == ActionNames::MouseY;
                const bool x = axis == ActionNames::Horizontal || axis == ActionNames::MouseX;
                const Vec2 by = x ? Vec2{90 * direction, 0} : Vec2{0, 90 * direction};
                HoldFinger(look ? "TouchPad" : "Joystick", by, seconds);
                return;
            }
        }
        Step(2);
    }
    static std::string TouchControlOf(std::string_view action) {
        static const std::map<std::string, std::string, std::less<>> kControls = {
            {"Brake", "BrakeButton"},       {"Mount", "MountButton"},
            {"Start", "StartButton"},       {"ChangeVehicle", "ChangeVehicle"},
            {"CameraMode", "CameraButton"},
        };
        return kControls.find(action)->second;
    }
    Level_Changer& Changer() { return *Level_Changer::instance(); }
};

// Records, frame by frame, what the game read of each action.
class ActionWatch : public Component {
public:
    std::set<std::string> pressed;
    std::map<std::string, float> pushed;  // the largest |value| of each axis
    void OnUpdate() override {
        for (std::string_view b :
             {ActionNames::Brake, ActionNames::Mount, ActionNames::Start,
              ActionNames::ChangeVehicle, ActionNames::CameraMode, ActionNames::Pause}) {
            if (Input::GetButton(b) || Input::GetButtonDown(b)) {
                pressed.insert(std::string(b));
            }
        }
        for (std::string_view a : {ActionNames::Horizontal, ActionNames::Vertical,
                                   ActionNames::MouseX, ActionNames::MouseY}) {
            float& m = pushed[std::string(a)];
            m = std::max(m, std::fabs(Input::GetAxis(a)));
        }
    }
};

TEST_P(Reach, TheMenuAndALevelFromTheFirstLaunchOnWithOneDeviceAlone) {
    // The splash's consent question, the menu's PLAY and the level list's START.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Splash"));
    Step();
    AnswerFirst("SplashCanvas/TermsPanel/TermsCard/Yes");
    for (int i = 0; i < 120 && engine.scenes().active().name() != "MainMenu 1"; ++i) {
        Step();
    }
    ASSERT_EQ(engine.scenes().active().name(), "MainMenu 1");
    Step();
    AnswerFirst("MenuCanvas/Home/HomeCard/Play");
    ASSERT_TRUE(Find("MenuCanvas/LevelSelection")->activeInHierarchy());
    AnswerFirst("MenuCanvas/LevelSelection/LevelCard/StartLevel");
    for (int i = 0; i < 60 * 12 && engine.scenes().active().name() != "Gameplay"; ++i) {
        Step();
    }
    ASSERT_EQ(engine.scenes().active().name(), "Gameplay");
    Step();
    ASSERT_EQ(Time::timeScale, 0.0f) << "held behind the objective panel";
    {
        SceneObject* ok = &Changer().panels[kObjectivePanel]->transform().Find("Ok")->object();
        SCOPED_TRACE(ok->name());
        if (GetParam() == Device::Touch) {
            const Rect r = ok->GetComponent<RectTransform>()->screenRect();
            feed().BeginTouch(kFinger, r.center());
            Step();
            feed().EndTouch(kFinger, r.center());
            Step(2);
        } else {
            AnswerFirst("");
        }
    }
    ASSERT_EQ(Time::timeScale, 1.0f) << "the level runs";

    // In the level, every action the game reads, from the same device.
    auto& watch = engine.scenes().active().CreateObject("Watch").AddComponent<ActionWatch>();
    const float startZ = Driven().transform().position().z;
    Axis(ActionNames::Vertical, 1, 1.5f);
    EXPECT_GT(std::fabs(Driven().transform().position().z - startZ), 0.5f) << "it drove";
    Axis(ActionNames::Horizontal, -1, 0.5f);
    Axis(ActionNames::Horizontal, 1, 0.5f);
    Button(ActionNames::Brake, 0.5f);
    Button(ActionNames::Mount);
    Button(ActionNames::Start);
    Button(ActionNames::Start);

    CameraController* camera = FindObjectOfType<CameraController>();
    ASSERT_NE(camera, nullptr);
    const CameraController::Mode before = camera->mode;
    Button(ActionNames::CameraMode);
    // One press is one step of the cycle, though the key presses "CameraMode" as well.
    const auto next = static_cast<CameraController::Mode>((static_cast<int>(before) + 1) % 3);
    EXPECT_EQ(camera->mode, next) << "the camera went on to the next view";
    camera->mode = CameraController::Mode::MouseOrbit;
    Step();
    const float orbitX = camera->m_orbitX;
    const float orbitY = camera->m_orbitY;
    Axis(ActionNames::MouseX, 1, 0.5f);
    Axis(ActionNames::MouseY, 1, 0.5f);
    EXPECT_NE(camera->m_orbitX, orbitX) << "the orbit turned";
    EXPECT_NE(camera->m_orbitY, orbitY) << "the orbit tilted";

    const int vehicle = Level_Manager::vehicle;
    Button(ActionNames::ChangeVehicle);
    if (Level_Manager::instance()->playerVehicles.size() > 1) {
        EXPECT_NE(Level_Manager::vehicle, vehicle) << "the next vehicle drives";
    }

    if (GetParam() == Device::Touch) {
        TapAt("PauseButton");
    } else {
        Button(ActionNames::Pause);
    }
    EXPECT_TRUE(Changer().panels[kPausePanel]->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // The pause panel's RESUME, picked out for the keys and the pad, under a finger for touch.
    const std::string resume = "PausePanel/Resume";
    SceneObject* resumeButton =
        &Changer().panels[kPausePanel]->transform().Find("Resume")->object();
    if (GetParam() == Device::Touch) {
        const Rect r = resumeButton->GetComponent<RectTransform>()->screenRect();
        feed().BeginTouch(kFinger, r.center());
        Step();
        feed().EndTouch(kFinger, r.center());
        Step(2);
    } else {
        Selectable::SetFocused(resumeButton->GetComponent<Selectable>());
        Answer(resume);
    }
    EXPECT_EQ(Time::timeScale, 1.0f) << "back in the level";

    for (std::string_view b : {ActionNames::Brake, ActionNames::Mount, ActionNames::Start,
                               ActionNames::ChangeVehicle, ActionNames::CameraMode}) {
        EXPECT_EQ(watch.pressed.count(std::string(b)), 1u) << b;
    }
    for (std::string_view a : {ActionNames::Horizontal, ActionNames::Vertical, ActionNames::MouseX,
                               ActionNames::MouseY}) {
        EXPECT_GT(watch.pushed[std::string(a)], 0.0f) << a;
    }
}

std::string DeviceName(const ::testing::TestParamInfo<Device>& param) {
    constexpr const char* kNames[] = {"KeyboardAlone", "PadAlone", "TouchAlone"};
    return kNames[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(EachDevice, Reach,
                         ::testing::Values(Device::Keyboard, Device::Pad, Device::Touch),
                         DeviceName);

// --- Less motion ----------------------------------------------------------------------------

TEST_F(Accessibility, LessMotionStillsTheChaseCameraAndTheGuidesButTheArrowsStillShow) {
    const Motion normal = WatchMotion(false);
    engine.scenes().UnloadAll();
    const Motion calm = WatchMotion(true);
    EXPECT_GT(normal.guideScaleSpread, 0.2f) << "a shown guide pulses by default";
    EXPECT_GT(normal.promptScaleSpread, 0.05f) << "a prompt pulses by default";
    EXPECT_GT(normal.worstLag, 5.0f) << "the chase camera swings after the turn by default";
    EXPECT_LT(calm.guideScaleSpread, 1e-3f);
    EXPECT_LT(calm.promptScaleSpread, 1e-3f);
    EXPECT_LT(calm.worstLag, 0.5f);
    EXPECT_TRUE(normal.arrowShown);
    EXPECT_TRUE(calm.arrowShown) << "less motion keeps the arrows";
}

Motion Accessibility::WatchMotion(bool reduced) {
    Prefs::SetInt(keys::ReducedMotion, reduced ? 1 : 0);
    // The corn field's level: its guide stands over the field.
    Level_Changer& lc = OpenLevel(3);
    Confirm(lc);
    Run(1);
    Motion m{0, 0, 0, false};
    // A guide and a touch prompt shown, as the scripts show them.
    GuideMotion* guide = FindObjectOfType<GuideMotion>(true);
    EXPECT_NE(guide, nullptr);
    Animator* anim = guide ? guide->GetComponent<Animator>() : nullptr;
    if (anim) {
        anim->SetBool(AnimatorParameters::ScaleInOut, true);
    }
    ScalePulse* prompt = nullptr;
    for (ScalePulse* p : FindObjectsOfType<ScalePulse>(true)) {
        prompt = p;
    }
    EXPECT_NE(prompt, nullptr);
    if (prompt) {
        prompt->object().SetActive(true);
        prompt->SetEnabled(true);
    }
    Run(1);  // settled into the shown state
    CameraController* camera = FindObjectOfType<CameraController>();
    EXPECT_NE(camera, nullptr);
    InputFeed& input = feed();
    input.SetAxis(ActionNames::Vertical, InputSources::Script, 1);
    input.SetAxis(ActionNames::Horizontal, InputSources::Script, 1);
    float guideMin = 10, guideMax = -10, promptMin = 10, promptMax = -10;
    for (int i = 0; i < 240; ++i) {
        Step();
        if (anim) {
            const float s = anim->transform().localScale().x;
            guideMin = std::min(guideMin, s);
            guideMax = std::max(guideMax, s);
        }
        if (prompt) {
            const float s = prompt->transform().localScale().x;
            promptMin = std::min(promptMin, s);
            promptMax = std::max(promptMax, s);
        }
        if (camera && camera->mode == CameraController::Mode::SmoothFollow) {
            const float yaw = camera->transform().eulerAngles().y;
            const float lag = std::fabs(std::remainder(yaw - camera->m_smoothTargetAngle, 360.0f));
            m.worstLag = std::max(m.worstLag, lag);
        }
    }
    input.SetAxis(ActionNames::Vertical, InputSources::Script, 0);
    input.SetAxis(ActionNames::Horizontal, InputSources::Script, 0);
    m.guideScaleSpread = guideMax - guideMin;
    m.promptScaleSpread = promptMax - promptMin;
    for (DirectionalArrow* arrow : FindObjectsOfType<DirectionalArrow>(true)) {
        m.arrowShown = m.arrowShown || arrow->object().activeInHierarchy();
    }
    return m;
}

}  // namespace
}  // namespace furrow
