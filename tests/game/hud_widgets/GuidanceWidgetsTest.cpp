// Objective banner timing, direction arrows, the target pod's level rules, floating damage
// numbers and the touch-control icons.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/hud/DirectionalArrow.h"
#include "game/hud/Hitpoint_Text.h"
#include "game/hud/MobileControlsUI.h"
#include "game/hud/ObjectiveBanner.h"
#include "game/hud/TargetPod.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// ---------------------------------------------------------------- ObjectiveBanner

class ObjectiveBannerTest : public ::testing::Test {
protected:
    ObjectiveBannerTest() {
        // The raw pointer is taken before the device moves into the audio system, which owns it
        // from then on.
        auto device = std::make_unique<RecordingAudioDevice>();
        rec = device.get();
        engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));

        SceneObject& audioObj = CreateObject("Audio");
        audioObj.SetActive(false);
        audioObj.AddComponent<AudioSource>();
        audio = &audioObj.AddComponent<AudioManager>();
        // Two names are in play: the manager lists the sound as "Button", while the recorder is
        // asked for it by its clip name, "Click", which is what Clicks counts.
        audio->gameSounds = {{"Button", AudioClip::Tone("Click", 880, 0.1f)}};
        audioObj.SetActive(true);

        // The banner is configured while off and left off, so each test decides when it opens;
        // opening is what plays the click and starts the timer.
        banner.SetActive(false);
        objective = &banner.AddComponent<ObjectiveBanner>();
        objective->timeDelay = 4;
        objective->audio = audio;
        engine.Step(kFrame);
    }
    size_t Clicks() const { return rec->VoicesOf("Click").size(); }

    test::ScopedMemoryPrefs prefs;
    Engine engine;
    RecordingAudioDevice* rec = nullptr;
    AudioManager* audio = nullptr;
    SceneObject& banner = CreateObject("ObjectiveBanner");
    ObjectiveBanner* objective = nullptr;
};

TEST_F(ObjectiveBannerTest, ClicksOnOpeningAndHidesAfterItsDelay) {
    banner.SetActive(true);
    EXPECT_EQ(Clicks(), 1u);
    // The delay is 4 seconds, so the banner is checked just before it, at 3.9, and just after, at
    // 4.1.
    engine.RunRealSeconds(3.9f);
    EXPECT_TRUE(banner.activeSelf());
    engine.RunRealSeconds(0.2f);
    EXPECT_FALSE(banner.activeSelf());
}

TEST_F(ObjectiveBannerTest, StaysUpWhileTheGameIsPaused) {
    banner.SetActive(true);
    Time::timeScale = 0;
    // Ten real seconds pass but no game time does. The 3.9 seconds after the pause must still find
    // the banner up, which shows that the pause used up none of its delay.
    engine.RunRealSeconds(10);
    EXPECT_TRUE(banner.activeSelf()) << "the delay counts game time";
    Time::timeScale = 1;
    engine.RunRealSeconds(3.9f);
    EXPECT_TRUE(banner.activeSelf());
    engine.RunRealSeconds(0.2f);
    EXPECT_FALSE(banner.activeSelf());
}

