// How the level's HUD, its panels and the settings panel lie on screen, in the real scenes:
// nothing of the HUD over anything else or under the top advert, at the smallest and a large
// window and at both ends of the UI scale; the panels centred and solid over a dimmed game;
// one settings panel with the same rows from the menu and from a level, its sound slider
// dragged like a slider, and tilt never shown as chosen without a sensor.

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/ads/AdTypes.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/controls/SettingsPanel.h"
#include "game/frontend/UI_Handler.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{800, 400}, {1920, 1080}};
constexpr float kScales[] = {0.75f, 1.0f, 2.0f};

bool Overlaps(const Rect& a, const Rect& b) {
    // Edges that touch are apart; half a pixel absorbs rounding.
    return a.xMin() < b.xMax() - 0.5f && a.xMax() > b.xMin() + 0.5f && a.yMin() < b.yMax() - 0.5f &&
           a.yMax() > b.yMin() + 0.5f;
}

bool OnScreen(const Rect& r, Size s) {
    return r.xMin() >= -0.5f && r.yMin() >= -0.5f &&
           r.xMax() <= static_cast<float>(s.width) + 0.5f &&
           r.yMax() <= static_cast<float>(s.height) + 0.5f;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    const float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// What an element draws: the union of every visible image and text in it, its own included.
std::optional<Rect> DrawnRect(const SceneObject& o) {
    if (!o.activeInHierarchy()) {
        return std::nullopt;
    }
    std::optional<Rect> out;
    auto add = [&](const Rect& r) { out = out ? Union(*out, r) : r; };
    const auto* rt = o.GetComponent<RectTransform>();
    if (const auto* image = o.GetComponent<Image>();
        rt && image && image->enabled() && image->color.w > 0.01f) {
        add(rt->screenRect());
    }
    if (const auto* text = o.GetComponent<Text>();
        rt && text && text->enabled() && !text->text.empty()) {
        add(rt->screenRect());
    }
    for (Transform* child : o.transform().children()) {
        if (std::optional<Rect> r = DrawnRect(child->object())) {
            add(*r);
        }
    }
    return out;
}

class UiLayoutTest : public FarmTest {
protected:
    UiLayoutTest() : _screen(Screen::size()) {}
    ~UiLayoutTest() override {
        Canvas::uiScale = 1;
        UI_Handler::tiltSensorAvailable = false;
        Screen::SetSize(static_cast<int>(_screen.x), static_cast<int>(_screen.y));
        Application::ResetQuit();
    }

    // The window at `size`, the UI at `scale` as the settings would have it.
    void Use(Size size, float scale) {
        Screen::SetSize(size.width, size.height);
        Prefs::SetFloat("UiScale", scale);
        Canvas::uiScale = scale;
    }
    // A level as the menu opens it, its objective panel confirmed.
    void OpenLevel(int level) {
        RegisterScenes(engine.scenes(), {}, kLevels);
        Level_Manager::levels = level;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(std::string(SceneNames::Gameplay)));
        Step(2);
    }
    void OpenMenu() {
        RegisterScenes(engine.scenes(), {}, kLevels);
        // Past the consent question, so the menu's own panels are in front.
        Prefs::SetInt("TermsShown", 1);
        Prefs::SetInt("Abc", 1);
        ASSERT_TRUE(engine.scenes().LoadSceneNow("MainMenu 1"));
        Step(2);
    }
    static SceneObject& Object(std::string_view path) {
        SceneObject* o = FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // A tap as the event system takes it, in one frame.
    void TapPath(std::string_view path) {
        const Rect r = RectOf(path);
        engine.GetSystem<UiEventSystem>()->Tap(r.center());
        Step();
    }
    static Rect RectOf(std::string_view path) {
        return Object(path).GetComponent<RectTransform>()->screenRect();
    }
    static SettingsPanel& Settings() {
        const auto open = FindObjectsOfType<SettingsPanel>();
        EXPECT_FALSE(open.empty());
        return *open.front();
    }
    // The settings panel's rows: each control's name and what it is.
    static std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (Transform* c : Object("SettingsCanvas/SettingsPanel").transform().children()) {
            const SceneObject& o = c->object();
            const char* kind = o.GetComponent<Slider>()   ? "slider"
                               : o.GetComponent<Button>() ? "button"
                                                          : "shown";
            out.push_back(o.name() + " " + kind);
        }
        return out;
    }

private:
    Vec2 _screen;
};

