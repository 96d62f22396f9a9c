// The sandbox's pause overlay and the settings panel, through the player's inputs: Escape
// holds the farm behind the overlay, its buttons resume, restart and quit; a remapped key or
// pad button is saved, survives a reload and drives its action, and one already in use is
// refused; the frame cap and the window size are saved and handed to the desktop at once.

#include "content/scenes/Scenes.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/controls/PlayerSettings.h"
#include "game/controls/SettingsPanel.h"
#include "game/hud/PauseMenu.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

class PauseSettingsTest : public FarmTest {
protected:
    ~PauseSettingsTest() override { Application::ResetQuit(); }
    void OpenSandbox() {
        RegisterScenes(engine.scenes());
        ASSERT_TRUE(engine.scenes().LoadSceneNow(std::string(kFarmScene)));
        Step(2);
    }
    SceneObject* Find(std::string_view name) {
        for (Transform* r : engine.scenes().active().roots()) {
            if (r->object().name() == name) {
                return &r->object();
            }
        }
        return nullptr;
    }
    // Clicks a button of the overlay by its name under the given root.
    void Click(std::string_view root, std::string_view button) {
        SceneObject* r = Find(root);
        ASSERT_NE(r, nullptr) << root;
        Transform* b = r->transform().Find(button);
        ASSERT_NE(b, nullptr) << button;
        Tap(b->object());
    }
    SceneObject& PauseCanvas() { return *Find("PauseCanvas"); }
    SettingsPanel* Settings() {
        const auto open = FindObjectsOfType<SettingsPanel>();
        return open.empty() ? nullptr : open.front();
    }
};