TEST_F(ObjectiveBannerTest, WithoutTheTimerItStaysUp) {
    // The flag reads the other way round: false switches the timer off, and the banner then stays
    // open.
    objective->timerDisable = false;
    banner.SetActive(true);
    engine.RunRealSeconds(10);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(ObjectiveBannerTest, ReopeningRestartsTheDelayAndClicksAgain) {
    banner.SetActive(true);
    engine.RunRealSeconds(3);
    banner.SetActive(false);
    banner.SetActive(true);
    EXPECT_EQ(Clicks(), 2u);
    // Six seconds after the first opening but only three after the second. The banner is due at 4
    // seconds counted from the second, so it is still up here and gone at 4.2.
    engine.RunRealSeconds(3);
    EXPECT_TRUE(banner.activeSelf()) << "the first opening's timer must not close it";
    engine.RunRealSeconds(1.2f);
    EXPECT_FALSE(banner.activeSelf());
}

TEST_F(ObjectiveBannerTest, SoundOffOpensWithoutAClick) {
    // 1 means muted, as in the main menu. It is written before the banner opens because the click
    // is decided at that moment.
    Prefs::SetInt("soundStatus", 1);
    banner.SetActive(true);
    EXPECT_EQ(Clicks(), 0u);
}

// ---------------------------------------------------------------- DirectionalArrow

class DirectionalArrowTest : public ::testing::Test {
protected:
    DirectionalArrowTest() {
        arrowObj.SetActive(false);
        arrow = &arrowObj.AddComponent<DirectionalArrow>();
        // Away from the origin, so using the target's position in place of its offset from the
        // arrow would give a wrong heading.
        arrowObj.transform().SetPosition({2, 1, -3});
    }

    Engine engine;
    SceneObject& arrowObj = CreateObject("Arrow");
    DirectionalArrow* arrow = nullptr;
    SceneObject& goal = CreateObject("Goal");
};

TEST_F(DirectionalArrowTest, PointsAcrossTheGroundAtRaisedOrLoweredTargets) {
    struct Case {
        const char* what;
        Vec3 offset;
        Vec3 heading;
    } cases[] = {
        {"ahead and higher", {0, 5, 10}, {0, 0, 1}},
        {"right and lower", {10, -3, 0}, {1, 0, 0}},
        {"behind-left and far above", {-4, 40, -4}, Vec3{-1, 0, -1}.Normalized()},
        {"ahead, level", {0, 0, 7}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The height part of the offset is dropped: (-4, 40, -4) becomes (-4, 0, -4) and, scaled
        // to length 1, gives (-0.707, 0, -0.707). A steep target thus turns the arrow no
        // differently from a level one.
        goal.transform().SetPosition(arrowObj.transform().position() + c.offset);
        arrow->UpdateTarget(&goal.transform());
        EXPECT_TRUE(arrowObj.activeSelf());
        engine.Step(kFrame);
        Vec3 f = arrowObj.transform().forward();
        EXPECT_NEAR(f.x, c.heading.x, 1e-4f);
        EXPECT_NEAR(f.y, 0.0f, 1e-4f) << "the arrow must not tilt";
        EXPECT_NEAR(f.z, c.heading.z, 1e-4f);
    }
}

TEST_F(DirectionalArrowTest, FollowsAMovingTargetInTheSameFrame) {
    arrow->UpdateTarget(&goal.transform());
    goal.transform().SetPosition({2, 1, 10});
    engine.Step(kFrame);
    // From the arrow at (2, 1, -3) the goal now lies at offset (10, 0, 0), so a heading still
    // based on the earlier position would point along z.
    goal.transform().SetPosition({12, 1, -3});
    engine.Step(kFrame);
    EXPECT_NEAR(arrowObj.transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(DirectionalArrowTest, HidesOnceItsTargetIsGoneOrCleared) {
    arrow->UpdateTarget(&goal.transform());
    engine.Step(kFrame);
    ASSERT_TRUE(arrowObj.activeSelf());
    Destroy(goal);
    // Two frames give the destruction time to go through and the arrow time to notice that its
    // target is gone.
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_FALSE(arrowObj.activeSelf());

    // Even an empty target switches the arrow on at first; its next update finds nothing to point
    // at and hides it.
    arrow->UpdateTarget(nullptr);
    EXPECT_TRUE(arrowObj.activeSelf());
    engine.Step(kFrame);
    EXPECT_FALSE(arrowObj.activeSelf());
}

// ---------------------------------------------------------------- TargetPod

class TargetPodTest : public ::testing::Test {
protected:
    TargetPodTest() {
        // Kept inactive: the pod reads only its level number.
        SceneObject& managerObj = CreateObject("LevelManager");
        managerObj.SetActive(false);
        manager = &managerObj.AddComponent<Level_Manager>();

        pod = &CreateObject("Pod").AddComponent<TargetPod>();
        pod->arrowTarget = &first;
        pod->previousTarget = &previous;
        pod->arrowTractor = &tractor;
        pod->arrowHarvester = &harvester;
        pod->arrowCornHarvest = &corn;
        pod->changeTarget = &second;
        pod->checkLevels = manager;
        // The two goals lie on different axes, so forward.z near 1 means the first and forward.x
        // near 1 the second.
        first.transform().SetPosition({0, 0, 10});
        second.transform().SetPosition({10, 0, 0});
    }

    Engine engine;
    Level_Manager* manager = nullptr;
    TargetPod* pod = nullptr;
    SceneObject& first = CreateObject("FirstGoal");
    SceneObject& second = CreateObject("SecondGoal");
    SceneObject& previous = CreateObject("PreviousGoal");
    SceneObject& tractor = CreateObject("TractorHint");
    SceneObject& harvester = CreateObject("HarvesterHint");
    SceneObject& corn = CreateObject("CornHint");
};

TEST_F(TargetPodTest, LevelEightSwitchesTargetOnceThePreviousGoalIsGone) {
    manager->LevelNo = 8;
    engine.RunFrames(3);
    EXPECT_EQ(pod->arrowTarget.Get(), &first);
    EXPECT_FALSE(tractor.activeSelf()) << "hidden while the previous goal is up";
    EXPECT_FALSE(harvester.activeSelf());
    EXPECT_FALSE(corn.activeSelf());
    EXPECT_NEAR(pod->transform().forward().z, 1.0f, 1e-4f);

    // The pod waits for the previous goal to go off, then takes changeTarget and shows the tractor
    // hint in the same frame. The turn is checked one frame later.
    previous.SetActive(false);
    engine.Step(kFrame);
    EXPECT_EQ(pod->arrowTarget.Get(), &second);
    EXPECT_TRUE(tractor.activeSelf());
    engine.Step(kFrame);
    EXPECT_NEAR(pod->transform().forward().x, 1.0f, 1e-4f) << "faces the new target";
}

TEST_F(TargetPodTest, LevelRulesSwitchTheHints) {
    struct Case {
        int level;
        bool tractorOn, harvesterOn, cornOn, previousOn;
    } cases[] = {
        // Other levels: only the tractor hint follows the previous goal.
        {3, false, true, true, true},   {5, false, true, false, false},
        {6, false, false, false, true}, {7, false, false, true, false},
        {9, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // All four are switched on again before each level, so a result cannot come from what the
        // previous level left behind.
        for (SceneObject* o : {&tractor, &harvester, &corn, &previous}) {
            o->SetActive(true);
        }
        manager->LevelNo = c.level;
        engine.Step(kFrame);
        EXPECT_EQ(tractor.activeSelf(), c.tractorOn);
        EXPECT_EQ(harvester.activeSelf(), c.harvesterOn);
        EXPECT_EQ(corn.activeSelf(), c.cornOn);
        EXPECT_EQ(previous.activeSelf(), c.previousOn);
        // The jump to changeTarget belongs to level 8; the previous goal going off on 5 or 7 must
        // not trigger it.
        EXPECT_EQ(pod->arrowTarget.Get(), &first);
    }
}

// setarowtarget hands the pod a new target, directly or by its name from a control; an empty
// one leaves it facing where it last looked.
TEST_F(TargetPodTest, SetarowtargetTurnsThePodToTheNewTarget) {
    manager->LevelNo = 2;
    struct Case {
        const char* name;
        SceneObject* target;
        bool byName;
        Vec3 facing;
    };
    // Order counts: the empty target in the last row keeps the heading the second row set.
    const Case cases[] = {
        {"the second goal", &second, false, {1, 0, 0}},
        {"the first goal, by name", &first, true, {0, 0, 1}},
        {"none", nullptr, false, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.byName) {
            // The call goes by its text name, as a UI control would make it. Receiver::Required
            // makes it fail when nothing answers to that name.
            ASSERT_TRUE(SendCall(pod->object(), "setarowtarget", c.target, Receiver::Required));
        } else {
            pod->setarowtarget(c.target);
        }
        EXPECT_EQ(pod->arrowTarget.Get(), c.target);
        engine.RunFrames(2);
        EXPECT_TRUE(ApproxEqual(pod->transform().forward(), c.facing, 1e-4f));
    }
}

TEST_F(TargetPodTest, TractorHintShowsWithoutAPreviousGoal) {
    manager->LevelNo = 2;
    previous.SetActive(false);
    // Switched off first, so the pod has to turn it on and not merely leave it on.
    tractor.SetActive(false);
    engine.Step(kFrame);
    EXPECT_TRUE(tractor.activeSelf());
}

// ---------------------------------------------------------------- Hitpoint_Text

TEST(Hitpoint_TextTest, ShowsTheNumberHidesAfterTwoSecondsAndIsRemovedOneLater) {
    Engine engine;
    SceneObject& number = CreateObject("Hitpoint");
    SceneObject& label = CreateObject("Label", &number.transform());
    auto& hit = number.AddComponent<Hitpoint_Text>();
    hit.hitpointText = &label.AddComponent<Text>();
    // Watches the object without keeping it alive, so its removal can be observed.
    Ref<SceneObject> held = &number;

    ASSERT_TRUE(BroadcastCall(number, "Show", 125));
    EXPECT_EQ(hit.hitpointText->text, "125");
    // The checks bracket two moments: hiding at 2 seconds, seen up at 1.9 and off at 2.1, and
    // removal at 3, seen alive at 2.9 and gone at 3.1.
    engine.RunRealSeconds(1.9f);
    EXPECT_TRUE(number.activeSelf());
    engine.RunRealSeconds(0.2f);
    ASSERT_TRUE(held.IsAlive());
    EXPECT_FALSE(number.activeSelf());
    engine.RunRealSeconds(0.8f);
    EXPECT_TRUE(held.IsAlive());
    engine.RunRealSeconds(0.2f);
    EXPECT_FALSE(held.IsAlive());
}

TEST(Hitpoint_TextTest, NegativeAndZeroDamageReadInPlainDecimal) {
    Engine engine;
    auto& hit = CreateObject("Hitpoint").AddComponent<Hitpoint_Text>();
    hit.hitpointText = &CreateObject("Label").AddComponent<Text>();
    for (auto [damage, shown] : {std::pair{0, "0"}, {-40, "-40"}, {100000, "100000"}}) {
        // No frame is stepped, so Show has to write the text at once; calling it again on the same
        // object replaces the number.
        hit.Show(damage);
        EXPECT_EQ(hit.hitpointText->text, shown);
    }
}

// ---------------------------------------------------------------- MobileControlsUI

class MobileControlsUITest : public ::testing::Test {
protected:
    MobileControlsUITest() {
        controls.joystick = &joystick;
        controls.touchPad = &touchPad;
        controls.attack1 = &attack1;
        controls.attack2 = &attack2;
        // The picture sits on a child of the attack button, so the controls have to look below the
        // button to find it.
        icon = &CreateObject("Icon", &attack1.transform()).AddComponent<Image>();
        icon->sprite = original;
    }

    Engine engine;
    MobileControlsUI& controls = CreateObject("Controls").AddComponent<MobileControlsUI>();
    SceneObject& joystick = CreateObject("Joystick");
    SceneObject& touchPad = CreateObject("TouchPad");
    SceneObject& attack1 = CreateObject("Attack1");
    SceneObject& attack2 = CreateObject("Attack2");
    Image* icon = nullptr;
    SpritePtr original = Sprite::Create("original", nullptr);
    SpritePtr fire = Sprite::Create("fire", nullptr);
    SpritePtr spray = Sprite::Create("spray", nullptr);
    SpritePtr sprayAlt = Sprite::Create("sprayAlt", nullptr);
};

TEST_F(MobileControlsUITest, ChangeAttackButtonImagePicksTheFirstMatchOrFallsBack) {
    // "Spray" appears twice with different sprites to show that the first entry wins.
    controls.attacksIcons = {{"Fire", fire}, {"Spray", spray}, {"Spray", sprayAlt}};
    struct Case {
        std::string name;
        SpritePtr expected;
    } cases[] = {
        {"Spray", spray},  {"Fire", fire},
        {"spray", fire},  // case-sensitive: falls back to the first
        {"Unknown", fire}, {"", fire},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset each time, since several neighbouring rows expect fire and a leftover from the row
        // before would pass unnoticed.
        icon->sprite = original;
        controls.ChangeAttackButtonImage(c.name);
        EXPECT_EQ(icon->sprite, c.expected);
    }
}

TEST_F(MobileControlsUITest, WithoutIconsTheImageIsLeftAlone) {
    // With the list empty there is no first entry to fall back to, so the old sprite stays.
    controls.ChangeAttackButtonImage("Fire");
    EXPECT_EQ(icon->sprite, original);
}

TEST_F(MobileControlsUITest, DisableAllControlsKeepsTheTouchPad) {
    controls.DisableAllControls();
    EXPECT_FALSE(joystick.activeSelf());
    EXPECT_FALSE(attack1.activeSelf());
    EXPECT_FALSE(attack2.activeSelf());
    EXPECT_TRUE(touchPad.activeSelf());
}

}  // namespace
}  // namespace furrow