// Level 8 with both objective banners and both counters up, the machine hitched and working
// (both indicators lit), a tutorial line shown and the top advert's slot taken: every widget of the
// HUD, its touch controls and the level's bar stays on screen, clear of the advert and of every
// other one.
TEST_F(UiLayoutTest, NothingOnTheHudOverlapsAtEitherSizeAndEitherEndOfTheUiScale) {
    for (const Size& size : kSizes) {
        for (float scale : kScales) {
            SCOPED_TRACE(testing::Message()
                         << size.width << " x " << size.height << " at " << scale * 100 << " %");
            Use(size, scale);
            OpenLevel(7);
            TapPath("LevelCanvas/ObjectivePanel/Ok");
            vHUDController& hud = *vHUDController::instance();
            for (int i = 0; i < 2; ++i) {
                hud.SetMessage("Bring the trolley of corn to the market square", i);
                hud.ShowCount(0, 3, 12, i, true);
            }
            hud.MachineMounted(true);
            hud.MachineReady(true);
            Level_Manager::instance()->ShowTutorial_Banner("Drive onto the field and press START");
            Run(2);
            // No machine is hitched, so the level turns the indicators off again as it runs:
            // light them for the walk.
            hud.MachineMounted(true);
            hud.MachineReady(true);

            const AdRect slot =
                BannerSlotRect(AdSize::Banner(), AdPosition::Top, static_cast<float>(size.width),
                               static_cast<float>(size.height));
            const Rect advert{slot.x, slot.y, slot.width, slot.height};
            std::vector<std::pair<std::string, Rect>> widgets;
            for (const char* container :
                 {"GameCanvas/HUD", "GameCanvas/HUD/TouchControls", "GameCanvas/LevelBar"}) {
                for (Transform* c : Object(container).transform().children()) {
                    const SceneObject& o = c->object();
                    // Layers that cover the screen on purpose: the touch area, the flash, the
                    // cut-scene bars and the containers walked themselves.
                    const std::string name = o.name();
                    if (name == "TouchControls" || name == "TouchPad" || name == "DamageFlash" ||
                        name == "CinematicBorder") {
                        continue;
                    }
                    if (std::optional<Rect> r = DrawnRect(o)) {
                        widgets.emplace_back(std::string(container) + "/" + name, *r);
                    }
                }
            }
            // Shown over the HUD, from a canvas of its own.
            widgets.emplace_back("BannerCanvas/TutorialBanner",
                                 *DrawnRect(Object("BannerCanvas/TutorialBanner")));
            ASSERT_GE(widgets.size(), 15u) << "banners, counters, the bar and the controls";
            for (const char* lit :
                 {"GameCanvas/HUD/MachineMounted", "GameCanvas/HUD/MachineReady"}) {
                EXPECT_TRUE(
                    std::ranges::any_of(widgets, [&](const auto& w) { return w.first == lit; }))
                    << lit << " is not lit for the walk";
            }
            for (size_t i = 0; i < widgets.size(); ++i) {
                const auto& [name, r] = widgets[i];
                EXPECT_TRUE(OnScreen(r, size)) << name << " is off the screen";
                EXPECT_FALSE(Overlaps(r, advert)) << name << " is under the advert";
                for (size_t j = i + 1; j < widgets.size(); ++j) {
                    // The vehicle button draws its icon over its own rounded body.
                    if (name.ends_with("ChangeVehicleBody") &&
                        widgets[j].first.ends_with("ChangeVehicle")) {
                        continue;
                    }
                    EXPECT_FALSE(Overlaps(r, widgets[j].second))
                        << name << " over " << widgets[j].first;
                }
            }
        }
    }
}

