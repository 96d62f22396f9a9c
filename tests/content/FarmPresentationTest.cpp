// The farm's screen: HUD slots that slide by "Animate", the fade image, banners that stay
// visible while the game canvas is hidden, the named sounds, and the level frame's panels.

#include "content/ui/MenuTheme.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/hud/DirectionalArrow.h"
#include "game/level/MissionDescription.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

// Opens the farm scene, triggers its HUD, fades, arrow, banner and level panels, runs frames, and
// reads the result back from the live UI objects. Slides, fades and typing take time, so a check
// on them follows enough frames for the movement to finish. Most tests call the HUD or
// Level_Manager directly on a farm that runs at once; the last one keeps the level flow and goes
// through taps and the pause button, with Time::timeScale telling whether the game is held.
float SlotX(const Message& slot) {
    return slot.anim->GetComponent<RectTransform>()->anchoredPosition.x;
}

TEST_F(FarmTest, BannerAndCounterSlotsSlideInAndOutByAnimate) {
    Open();
    vHUDController& hud = *farm.hud;
    ASSERT_EQ(hud.banners.size(), 2u);
    ASSERT_EQ(hud.counter.size(), 2u);
    struct Slot {
        // Refers to the HUD's own entry, so the same list serves for the hidden, shown and hidden
        // again checks.
        const Message& slot;
        float shown, hidden;
    };
    const std::vector<Slot> slots = {
        {hud.banners[0], FarmAssets::kBannerShownX, FarmAssets::kBannerHiddenX},
        {hud.banners[1], FarmAssets::kBannerShownX, FarmAssets::kBannerHiddenX},
        {hud.counter[0], FarmAssets::kCounterShownX, FarmAssets::kCounterHiddenX},
        {hud.counter[1], FarmAssets::kCounterShownX, FarmAssets::kCounterHiddenX},
    };
    for (const Slot& s : slots) {
        EXPECT_FLOAT_EQ(SlotX(s.slot), s.hidden) << "slots start off screen";
    }

    for (int i = 0; i < 2; ++i) {
        hud.SetMessage("Plough the wheat field", i);
        hud.ShowCount(0, 3, 5, i, true);
    }
    Run(1.6f);
    for (const Slot& s : slots) {
        EXPECT_NEAR(SlotX(s.slot), s.shown, 0.5f);
    }
    EXPECT_EQ(hud.banners[1].msg->text, "Plough the wheat field");
    // Both numbers are padded to two digits: 3 of 5 reads 03/05.
    EXPECT_EQ(hud.counter[1].msg->text, "03/05");

    for (int i = 0; i < 2; ++i) {
        hud.ClearMessage(i);
        hud.ShowCount(0, 0, 5, i, false);
    }
    Run(0.6f);
    for (const Slot& s : slots) {
        EXPECT_NEAR(SlotX(s.slot), s.hidden, 0.5f);
    }
}

TEST_F(FarmTest, EachFadeDarkensTheScreenAndTheOutwardOnesClearItAgain) {
    Open();
    Level_Manager& level = *farm.levelManager;
    const Image& image = *level.FadeImg->GetComponent<Image>();
    EXPECT_FALSE(image.enabled());
    // The level's end (FadeIn) only dims: its result panel stands over a farm still seen.
    struct Case {
        void (Level_Manager::*fade)();
        float endAlpha;
        // The highest alpha reached on the way, which for FadeIn is also where it ends.
        float darkest;
    } cases[] = {{&Level_Manager::FadeOut, 0, 1},
                 {&Level_Manager::FadeInOut, 0, 1},
                 {&Level_Manager::FadeIn, FarmAssets::kEndFadeAlpha, FarmAssets::kEndFadeAlpha}};
    // The fades run one after another on the same image with no reset between them. FadeOut and
    // FadeInOut both end at alpha 0, so each following fade begins from a clear screen; FadeIn,
    // which stays dimmed, comes last.
    for (const Case& c : cases) {
        (level.*c.fade)();
        EXPECT_TRUE(image.enabled());
        float darkest = 0;
        // Alpha is sampled after every frame because the outward fades finish at 0, and their end
        // value alone would not show that they had reached 1.
        for (int i = 0; i < 120; ++i) {
            Step();
            darkest = std::max(darkest, image.color.w);
        }
        EXPECT_GT(darkest, c.darkest - 0.1f);
        // The upper bound matters for FadeIn: going past kEndFadeAlpha to full black would fail
        // here even if the image settled at the right value afterwards.
        EXPECT_LE(darkest, c.darkest + 0.01f);
        EXPECT_NEAR(image.color.w, c.endAlpha, 0.01f);
        EXPECT_FALSE(image.raycastTarget) << "a dark screen must not eat the next touch";
    }
}

