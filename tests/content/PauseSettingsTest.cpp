// The sandbox's pause overlay and the settings panel, through the player's inputs: Escape
// holds the farm behind the overlay, its buttons resume, restart and quit; a remapped key is
// saved, survives a reload and drives its action, and a key already in use is refused.

#include "content/PauseMenu.h"
#include "content/PlayerSettings.h"
#include "content/Scenes.h"
#include "content/SettingsPanel.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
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

    Press("Pause");
    EXPECT_FALSE(Application::QuitRequested());
    Click("PauseCanvas", "PauseDim/PausePanel/Quit");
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
