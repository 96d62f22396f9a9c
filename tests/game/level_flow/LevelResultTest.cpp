// The level from its objective panel to its result: the opening hold, the clock, time-up
// failure, completion with coins and unlocking, and coins paid during play.

#include <cstdio>
#include <limits>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "game/level/SceneNames.h"
#include "tests/game/level_flow/LevelFlowScene.h"

namespace furrow::test {
namespace {

using LevelOpening = LevelFlowScene;

TEST_F(LevelOpening, HoldsTheGameBehindTheObjectivePanelOfTheLevel) {
    // The index must be set before Load. A level other than 0 shows that the objective text
    // follows the index.
    Level_Manager::levels = 4;
    Prefs::SetInt("money", 250);
    Level_Changer& c = Load();

    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(Panel(3).activeSelf());
    EXPECT_EQ(c.objectiveText->text, MissionDescription::Objective_Text[4]);
    EXPECT_EQ(ScoreText().text, "0250");
    // The clock waits for the confirm, however long the panel stays up.
    Run(5);
    EXPECT_EQ(TimeText().text, "--:--");
    EXPECT_TRUE(c.Next->activeSelf());
    // The banner is the last advert call of the opening, so no interstitial comes up behind the
    // objective panel.
    EXPECT_EQ(ads->calls().back(), "Load banner unit/banner");

    Confirm();
    EXPECT_FALSE(Panel(3).activeSelf());
    EXPECT_FALSE(c.mask->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    // The limit of 125 s is two minutes and five seconds, and the frame of the confirm takes
    // nothing off it yet.
    EXPECT_EQ(TimeText().text, "02:05");
}

// With no panel to confirm, the time scale is still 0 after the first frame: the hold does not
// depend on the panel being shown.
TEST_F(LevelOpening, WithoutObjectiveLinesTheGameIsStillHeld) {
    options.withObjectiveTexts = false;
    Level_Changer& c = Load();
    EXPECT_FALSE(Panel(3).activeSelf());
    EXPECT_EQ(c.objectiveText->text, "");
    EXPECT_EQ(Time::timeScale, 0);
}

// A saved index outside the levels opens level 0, playable, and says so once.
TEST_F(LevelOpening, AnIndexOutsideTheLevelsOpensLevelZero) {
    // Valid indices are 0 to 9, so -1 and 10 sit just outside on either side, and the two limits
    // of int cover the extremes.
    for (int bad : {-1, 10, 12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(bad);
        Level_Manager::levels = bad;
        log.Clear();
        Level_Changer& c = Load();

        EXPECT_EQ(Level_Manager::levels, 0);
        const std::string line =
            "[level] level index " + std::to_string(bad) + " is out of range; playing level 0";
        EXPECT_EQ(log.Count(line), 1);
        // The line is not logged as an error, since the level remains playable.
        EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
        EXPECT_TRUE(Manager().env_Objects[0].EnvObject->activeSelf());
        for (size_t i = 1; i < Manager().env_Objects.size(); ++i) {
            EXPECT_FALSE(Manager().env_Objects[i].EnvObject->activeSelf());
        }
        EXPECT_TRUE(Panel(3).activeSelf()) << "there is something to press";
        EXPECT_EQ(c.objectiveText->text, MissionDescription::Objective_Text[0]);
        EXPECT_TRUE(c.Next->activeSelf());

        Confirm();
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_EQ(TimeText().text, "02:05");

        // The index is mended, so the next load has nothing to say.
        Changer().OnRestartClick(false);
        engine.Step(kFrame);
        // The log was not cleared since the first load, so a second warning would make this count
        // 2.
        EXPECT_EQ(log.Count(line), 1);
        EXPECT_EQ(Level_Manager::levels, 0);
    }
}

TEST_F(LevelOpening, BringsTheRatingKeysIntoShapeAndSetsTheVolume) {
    struct Case {
        const char* israted;  // nullptr: absent
        const char* isratedAfter;
        int soundStatus;
        float volume;
    };
    // Only the exact value "yes" survives; an absent or unknown one becomes "no". For the sound, 0
    // means full volume, while 1 and 2 both mute.
    for (const Case& k : {Case{nullptr, "no", 0, 1.0f}, Case{"maybe", "no", 1, 0.0f},
                          Case{"yes", "yes", 2, 0.0f}}) {
        SCOPED_TRACE(k.israted ? k.israted : "(absent)");
        store.DeleteKey("israted");
        store.DeleteKey("rateus");
        if (k.israted) {
            Prefs::SetString("israted", k.israted);
        }
        Prefs::SetInt("soundStatus", k.soundStatus);
        // Neither expected volume is 0.5, so a load that left the volume alone would fail in every
        // round.
        AudioListener::volume = 0.5f;
        Load();
        // The fallbacks "absent" and -1 differ from the expected values, so a key that was never
        // written cannot pass.
        EXPECT_EQ(Prefs::GetString("israted", "absent"), k.isratedAfter);
        EXPECT_TRUE(Prefs::HasKey("rateus"));
        EXPECT_EQ(Prefs::GetInt("rateus", -1), 0);
        EXPECT_EQ(AudioListener::volume, k.volume);
    }
}

using LevelClock = LevelFlowScene;

TEST_F(LevelClock, CountsDownOnlyWhileTheGameRuns) {
    Load();
    Confirm();
    EXPECT_EQ(TimeText().text, "02:05");
    // The clock reads 125 - 65 = 60, shown as 01:00. Frames of 1/64 s add up exactly, so these
    // readings fall on whole seconds.
    Run(65);
    EXPECT_EQ(TimeText().text, "01:00");
    Run(1);
    EXPECT_EQ(TimeText().text, "00:59");
    EXPECT_FLOAT_EQ(Level_Manager::time, 59);

    // Pausing in the middle of a second, for far longer than the level lasts.
    Run(0.5f);
    // About 58.5 s are left here, shown as 00:58 because the display rounds down. The tolerance of
    // one and a half frames below admits the one frame of the pause press but not a second.
    const float left = Level_Manager::time;
    Press([this] { Changer().OnPauseClick(); });
    Run(300);
    Press([this] { Changer().OnPauseClick(); });
    EXPECT_EQ(TimeText().text, "00:58");
    // Only the frame the pause press landed in still ran.
    EXPECT_NEAR(Level_Manager::time, left, 1.5f * kFrame);
    Run(1);
    EXPECT_EQ(TimeText().text, "00:57");
}

TEST_F(LevelClock, TimeUpFailsTheLevelOnceWithoutPaying) {
    // A limit of 0 fails on the first running frame.
    for (float limit : {3.0f, 0.0f}) {
        SCOPED_TRACE(limit);
        options.levelTime = limit;
        Prefs::SetInt("money", 100);
        Load();
        ASSERT_NE(Music(), nullptr);
        EXPECT_TRUE(Music()->isPlaying());
        log.Clear();
        Confirm();
        Run(limit + 1);

        EXPECT_EQ(TimeText().text, "00:00");
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_TRUE(Panel(1).activeSelf());
        EXPECT_FALSE(Panel(2).activeSelf());
        EXPECT_FALSE(Panel(4).activeSelf()) << "the result panel stands alone";
        EXPECT_TRUE(Changer().mask->activeSelf());
        EXPECT_FALSE(Scenario(0).activeSelf());
        EXPECT_TRUE(Scenario(1).activeSelf());
        EXPECT_FALSE(Scenario(2).activeSelf());
        EXPECT_FALSE(Music()->isPlaying());
        EXPECT_TRUE(FadeShown());
        EXPECT_EQ(Prefs::GetInt("money"), 100);
        EXPECT_EQ(log.Count("Level Ended"), 1);
        EXPECT_TRUE(log.Contains("Level Failed Panel"));
        EXPECT_EQ(ads->calls().back(), "Load banner unit/banner") << "no interstitial on failure";

        // Help and pause on the result screen do nothing: the level stays held, failed once.
        Press([this] { Changer().OnHelpClick(); });
        Press([this] { Changer().OnPauseClick(); });
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_FALSE(Panel(4).activeSelf());
        EXPECT_FALSE(Panel(0).activeSelf());
        Run(2);
        EXPECT_EQ(log.Count("Level Ended"), 1);
    }
}

using LevelResult = LevelFlowScene;

TEST_F(LevelResult, CompletionPaysScoreAndRewardAndUnlocksTheNextLevel) {
    Level_Manager::levels = 2;
    Prefs::SetInt("unlockedlevel", 3);
    FillAdverts();
    Load();
    Confirm();
    Manager().LevelEnd(200, true, -1);
    Run(1.5f);
    EXPECT_FALSE(Panel(2).activeSelf()) << "the result follows two seconds after the end";
    ads->ClearCalls();
    Run(1);

    const int won = 200 + MissionDescription::rewards[2];
    EXPECT_EQ(won, 600);
    EXPECT_EQ(Prefs::GetInt("money"), 600);
    EXPECT_EQ(ScoreText().text, "0600");
    EXPECT_EQ(CoinsText().text, "0600");
    EXPECT_EQ(Prefs::GetInt("unlockedlevel"), 4);
    EXPECT_TRUE(Panel(2).activeSelf());
    EXPECT_FALSE(Panel(4).activeSelf());
    EXPECT_FALSE(Panel(1).activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Scenario(i).activeSelf());
    }
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_FALSE(Music()->isPlaying());
    EXPECT_TRUE(FadeShown());
    EXPECT_TRUE(log.Contains("Level Complete Panel"));
    ASSERT_FALSE(ads->calls().empty());
    EXPECT_EQ(ads->calls().front(), "Show interstitial unit/interstitial");

    // Replaying the level through restart pays again and unlocks nothing.
    Changer().OnRestartClick(false);
    engine.Step(kFrame);
    EXPECT_EQ(gameplayBuilds, 2);
    Confirm();
    Changer().LevelCompleted(200, true, -1);
    EXPECT_EQ(Prefs::GetInt("money"), 1200);
    EXPECT_EQ(CoinsText().text, "1200");
    EXPECT_EQ(Prefs::GetInt("unlockedlevel"), 4);
}

TEST_F(LevelResult, OnlyTheNewestUnlockedLevelUnlocksAnother) {
    struct Case {
        int level, unlockedBefore, unlockedAfter;
    };
    // The count grows only when it equals the level index plus one: level 0 with 1 gives 2, while
    // level 0 with 2 and level 3 with 6 stay as they are. Level 9 with 10 gives 11, one more than
    // there are levels.
    for (const Case& k : {Case{0, 1, 2}, Case{0, 2, 2}, Case{3, 6, 6}, Case{9, 10, 11}}) {
        SCOPED_TRACE(testing::Message() << "level " << k.level << " with " << k.unlockedBefore);
        Level_Manager::levels = k.level;
        Prefs::SetInt("unlockedlevel", k.unlockedBefore);
        Load();
        Confirm();
        Changer().LevelCompleted(0, true, -1);
        EXPECT_EQ(Prefs::GetInt("unlockedlevel"), k.unlockedAfter);
    }
}

TEST_F(LevelResult, TheFirstEndStands) {
    options.levelTime = 5;
    Prefs::SetInt("money", 0);

    // A completed level is not failed by its clock should time run again (as the loading
    // screen lets it).
    Load();
    Confirm();
    Run(1);
    Changer().LevelCompleted(0, true, -1);
    const int paid = Prefs::GetInt("money");
    Time::timeScale = 1;
    Run(10);
    EXPECT_TRUE(Panel(2).activeSelf());
    EXPECT_FALSE(Panel(1).activeSelf());
    EXPECT_EQ(log.Count("Level Ended"), 1);

    // The script's end is still on its way when the clock runs out: the failure stands and
    // nothing is paid.
    Load();
    Confirm();
    Run(4);
    Manager().LevelEnd(500, true, -1);
    Run(1.5f);
    EXPECT_TRUE(Scenario(1).activeSelf());
    Time::timeScale = 1;
    Run(3);
    EXPECT_TRUE(Panel(1).activeSelf());
    EXPECT_FALSE(Panel(2).activeSelf());
    EXPECT_EQ(Prefs::GetInt("money"), paid);
    EXPECT_EQ(log.Count("Level Ended"), 2);
}

// What an objective pays during play is held beside the balance and banked only with the
// level's completion: a restart, a failure or the menu forfeits it, so restarts cannot farm a
// level's first steps. Sums stop at the top of the saved range instead of wrapping round.
TEST_F(LevelResult, CoinsDuringPlayAreHeldUntilTheLevelIsCompleted) {
    enum class Out { Complete, TimeUp, Failed, Restart, Menu };
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int before, added;
        const char* pending;
        Out out;
        int after;
    };
    const int reward = MissionDescription::rewards[0];
    for (const Case& k : {
             Case{"completed", 250, 100, "+0100", Out::Complete, 250 + 100 + reward},
             Case{"four digits", 0, 7, "+0007", Out::Complete, 7 + reward},
             Case{"time up", 250, 100, "+0100", Out::TimeUp, 250},
             Case{"failed", 250, 300, "+0300", Out::Failed, 250},
             Case{"restart", 9990, 2500, "+2500", Out::Restart, 9990},
             Case{"menu", 40, 100, "+0100", Out::Menu, 40},
             Case{"near the top", kMax - 50, 100, "+0100", Out::Complete, kMax},
         }) {
        SCOPED_TRACE(k.name);
        Level_Manager::levels = 0;
        Prefs::SetInt("money", k.before);
        options.levelTime = k.out == Out::TimeUp ? 1 : 125;
        Load();
        Confirm();
        Changer().UpdateScore(k.added);
        EXPECT_EQ(Changer().pendingText->text, k.pending);
        EXPECT_EQ(Prefs::GetInt("money"), k.before) << "nothing is banked during play";
        char balance[24];
        std::snprintf(balance, sizeof balance, "%04d", k.before);
        EXPECT_EQ(ScoreText().text, balance);

        switch (k.out) {
            case Out::Complete:
                Changer().LevelCompleted(0, true, -1);
                EXPECT_EQ(Changer().pendingText->text, "");
                break;
            case Out::TimeUp:
                Run(2);
                ASSERT_TRUE(Panel(1).activeSelf());
                EXPECT_EQ(Changer().pendingText->text, "");
                break;
            case Out::Failed:
                Changer().LevelFailed(1);
                EXPECT_EQ(Changer().pendingText->text, "");
                break;
            case Out::Restart:
                Changer().OnRestartClick(false);
                engine.Step(kFrame);
                EXPECT_EQ(Changer().pendingCoins(), 0) << "the new level starts with none";
                break;
            case Out::Menu:
                Changer().OnMainMenuClick(false);
                engine.Step(kFrame);
                EXPECT_EQ(ActiveScene(), SceneNames::MainMenu);
                break;
        }
        EXPECT_EQ(Prefs::GetInt("money"), k.after);
    }
}

// The result panels come up over a dimmed scene: the fade moves while the end holds the game.
TEST_F(LevelResult, TheEndDimsTheScreenToTheFadesFullAlphaWithTheGameHeld) {
    struct Case {
        const char* name;
        float levelTime;
        bool objectiveReached;  // otherwise the clock runs out
    };
    for (const Case& k : {Case{"objective reached", 125, true}, Case{"time up", 2, false}}) {
        SCOPED_TRACE(k.name);
        options.levelTime = k.levelTime;
        Load();
        Confirm();
        EXPECT_FLOAT_EQ(FadeAlpha(), 0);
        if (k.objectiveReached) {
            Manager().LevelEnd(500, true, -1);
        }
        Run(2);
        engine.Step(kFrame);
        ASSERT_EQ(Time::timeScale, 0);
        ASSERT_TRUE(Changer().mask->activeSelf());
        ASSERT_TRUE(FadeShown());

        Run(kFadeInSeconds / 2);
        EXPECT_GT(FadeAlpha(), 0.1f) << "the fade runs at time scale 0";
        EXPECT_LT(FadeAlpha(), kFadeFullAlpha);
        Run(kFadeInSeconds);
        EXPECT_FLOAT_EQ(FadeAlpha(), kFadeFullAlpha);
        EXPECT_EQ(Time::timeScale, 0) << "the game stays held while it fades";
    }
}

}  // namespace
}  // namespace furrow::test