TEST_F(FarmTest, TheGoalArrowShowsOnScreenWhicheverVehicleIsDriven) {
    Open();
    Level_Manager& level = *farm.levelManager;
    ASSERT_FALSE(level.directionalArrow.empty());
    // Gives the arrows a goal to point at before the vehicles are switched.
    level.UpdateDirectionalArrow(farm.Field("CornField")->transform());
    const Vec2 screen = Screen::size();
    for (int driven : {0, 2}) {
        SCOPED_TRACE(driven);
        level.CycleVehicles(driven);
        Run(1);
        for (const Ref<DirectionalArrow>& arrow : level.directionalArrow) {
            ASSERT_TRUE(arrow->object().activeInHierarchy());
            const Vec3 at = farm.camera->WorldToScreenPoint(arrow->transform().position(), screen);
            // A point behind the camera can still project to x and y inside the screen, so its
            // depth is checked against the near plane first.
            EXPECT_GT(at.z, farm.camera->nearClipPlane);
            EXPECT_TRUE(at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y)
                << at.x << ", " << at.y;
        }
    }
}

TEST_F(FarmTest, TheObjectiveBannerTypesWhileTheGameCanvasIsHidden) {
    Open();
    // The cast is to a reference, so any other audio device throws std::bad_cast here instead of
    // giving a null to test for.
    auto& recorder = dynamic_cast<RecordingAudioDevice&>(AudioSystem::Find()->device());
    Level_Manager& level = *farm.levelManager;
    level.ShowUI_Banners(std::string("Go"));
    Step();
    EXPECT_FALSE(level.playerUI[0]->activeSelf());
    EXPECT_TRUE(level.ObjBanner.banner->activeInHierarchy()) << "not under the hidden canvas";
    Run(0.5f);
    EXPECT_EQ(level.ObjBanner.msg->text, "Go");
    // One typing sound for each letter: Go has two.
    EXPECT_EQ(recorder.VoicesOf("Typing").size(), 2u);
    EXPECT_EQ(recorder.VoicesOf("Button").size(), 1u) << "the banner clicks as it opens";
}

TEST_F(FarmTest, WithTheLevelFrameTheLevelWaitsBehindItsObjectivePanel) {
    // Default options keep the level flow that a plain Open() switches off through NoLevelFrame.
    FarmSceneOptions options;
    options.levelIndex = 2;
    Open(options);
    Level_Changer& changer = *farm.levelChanger;
    SceneObject& objective = *changer.panels[3];
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(objective.activeSelf());
    EXPECT_TRUE(changer.mask->activeSelf());
    EXPECT_EQ(changer.objectiveText->text, MissionDescription::Objective_Text[2]);
    EXPECT_EQ(objective.GetComponent<MissionDescription>()->reward->text, "1100")
        << "what the level pays in all";

    // The tap is handled although timeScale is 0, so frames still take input while the game is
    // held.
    Tap(objective.transform().Find("Ok")->object());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(objective.activeSelf());
    EXPECT_FALSE(changer.mask->activeSelf());
    Run(2);
    // Two seconds after 05:00 the clock reads about 04:58. Comparing only the first four
    // characters accepts anything from 04:50 to 04:59, so the exact frame of a tick does not
    // matter.
    EXPECT_EQ(changer.timeText->text.substr(0, 4), "04:5") << "the clock runs from 05:00";

    Tap(*FindObject("GameCanvas/LevelBar/PauseButton"));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(changer.panels[0]->activeSelf());
    SceneObject& sound = changer.panels[0]->transform().Find("Sound")->object();
    EXPECT_EQ(farm.audio->soundText->text, "Sounds : On");
    Tap(sound);
    // The stored value runs opposite to the label: 1 means off, and the label read On before
    // anything had been stored.
    EXPECT_EQ(Prefs::GetInt("soundStatus", 0), 1);
    // The label and the icon follow the setting; the button keeps its rounded body.
    EXPECT_EQ(farm.audio->soundText->text, "Sounds : Off");
    EXPECT_EQ(sound.transform().Find("SoundIcon")->object().GetComponent<Image>()->sprite,
              theme::Icon(theme::IconId::SoundOff));
    EXPECT_EQ(sound.GetComponent<Image>()->sprite, theme::RoundedBody());
    // Goes in as a button press instead of a touch, and with the pause panel already up it resumes
    // the game.
    Press("Pause");
    EXPECT_EQ(Time::timeScale, 1) << "the pause key takes the same road";
    EXPECT_FALSE(changer.panels[0]->activeSelf());
}

}  // namespace
}  // namespace furrow::content::test