// The objective, pause, help and result panels, and the settings panel over the pause panel:
// each in the middle of the window, whole on it, solid, with the game dimmed behind it.
TEST_F(UiLayoutTest, EachPanelIsCentredWholeAndSolidOverADimmedGame) {
    for (const Size& size : kSizes) {
        for (float scale : {1.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message()
                         << size.width << " x " << size.height << " at " << scale * 100 << " %");
            Use(size, scale);
            OpenLevel(7);
            Level_Changer& changer = *Level_Changer::instance();
            const Vec2 middle{static_cast<float>(size.width) / 2,
                              static_cast<float>(size.height) / 2};
            // The top advert stays drawn over everything: nothing on a panel is under it.
            const AdRect slot =
                BannerSlotRect(AdSize::Banner(), AdPosition::Top, static_cast<float>(size.width),
                               static_cast<float>(size.height));
            const Rect advert{slot.x, slot.y, slot.width, slot.height};
            auto expectCentred = [&](std::string_view path) {
                for (Transform* c : Object(path).transform().children()) {
                    if (std::optional<Rect> r = DrawnRect(c->object())) {
                        EXPECT_TRUE(OnScreen(*r, size)) << c->object().name() << " is cut off";
                        EXPECT_FALSE(Overlaps(*r, advert))
                            << path << "/" << c->object().name() << " is under the advert";
                    }
                }
                const Rect r = RectOf(path);
                EXPECT_NEAR(r.x + r.width / 2, middle.x, 1) << path;
                EXPECT_NEAR(r.y + r.height / 2, middle.y, 1) << path;
                EXPECT_TRUE(OnScreen(r, size)) << path << " is cut off";
                EXPECT_FLOAT_EQ(Object(path).GetComponent<Image>()->color.w, 1) << path;
            };
            for (size_t panel = 0; panel < changer.panels.size(); ++panel) {
                changer.panels[panel]->SetActive(true);
                Step();
                expectCentred("LevelCanvas/" + changer.panels[panel]->name());
                changer.panels[panel]->SetActive(false);
            }
            EXPECT_TRUE(changer.mask->activeSelf()) << "the objective panel opens over the mask";
            EXPECT_GT(changer.mask->GetComponent<Image>()->color.w, 0.4f);

            changer.panels[0]->SetActive(true);
            TapPath("LevelCanvas/PausePanel/Settings");
            expectCentred("SettingsCanvas/SettingsPanel");
            const Image& shade = *Object("SettingsCanvas/SettingsShade").GetComponent<Image>();
            EXPECT_GT(shade.color.w, 0.4f) << "what lies under the settings is dimmed";
        }
    }
}

// The UI scale is saved with the other settings, and grows or shrinks the HUD's canvas as far
// as its layout still fits the window.
TEST_F(UiLayoutTest, TheUiScaleIsSavedAndScalesTheHudWithinWhatFits) {
    Use({1920, 1080}, 1);
    OpenLevel(7);
    const Canvas& hud = *Object("GameCanvas").GetComponent<Canvas>();
    const float base = hud.scaleFactor();
    TapPath("LevelCanvas/ObjectivePanel/Ok");
    Level_Changer::instance()->OnPauseClick();
    Step();
    TapPath("LevelCanvas/PausePanel/Settings");
    EXPECT_EQ(Settings().uiScale->text, "UI SCALE 100%");
    for (int i = 0; i < 6; ++i) {
        TapPath("SettingsCanvas/SettingsPanel/UiScaleUp");
    }
    EXPECT_EQ(Settings().uiScale->text, "UI SCALE 200%") << "held at the top of the range";
    EXPECT_FLOAT_EQ(Prefs::GetFloat("UiScale"), 2);
    EXPECT_GT(hud.scaleFactor(), base * 1.1f);
    for (int i = 0; i < 8; ++i) {
        TapPath("SettingsCanvas/SettingsPanel/UiScaleDown");
    }
    EXPECT_EQ(Settings().uiScale->text, "UI SCALE 75%");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("UiScale"), 0.75f);
    EXPECT_NEAR(hud.scaleFactor(), base * 0.75f, 1e-4f);
}

// The main menu's SETTINGS and a level's pause panel open one panel: the same rows, in the
// same order, each the same kind of control.
TEST_F(UiLayoutTest, TheMenuAndALevelOpenTheSameSettingsRows) {
    Use({1280, 720}, 1);
    OpenMenu();
    TapPath("MenuCanvas/Home/HomeCard/Settings");
    ASSERT_TRUE(Object("SettingsCanvas").activeSelf());
    std::vector<std::string> fromMenu = Rows();
    // Only the menu links to the privacy policy.
    std::erase(fromMenu, "PrivacyPolicy button");
    for (const char* row :
         {"UiScaleUp button", "Quality button", "FrameCap button", "WindowSize button",
          "Remap0 button", "VolumeSlider slider", "Tilt button"}) {
        EXPECT_NE(std::find(fromMenu.begin(), fromMenu.end(), row), fromMenu.end()) << row;
    }
    TapPath("SettingsCanvas/SettingsPanel/Back");
    EXPECT_EQ(FindObject("SettingsCanvas"), nullptr) << "closed";
    EXPECT_TRUE(Object("MenuCanvas/Home").activeSelf()) << "back on the home panel";

    OpenLevel(0);
    TapPath("LevelCanvas/ObjectivePanel/Ok");
    Level_Changer::instance()->OnPauseClick();
    Step();
    TapPath("LevelCanvas/PausePanel/Settings");
    EXPECT_EQ(Rows(), fromMenu);
}