TEST_F(PauseSettingsTest, EscapeShowsTheOverlayAndItsButtonsResumeRestartAndQuit) {
    OpenSandbox();
    ASSERT_NE(Find("PauseCanvas"), nullptr);
    EXPECT_FALSE(PauseCanvas().activeSelf());
    feed().PressKey(Key::Escape);
    Step(2);
    EXPECT_TRUE(PauseCanvas().activeSelf()) << "nothing on screen while paused";
    EXPECT_EQ(Time::timeScale, 0);

    Click("PauseCanvas", "PauseDim/PausePanel/Resume");
    EXPECT_FALSE(PauseCanvas().activeSelf());
    EXPECT_EQ(Time::timeScale, 1);

    // Restart: the tractor stands where the sandbox starts it again.
    SceneObject* tractor = Level_Manager::instance()->playerVehicles[0].Get();
    tractor->GetComponent<VehicleController>()->Teleport({20, 0, -20}, Quat::Identity());
    Press("Pause");
    Click("PauseCanvas", "PauseDim/PausePanel/Restart");
    Step(2);
    EXPECT_EQ(Time::timeScale, 1);
    tractor = Level_Manager::instance()->playerVehicles[0].Get();
    EXPECT_TRUE(ApproxEqual(tractor->transform().position(), {0, 0, 0}));

    // QUIT asks first, as the menu's does: STAY keeps the game, the question's QUIT ends it.
    Press("Pause");
    Click("PauseCanvas", "PauseDim/PausePanel/Quit");
    EXPECT_FALSE(Application::QuitRequested());
    Click("PauseCanvas", "PauseDim/PausePanel/QuitQuestion/Stay");
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(PauseCanvas().activeSelf());
    Click("PauseCanvas", "PauseDim/PausePanel/Quit");
    Click("PauseCanvas", "PauseDim/PausePanel/QuitQuestion/Leave");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(PauseSettingsTest, ARemappedKeyIsSavedSurvivesAReloadAndAConflictIsRefused) {
    OpenSandbox();
    Press("Pause");
    Click("PauseCanvas", "PauseDim/PausePanel/Settings");
    SettingsPanel* panel = Settings();
    ASSERT_NE(panel, nullptr) << "the settings panel did not open";
    // "HITCH" is the sixth action of the list.
    ASSERT_EQ(panel->remaps[5].action, "Mount");
    Click("SettingsCanvas", "SettingsPanel/Remap5");
    EXPECT_TRUE(panel->waitingForKey());
    feed().PressKey(Key::G);
    Step(2);
    EXPECT_FALSE(panel->waitingForKey());
    EXPECT_EQ(panel->remaps[5].label->text, "HITCH: G");

    // Brake onto the hitch's new key: refused, said, and nothing saved changes.
    const std::string saved = Prefs::GetString("KeyBindings");
    Click("SettingsCanvas", "SettingsPanel/Remap4");
    feed().PressKey(Key::G);
    Step(2);
    EXPECT_EQ(panel->status->text, "G is already Mount: not changed");
    EXPECT_EQ(Prefs::GetString("KeyBindings"), saved);

    // Escape during a remap cancels it and leaves the panel open.
    Click("SettingsCanvas", "SettingsPanel/Remap4");
    feed().PressKey(Key::Escape);
    Step(2);
    EXPECT_FALSE(panel->waitingForKey());
    EXPECT_NE(Settings(), nullptr);

    // A fresh load of the sandbox reads the saved table: G hitches, E does nothing.
    EXPECT_EQ(PlayerSettings::Load().keyBindings, saved);
    ASSERT_TRUE(engine.scenes().LoadSceneNow(std::string(kFarmScene)));
    Step(2);
    Time::timeScale = 1;
    EXPECT_EQ(InputSystem::Current()->feed().bindings().KeysOf("Mount"),
              (std::vector<Key>{Key::G}));
    feed().SetKey(Key::G, true);
    Step();
    EXPECT_TRUE(Input::GetButton("Mount"));
    feed().SetKey(Key::G, false);
    feed().SetKey(Key::E, true);
    Step();
    EXPECT_FALSE(Input::GetButton("Mount"));
    feed().SetKey(Key::E, false);
}

TEST_F(PauseSettingsTest, APadButtonIsRemappedBesideTheKeyAndAButtonInUseIsRefused) {
    constexpr InputSourceId kPad = 100;
    auto pressPad = [&](PadButton button) {
        feed().SetPadButton(button, kPad, true);
        Step();
        feed().SetPadButton(button, kPad, false);
        Step();
    };
    OpenSandbox();
    Press("Pause");
    Click("PauseCanvas", "PauseDim/PausePanel/Settings");
    SettingsPanel* panel = Settings();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->remaps[5].action, "Mount");
    EXPECT_EQ(panel->remaps[5].padLabel->text, "PAD: A");
    EXPECT_EQ(panel->remaps[0].padLabel->text, "PAD: STICK") << "driving is the stick's";
    Click("SettingsCanvas", "SettingsPanel/PadRemap0");
    EXPECT_FALSE(panel->remapping()) << "an axis has no button to remap";

    Click("SettingsCanvas", "SettingsPanel/PadRemap5");
    EXPECT_TRUE(panel->waitingForPadButton());
    EXPECT_EQ(panel->remaps[5].padLabel->text, "PRESS A BUTTON");
    feed().PressKey(Key::G);
    Step(2);
    EXPECT_TRUE(panel->waitingForPadButton()) << "a key does not answer the pad's remap";
    pressPad(PadButton::LeftShoulder);
    EXPECT_FALSE(panel->remapping());
    EXPECT_EQ(panel->remaps[5].padLabel->text, "PAD: LeftShoulder");
    EXPECT_EQ(panel->remaps[5].label->text, "HITCH: E") << "the key stays";
    EXPECT_EQ(panel->status->text, "HITCH is now pad LeftShoulder");

    // Brake onto the hitch's new button, then onto Start: both refused and named. Start is
    // also Pause, which must not close the panel while the remap takes it.
    const std::string saved = Prefs::GetString("PadBindings");
    ASSERT_NE(saved.find("LeftShoulder Mount"), std::string::npos) << saved;
    Click("SettingsCanvas", "SettingsPanel/PadRemap4");
    pressPad(PadButton::LeftShoulder);
    EXPECT_EQ(panel->status->text, "LeftShoulder is already Mount: not changed");
    Click("SettingsCanvas", "SettingsPanel/PadRemap4");
    pressPad(PadButton::Start);
    EXPECT_EQ(panel->status->text, "Start is already Pause: not changed");
    EXPECT_EQ(Settings(), panel) << "the pad's Start closed the panel during its remap";
    EXPECT_EQ(Prefs::GetString("PadBindings"), saved);

    // Escape gives up on a pad remap too.
    Click("SettingsCanvas", "SettingsPanel/PadRemap4");
    feed().PressKey(Key::Escape);
    Step(2);
    EXPECT_FALSE(panel->remapping());
    EXPECT_EQ(panel->remaps[4].padLabel->text, "PAD: B");

    // The saved table drives the game after a reload: the left shoulder hitches, A no longer.
    ASSERT_TRUE(engine.scenes().LoadSceneNow(std::string(kFarmScene)));
    Step(2);
    Time::timeScale = 1;
    feed().SetPadButton(PadButton::LeftShoulder, kPad, true);
    Step();
    EXPECT_TRUE(Input::GetButton("Mount"));
    feed().SetPadButton(PadButton::LeftShoulder, kPad, false);
    feed().SetPadButton(PadButton::A, kPad, true);
    Step();
    EXPECT_FALSE(Input::GetButton("Mount"));
    feed().SetPadButton(PadButton::A, kPad, false);
}

