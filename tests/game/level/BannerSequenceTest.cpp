// The banner sequence: typing the objective text, the tutorial banner, closing, the
// "TaskComplete" cue of the next sequence, and a new sequence replacing a running one.

#include "tests/game/level/LevelScene.h"

namespace furrow::test {
namespace {

// SetUp loads the scene before a test body runs, so every test here gets the default options; a
// test that needs others must use LevelScene itself and call Load after setting them. The
// accessors look the manager up on each call instead of keeping a reference.
class BannerSequence : public LevelScene {
protected:
    void SetUp() override { Load(); }

    SceneObject& ObjBanner() { return *Manager().ObjBanner.banner; }
    SceneObject& TutorialBanner() { return *Manager().TutorialBanner.banner; }
    const std::string& ObjText() { return Manager().ObjBanner.msg->text; }
    const std::string& TutorialText() { return Manager().TutorialBanner.msg->text; }
};

TEST_F(BannerSequence, TypesTheObjectiveOneLetterPerStepWithATypingSound) {
    // A fine frame step, so the moment of each letter is seen to within a millisecond.
    constexpr float kStep = 0.001f;
    Level_Manager& m = Manager();
    m.ShowUI_Banners("Plow");

    // Starts with an entry for the letter that appears inside ShowUI_Banners, because the loop
    // below records only later changes.
    std::vector<float> letterTimes{0};
    EXPECT_EQ(ObjText(), "P") << "the first letter comes at once";
    float elapsed = 0;
    size_t shown = 1;
    // The fourth letter is due at 3 * 0.09 = 0.27 s, so a full second also catches letters typed
    // after the text is complete.
    while (elapsed < 1.0f) {
        engine.Step(kStep);
        elapsed += kStep;
        // Sizes are in bytes, which equals letters here only because "Plow" is plain ASCII.
        if (ObjText().size() != shown) {
            shown = ObjText().size();
            letterTimes.push_back(elapsed);
        }
    }
    EXPECT_EQ(ObjText(), "Plow");
    ASSERT_EQ(letterTimes.size(), 4u);
    for (size_t i = 1; i < letterTimes.size(); ++i) {
        // A letter is noticed only at the end of a step, so both times in a gap can be late by up
        // to one step; gaps from 0.088 s to 0.092 s pass.
        EXPECT_NEAR(letterTimes[i] - letterTimes[i - 1], 0.09f, 2 * kStep) << "letter " << i;
    }
    EXPECT_EQ(CountPlayed("Typing"), 4);
    EXPECT_EQ(CountPlayed("TaskComplete"), 0);

    // Only an objective: the banner stays up, with the HUD canvas hidden, even past the
    // banner's own hide timer (4 s), which the sequence switched off.
    Run(5);
    EXPECT_TRUE(ObjBanner().activeSelf());
    EXPECT_FALSE(Ui(0).activeSelf());
    EXPECT_FALSE(ObjBanner().GetComponent<ObjectiveBanner>()->timerDisable);
    // The sequence counts as finished although the banner is still up.
    EXPECT_TRUE(m.UI_updated);
}

TEST_F(BannerSequence, NextSequencePlaysTaskCompleteFirst) {
    Level_Manager& m = Manager();
    m.ShowUI_Banners("Plow");
    // The cue depends on the first sequence having finished, so it gets time to type its four
    // letters, and the assertion below confirms that before "Sow" starts.
    Run(1);
    ASSERT_TRUE(m.UI_updated);

    m.ShowUI_Banners("Sow");
    EXPECT_FALSE(m.UI_updated);
    // Read without running a frame in between, so the last entries can only come from the
    // ShowUI_Banners call itself.
    const std::vector<std::string> sounds = SoundsPlayed();
    // The cue comes before the reopened banner's click and the first new letter.
    ASSERT_GE(sounds.size(), 3u);
    // Just the last three, since the list still holds what the first sequence played.
    const std::vector<std::string> tail(sounds.end() - 3, sounds.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"TaskComplete", "Button", "Typing"}));
    EXPECT_EQ(CountPlayed("TaskComplete"), 1);
}

TEST_F(BannerSequence, TutorialWithMessageShowsAtOnceAndClosesTwoSecondsLater) {
    Level_Manager& m = Manager();
    // With no objective there is nothing to type, which is why the HUD canvas stays visible and no
    // typing sound is heard.
    m.ShowUI_Banners(std::nullopt, "Drive to the field", "close");

    EXPECT_TRUE(TutorialBanner().activeSelf());
    EXPECT_EQ(TutorialText(), "Drive to the field");
    EXPECT_FALSE(ObjBanner().activeSelf());
    EXPECT_TRUE(Ui(0).activeSelf());
    EXPECT_EQ(CountPlayed("Typing"), 0);

    // The two runs look at 1.95 s and 2.05 s, either side of the 2 s close.
    Run(1.95f);
    EXPECT_TRUE(TutorialBanner().activeSelf());
    EXPECT_FALSE(m.UI_updated);

    Run(0.1f);
    EXPECT_FALSE(TutorialBanner().activeSelf());
    EXPECT_FALSE(ObjBanner().activeSelf());
    EXPECT_TRUE(Ui(0).activeSelf());
    EXPECT_TRUE(m.UI_updated);
}