// The menu's sound row is a slider: a finger, or the mouse, put down on it and dragged sets
// the volume where it lets go, saved and heard; the on/off switch beside it still mutes.
TEST_F(UiLayoutTest, DraggingTheSoundSliderSetsTheVolume) {
    Use({1280, 720}, 1);
    struct Pointer {
        const char* name;
        void (*down)(InputFeed&, Vec2);
        void (*move)(InputFeed&, Vec2);
        void (*up)(InputFeed&, Vec2);
    } const pointers[] = {
        {"finger", [](InputFeed& f, Vec2 at) { f.BeginTouch(3, at); },
         [](InputFeed& f, Vec2 at) { f.MoveTouch(3, at); },
         [](InputFeed& f, Vec2 at) { f.EndTouch(3, at); }},
        {"mouse",
         [](InputFeed& f, Vec2 at) {
             f.SetPointer(at);
             f.SetMouseButton(0, true);
         },
         [](InputFeed& f, Vec2 at) { f.SetPointer(at); },
         [](InputFeed& f, Vec2 at) {
             f.SetPointer(at);
             f.SetMouseButton(0, false);
         }},
    };
    for (const Pointer& p : pointers) {
        SCOPED_TRACE(p.name);
        Prefs::SetFloat("MasterVolume", 1);
        OpenMenu();
        TapPath("MenuCanvas/Home/HomeCard/Settings");
        const Rect track = RectOf("SettingsCanvas/SettingsPanel/VolumeSlider");
        const float y = track.y + track.height / 2;
        p.down(feed(), {track.xMax() - 2, y});
        Step();
        for (float t : {0.8f, 0.5f, 0.3f}) {
            p.move(feed(), {track.x + track.width * t, y});
            Step();
        }
        p.up(feed(), {track.x + track.width * 0.3f, y});
        Step(2);
        EXPECT_NEAR(Prefs::GetFloat("MasterVolume"), 0.3f, 0.03f);
        EXPECT_NEAR(AudioListener::playerVolume, 0.3f, 0.03f);
        EXPECT_EQ(Settings().volume->text, "VOLUME 30%");
    }

    TapPath("SettingsCanvas/SettingsPanel/Sound");
    EXPECT_EQ(Prefs::GetInt("soundStatus"), 1);
    EXPECT_EQ(Settings().sound->text, "SOUND: OFF");
    Step();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
    TapPath("SettingsCanvas/SettingsPanel/Sound");
    Step();
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);
    EXPECT_NEAR(Prefs::GetFloat("MasterVolume"), 0.3f, 0.03f) << "the volume is kept";
}

// Tilt shows as chosen only on a device with a tilt sensor: a saved tilt choice on the
// desktop shows drag, and TILT cannot be pressed there.
TEST_F(UiLayoutTest, TiltIsNotShownAsChosenWithoutASensor) {
    Use({1280, 720}, 1);
    struct Case {
        bool sensor;
        int saved;
        bool tiltShown;
    } const cases[] = {{false, 1, false}, {false, 0, false}, {true, 1, true}, {true, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensor " << c.sensor << ", saved " << c.saved);
        UI_Handler::tiltSensorAvailable = c.sensor;
        Prefs::SetInt("controlUsed", c.saved);
        OpenMenu();
        TapPath("MenuCanvas/Home/HomeCard/Settings");
        SettingsPanel& panel = Settings();
        EXPECT_EQ(panel.tiltChosen(), c.tiltShown);
        EXPECT_EQ(panel.tiltChoice->color, c.tiltShown ? panel.onColour : panel.offColour);
        EXPECT_EQ(panel.dragChoice->color, c.tiltShown ? panel.offColour : panel.onColour);
        EXPECT_EQ(panel.tiltButton->interactable, c.sensor);
        TapPath("SettingsCanvas/SettingsPanel/Tilt");
        EXPECT_EQ(panel.tiltChosen(), c.sensor) << "a press chooses tilt only with a sensor";
    }
}

}  // namespace
}  // namespace furrow::content::test
