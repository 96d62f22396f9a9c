// The bound key or pad button beside each control's name, in the real scenes: the HUD's
// buttons take a key rebound in the settings at once and the pad's names once a pad is used,
// HOW TO PLAY lists the controls' keys, and the objective lines that name a control carry its
// key, also while they are typed out letter by letter.

#include <string>
#include <string_view>

#include "content/scenes/Scenes.h"
#include "engine/app/Application.h"
#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/SettingsPanel.h"
#include "game/hud/ControlHintText.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
constexpr InputSourceId kPad = 100;

class ControlHintsTest : public FarmTest {
protected:
    ~ControlHintsTest() override { Application::ResetQuit(); }

    // A text that names controls, by its object's name.
    static std::string Shown(std::string_view name) {
        for (ControlHintText* hint : FindObjectsOfType<ControlHintText>(true)) {
            if (hint->object().name() == name) {
                return hint->object().GetComponent<Text>()->text;
            }
        }
        ADD_FAILURE() << "no text " << name << " names controls";
        return {};
    }
    void TapPath(std::string_view path) {
        SceneObject* o = FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        Tap(*o);
    }
    // A pad button bound to nothing: the pad is in use, nothing else happens.
    void TouchThePad() {
        feed().SetPadButton(PadButton::RightStick, kPad, true);
        Step();
        feed().SetPadButton(PadButton::RightStick, kPad, false);
        Step();
    }
    void OpenLevel(int level) {
        RegisterScenes(engine.scenes(), {}, kLevels);
        Level_Manager::levels = level;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(std::string(SceneNames::Gameplay)));
        Step(2);
    }
};

TEST_F(ControlHintsTest, HudButtonsFollowARebindAndTheDeviceLastUsed) {
    OpenSandbox();
    EXPECT_EQ(Shown("MountButtonLabel"), "MOUNT [E]");
    EXPECT_EQ(Shown("StartButtonLabel"), "START [F]");
    EXPECT_EQ(Shown("BrakeButtonLabel"), "BRAKE [Space]");
    EXPECT_EQ(Shown("ChangeVehicleLabel"), "VEHICLE [Tab]");

    // The hitch onto G through the settings panel: the button says so while the panel is
    // still up, the game held behind it.
    Press("Pause");
    TapPath("PauseCanvas/PauseDim/PausePanel/Settings");
    EXPECT_EQ(Shown("MountButtonLabel"), "MOUNT") << "a finger on the screen names no key";
    TapPath("SettingsCanvas/SettingsPanel/Remap5");
    feed().PressKey(Key::G);
    Step(2);
    ASSERT_EQ(InputSystem::Current()->feed().bindings().KeysOf("Mount"),
              (std::vector<Key>{Key::G}));
    EXPECT_EQ(Shown("MountButtonLabel"), "MOUNT [G]");
    EXPECT_EQ(Shown("StartButtonLabel"), "START [F]");

    TouchThePad();
    EXPECT_EQ(Shown("MountButtonLabel"), "MOUNT (A)");
    EXPECT_EQ(Shown("StartButtonLabel"), "START (X)");
    EXPECT_EQ(Shown("ChangeVehicleLabel"), "VEHICLE (Y)");

    feed().PressKey(Key::Q);
    Step(2);
    EXPECT_EQ(Shown("MountButtonLabel"), "MOUNT [G]") << "back at the keys";
}

TEST_F(ControlHintsTest, HowToPlayListsTheBoundControls) {
    OpenLevel(0);
    Level_Changer::instance()->OnHelpClick();
    Step(2);
    const std::string keys = Shown("HelpText");
    for (const char* expected : {"DRIVE [W/S]", "STEER [A/D]", "BRAKE [Space]", "MOUNT [E]",
                                 "START [F]", "VEHICLE [Tab]", "CAMERA [C]", "PAUSE [Esc]"}) {
        EXPECT_NE(keys.find(expected), std::string::npos) << expected << " in\n" << keys;
    }

    KeyBindings rebound = feed().bindings();
    ASSERT_FALSE(rebound.Rebind("Start", 0, Key::R).has_value());
    ASSERT_FALSE(rebound.Rebind("Vertical", 1, Key::I).has_value());
    feed().SetBindings(rebound);
    Step();
    const std::string after = Shown("HelpText");
    EXPECT_NE(after.find("START [R]"), std::string::npos) << after;
    EXPECT_NE(after.find("DRIVE [I/S]"), std::string::npos) << after;

    TouchThePad();
    const std::string pad = Shown("HelpText");
    for (const char* expected :
         {"DRIVE (Left stick)", "MOUNT (A)", "START (X)", "BRAKE (B)", "PAUSE (Start)"}) {
        EXPECT_NE(pad.find(expected), std::string::npos) << expected << " in\n" << pad;
    }
    EXPECT_EQ(pad.find('['), std::string::npos) << "no key left among the pad's buttons";
}

TEST_F(ControlHintsTest, ObjectiveLinesCarryTheKeyOfTheControlTheyName) {
    OpenLevel(0);
    TapPath("LevelCanvas/ObjectivePanel/Ok");
    feed().PressKey(Key::Q);  // back at the keys after the tap
    vHUDController& hud = *vHUDController::instance();
    hud.SetMessage("Drive to the gate and press MOUNT to open it", 0);
    Run(1.5f);
    EXPECT_EQ(hud.banners[0].msg->text, "Drive to the gate and press MOUNT [E] to open it");
    // Replaced: the old line reads DONE as it goes, the new one gets its own key.
    hud.SetMessage("START the machine", 0);
    Step(2);
    EXPECT_EQ(hud.banners[0].msg->text, "DONE");
    Run(1.5f);
    EXPECT_EQ(hud.banners[0].msg->text, "START [F] the machine");

    // The objective banner types its line a letter at a time; the key is named once, beside
    // the whole word only.
    Level_Manager::instance()->ShowUI_Banners(std::string("Press MOUNT beside the STARTER"),
                                              std::nullopt, std::nullopt);
    Run(4);
    EXPECT_EQ(Level_Manager::instance()->ObjBanner.msg->text, "Press MOUNT [E] beside the STARTER");
}

}  // namespace
}  // namespace furrow::content::test