TEST_F(BannerSequence, ObjectiveThenTutorialThenClose) {
    Level_Manager& m = Manager();
    m.ShowUI_Banners("Go", "Hitch the plough", "close");
    // One 0.09 s pause per letter, the last one included. The objective is thus due to close at
    // 0.18 + 3 = 3.18 s, and the checks fall at 3.08 s and 3.28 s.
    const float typed = 2 * 0.09f;

    Run(typed + 2.9f);
    EXPECT_TRUE(ObjBanner().activeSelf()) << "the objective stays 3 s after typing";
    EXPECT_FALSE(Ui(0).activeSelf());

    Run(0.2f);
    EXPECT_FALSE(ObjBanner().activeSelf());
    EXPECT_TRUE(TutorialBanner().activeSelf());
    EXPECT_EQ(TutorialText(), "Hitch the plough");
    EXPECT_TRUE(Ui(0).activeSelf());

    // The tutorial opened at about 3.18 s, so its own 2 s end near 5.18 s; this run reaches 5.38
    // s.
    Run(2.1f);
    EXPECT_FALSE(TutorialBanner().activeSelf());
    EXPECT_TRUE(Ui(0).activeSelf());
    EXPECT_TRUE(m.UI_updated);
}

TEST_F(BannerSequence, ObjectiveWithMessageClosesTwoSecondsAfterTyping) {
    Level_Manager& m = Manager();
    m.ShowUI_Banners("Go", std::nullopt, "close");
    // Without a tutorial to follow, the wait is 2 s instead of 3 s: still open at 2.08 s, closed
    // by 2.28 s.
    Run(2 * 0.09f + 1.9f);
    EXPECT_TRUE(ObjBanner().activeSelf());
    Run(0.2f);
    EXPECT_FALSE(ObjBanner().activeSelf());
    EXPECT_FALSE(TutorialBanner().activeSelf());
    EXPECT_TRUE(Ui(0).activeSelf());
}

TEST_F(BannerSequence, ASecondSequenceStopsTheFirst) {
    Level_Manager& m = Manager();
    m.ShowUI_Banners("Harvest the wheat");
    // Letters come at 0, 0.09 and 0.18 s and the fourth is due at 0.27 s, so exactly three are
    // showing.
    Run(0.25f);
    ASSERT_EQ(ObjText(), "Har");

    m.ShowUI_Banners("Go");
    // Long enough for all 17 letters of the first text, the last due at 1.44 s. If that sequence
    // were still running, it would show in the text and in the sound count.
    Run(3);
    EXPECT_EQ(ObjText(), "Go");
    EXPECT_TRUE(ObjBanner().activeSelf());
    EXPECT_EQ(CountPlayed("Typing"), 3 + 2);
    EXPECT_EQ(CountPlayed("TaskComplete"), 0) << "the first sequence never finished";
}

TEST_F(BannerSequence, AClonesSequenceLeavesTheOriginalsRunning) {
    Level_Manager& m = Manager();
    m.ShowUI_Banners("Harvest");
    // The clone starts its sequence while the original has typed only "H". Had that call stopped
    // the original, the text would stay at "H"; left alone, its seventh letter arrives at 0.54 s.
    Level_Manager& copy = *Clone(m.object()).GetComponent<Level_Manager>();
    copy.ShowUI_Banners(std::nullopt, "Steer", "close");
    Run(1);
    EXPECT_EQ(ObjText(), "Harvest");
}

TEST_F(BannerSequence, TypesMultiByteLettersWhole) {
    Manager().ShowUI_Banners("Été");
    // É takes two bytes in UTF-8, so stepping by bytes would show half a letter here. The text is
    // five bytes but three letters, hence three sounds.
    EXPECT_EQ(ObjText(), "É");
    Run(0.5f);
    EXPECT_EQ(ObjText(), "Été");
    EXPECT_EQ(CountPlayed("Typing"), 3);
}

TEST_F(BannerSequence, TypesABrokenSequenceAsOneReplacementLetter) {
    // A cut three-byte letter must not take the "k" after it, and an overlong slash is no "/".
    Manager().ShowUI_Banners("o\xE2\x82k\xC0\xAF");
    Run(1);
    EXPECT_EQ(ObjText(), "o\xEF\xBF\xBDk\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(CountPlayed("Typing"), 5);
}

// These calls skip the sequence: both texts are complete with no frame run, and opening one banner
// leaves the other open.
TEST_F(BannerSequence, SingleBannersShowTheirText) {
    Level_Manager& m = Manager();
    m.ShowObjective_Banner("Plough");
    m.ShowTutorial_Banner("Steer left");
    EXPECT_TRUE(ObjBanner().activeSelf());
    EXPECT_EQ(ObjText(), "Plough");
    EXPECT_TRUE(TutorialBanner().activeSelf());
    EXPECT_EQ(TutorialText(), "Steer left");
}

}  // namespace
}  // namespace furrow::test