TEST_F(PauseSettingsTest, FrameCapAndWindowSizeAreSavedAndHandedToTheDesktop) {
    std::vector<PlayerSettings> applied;
    PlayerSettings::applyToDesktop = [&](const PlayerSettings& s) { applied.push_back(s); };
    OpenSandbox();
    Press("Pause");
    Click("PauseCanvas", "PauseDim/PausePanel/Settings");
    SettingsPanel* panel = Settings();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->frameCap->text, "FRAME CAP: DISPLAY RATE");
    struct Cap {
        int cap;
        const char* label;
    } const cycle[] = {{30, "FRAME CAP: 30"},
                       {60, "FRAME CAP: 60"},
                       {120, "FRAME CAP: 120"},
                       {-1, "FRAME CAP: OFF"},
                       {0, "FRAME CAP: DISPLAY RATE"}};
    for (const Cap& c : cycle) {
        Click("SettingsCanvas", "SettingsPanel/FrameCap");
        EXPECT_EQ(panel->frameCap->text, c.label);
        EXPECT_EQ(Prefs::GetInt("FrameRateCap"), c.cap);
        ASSERT_FALSE(applied.empty());
        EXPECT_EQ(applied.back().frameRateCap, c.cap) << "handed over at once";
    }

    // A window size chosen while fullscreen is a window of that size.
    Click("SettingsCanvas", "SettingsPanel/Window");
    ASSERT_TRUE(applied.back().fullscreen);
    Click("SettingsCanvas", "SettingsPanel/WindowSize");
    EXPECT_FALSE(applied.back().fullscreen);
    EXPECT_EQ(applied.back().windowWidth, 1600);
    EXPECT_EQ(applied.back().windowHeight, 900);
    EXPECT_EQ(panel->window->text, "WINDOWED  1600 x 900");
    EXPECT_EQ(Prefs::GetInt("WindowWidth"), 1600);
    EXPECT_EQ(Prefs::GetInt("Fullscreen"), 0);
}

// Every control of the panel can be seen and hit: none overlaps another, all lie on the panel.
TEST_F(PauseSettingsTest, TheSettingsControlsLieOnThePanelApart) {
    OpenSandbox();
    Press("Pause");
    Click("PauseCanvas", "PauseDim/PausePanel/Settings");
    Transform* panel = Find("SettingsCanvas")->transform().Find("SettingsPanel");
    ASSERT_NE(panel, nullptr);
    const Rect area = panel->object().GetComponent<RectTransform>()->screenRect();
    std::vector<std::pair<std::string, Rect>> controls;
    for (Transform* child : panel->children()) {
        if (child->object().GetComponent<Button>()) {
            controls.emplace_back(child->object().name(),
                                  child->object().GetComponent<RectTransform>()->screenRect());
        }
    }
    ASSERT_GE(controls.size(), 30u) << "the key and pad rows, and the left column";
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& [name, r] = controls[i];
        EXPECT_TRUE(r.x >= area.x && r.y >= area.y && r.xMax() <= area.xMax() &&
                    r.yMax() <= area.yMax())
            << name << " is off the panel";
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Rect& o = controls[j].second;
            // Touching is fine; the volume and steering rows pack their buttons edge to edge.
            const float w = std::min(r.xMax(), o.xMax()) - std::max(r.x, o.x);
            const float h = std::min(r.yMax(), o.yMax()) - std::max(r.y, o.y);
            EXPECT_FALSE(w > 16 && h > 16) << name << " overlaps " << controls[j].first;
        }
    }
}

TEST_F(PauseSettingsTest, LookAndSteeringSettingsReachTheCameraAndTheVehicles) {
    PlayerSettings s;
    s.invertCameraY = true;
    s.steeringSensitivity = 0.5f;
    s.masterVolume = 0.3f;
    s.Save();
    OpenSandbox();
    auto* camera = FindObjectOfType<CameraController>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->invertVertical);
    EXPECT_FALSE(camera->invertHorizontal);
    for (VehicleController* v : FindObjectsOfType<VehicleController>()) {
        EXPECT_EQ(v->steerSensitivity, 0.5f) << v->object().name();
    }
    EXPECT_FLOAT_EQ(AudioListener::playerVolume, 0.3f);
    // Half the steering: a full push steers half as far.
    feed().SetAxis("Horizontal", InputSources::Script, 1);
    Step();
    EXPECT_FLOAT_EQ(Level_Manager::instance()
                        ->playerVehicles[0]
                        ->GetComponent<VehicleController>()
                        ->steerInput(),
                    0.5f);
    feed().SetAxis("Horizontal", InputSources::Script, 0);
    AudioListener::playerVolume = 1;
}

}  // namespace
}  // namespace furrow::content::test
