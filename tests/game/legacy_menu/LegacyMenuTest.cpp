// The legacy title menu and the timed level chooser of the checkpoint race, in scenes loaded
// by the scene manager as the game loads them.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/Level_Manager1.h"
#include "game/frontend/MainMenu.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// ---------------------------------------------------------------- MainMenu

class LegacyMainMenuTest : public ::testing::Test {
protected:
    // The device moves into the audio system, so rec is a borrowed pointer that has to be taken
    // before the move. Loading "Title" runs BuildTitle, which sets menu, and one step then runs
    // the scene's first frame before a test touches it.
    LegacyMainMenuTest() {
        auto device = std::make_unique<RecordingAudioDevice>();
        rec = device.get();
        engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
        engine.scenes().Register("Title", [this](Scene& s) { BuildTitle(s); });
        // Registered straight after "Title", and the Play and Continue tests expect to land here
        // from there.
        engine.scenes().Register("Next", [](Scene& s) { s.CreateObject("NextScene"); });
        // The quit request is reached through static calls and not through the engine, so it is
        // cleared here and again in the destructor to keep one test's ButtonYes from showing up in
        // another.
        Application::ResetQuit();
        EXPECT_TRUE(engine.scenes().LoadSceneNow("Title"));
        engine.Step(kFrame);
    }
    ~LegacyMainMenuTest() override { Application::ResetQuit(); }

    // Runs on each load of "Title" and points menu at the new component. The old pointer must not
    // be used once its scene has been replaced.
    void BuildTitle(Scene& s) {
        SceneObject& o = s.CreateObject("Menu");
        o.AddComponent<AudioSource>();
        menu = &o.AddComponent<MainMenu>();
        menu->buttonSound = AudioClip::Tone("Click", 880, 0.05f);
        // The first entry fixes the pair type and the braced ones convert to it, so a field added
        // here must have the same member type as MainMenu::play.
        for (auto [field, name] : {std::pair{&MainMenu::play, "Play"},
                                   {&MainMenu::feedback, "Feedback"},
                                   {&MainMenu::exitbt, "ExitButton"},
                                   {&MainMenu::playerobj1, "Display"}}) {
            menu->*field = &s.CreateObject(name);
        }
        SceneObject& dialog = s.CreateObject("ExitDialog");
        // Starts hidden, so that finding it active after Exit() proves the handler switched it on.
        dialog.SetActive(false);
        menu->dialogexit = &dialog;
    }

    // Counts the clicks recorded since the fixture was built. Nothing resets it, so tests compare
    // against a running total.
    size_t Clicks() const { return rec->VoicesOf("Click").size(); }
    std::string Open() { return engine.scenes().active().name(); }
    bool MenuShown() const {
        return menu->play->activeSelf() && menu->feedback->activeSelf() &&
               menu->exitbt->activeSelf() && menu->playerobj1->activeSelf();
    }
    // Not the negation of MenuShown(): with a single object left in the wrong state both return
    // false, so a half-switched menu fails either check.
    bool MenuHidden() const {
        return !menu->play->activeSelf() && !menu->feedback->activeSelf() &&
               !menu->exitbt->activeSelf() && !menu->playerobj1->activeSelf();
    }

    Engine engine;
    // Owned by the audio system inside engine, so it is valid only as long as engine is.
    RecordingAudioDevice* rec = nullptr;
    MainMenu* menu = nullptr;
};

TEST_F(LegacyMainMenuTest, EveryButtonClicksOnce) {
    // Called by name through SendCall, so a renamed handler fails the ASSERT. The total must read
    // 1 after the first and 5 after the last; a handler that clicks twice or not at all breaks the
    // count at its own name.
    const char* handlers[] = {"FeedBack", "moreapps", "Exit", "ButtonNo", "ButtonYes"};
    size_t expected = 0;
    for (const char* h : handlers) {
        ASSERT_TRUE(SendCall(menu->object(), h)) << h;
        EXPECT_EQ(Clicks(), ++expected) << h;
    }
}

TEST_F(LegacyMainMenuTest, ExitAsksAndNoGoesBackWhileYesQuits) {
    menu->Exit();
    EXPECT_TRUE(menu->dialogexit->activeSelf());
    EXPECT_TRUE(MenuHidden());
    menu->ButtonNo();
    EXPECT_FALSE(menu->dialogexit->activeSelf());
    EXPECT_TRUE(MenuShown());
    // Checked before the second Exit(), so the request seen at the end can only come from the
    // later calls and not from asking or from answering no.
    EXPECT_FALSE(Application::QuitRequested());
    menu->Exit();
    menu->ButtonYes();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(LegacyMainMenuTest, PlayOpensTheNextSceneOfTheBuild) {
    menu->Play();
    EXPECT_EQ(Clicks(), 1u);
    // The click is counted straight after the call, but the scene change is looked for after a
    // frame has run.
    engine.Step(kFrame);
    EXPECT_EQ(Open(), "Next");
    // Play leaves this static flag set, whereas Continue clears it.
    EXPECT_TRUE(MainMenu::mainmenufirst);
}

TEST_F(LegacyMainMenuTest, ContinueClearsTheFirstVisitOnceAndOpensTheNextScene) {
    menu->Continue();
    EXPECT_FALSE(MainMenu::mainmenufirst);
    engine.Step(kFrame);
    EXPECT_EQ(Open(), "Next");
    // The reload rebuilds the menu, so the second Continue() runs on a new component while the
    // static flag keeps its value from the first.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Title"));
    engine.Step(kFrame);
    menu->Continue();
    EXPECT_FALSE(MainMenu::mainmenufirst);
    engine.Step(kFrame);
    EXPECT_EQ(Open(), "Next");
}

// ---------------------------------------------------------------- Level_Manager1

class LevelChooserTest : public ::testing::Test {
protected:
    // Only registers the scenes. Loading waits for Open(), so a test can first choose the level
    // and the vehicle. The volume is static and a failed race sets it to 0, hence the reset here
    // and in the destructor.
    LevelChooserTest() {
        AudioListener::volume = 1;
        engine.scenes().Register("Race", [this](Scene& s) { BuildRace(s); });
        engine.scenes().Register("Menu", [](Scene& s) { s.CreateObject("Menu"); });
    }
    ~LevelChooserTest() override {
        AudioListener::volume = 1;
        // The scaled-time test ends with timeScale at 0, which would freeze the clock of whichever
        // test ran next.
        Time::Reset();
    }

    void BuildRace(Scene& s) {
        SceneObject& o = s.CreateObject("LevelManager1");
        chooser = &o.AddComponent<Level_Manager1>();
        Level_Manager1& m = *chooser;
        // A level from the table replaces this with its own time; a level outside the table counts
        // down from it.
        m.time = sceneTime;
        // The component has separate numbered members, so these arrays of pointers let the loop
        // fill them by index: index 0 is L1 and RL1.
        std::array<Ref<SceneObject>*, 10> levels = {&m.L1, &m.L2, &m.L3, &m.L4, &m.L5,
                                                    &m.L6, &m.L7, &m.L8, &m.L9, &m.L10};
        std::array<Ref<SceneObject>*, 10> poses = {&m.RL1, &m.RL2, &m.RL3, &m.RL4, &m.RL5,
                                                   &m.RL6, &m.RL7, &m.RL8, &m.RL9, &m.RL10};
        for (int i = 0; i < 10; ++i) {
            SceneObject& level = s.CreateObject(std::string("L").append(std::to_string(i + 1)));
            level.SetActive(false);
            *levels[static_cast<size_t>(i)] = &level;
            SceneObject& pose = s.CreateObject(std::string("RL").append(std::to_string(i + 1)));
            // Each pose differs in place and heading, so a vehicle put on the wrong one is
            // noticed. Level 3 has i = 2, which gives position (20, 0, 50) and a yaw of 40
            // degrees.
            pose.transform().SetPositionAndRotation(
                {10.0f * static_cast<float>(i), 0, 50},
                Quat::Euler(0, 20.0f * static_cast<float>(i), 0));
            *poses[static_cast<size_t>(i)] = &pose;
        }
        auto hidden = [&](const char* name) {
            SceneObject& p = s.CreateObject(name);
            p.SetActive(false);
            return Ref<SceneObject>(&p);
        };
        m.ForestEnvirnment = hidden("Forest");
        m.Level_Fail = hidden("LevelFail");
        m.Time_Counter = hidden("TimeCounter");
        m.Timertext = &s.CreateObject("Timer").AddComponent<Text>();
        m.Tchk = &s.CreateObject("Total").AddComponent<Text>();
        m.Rchk = &s.CreateObject("Left").AddComponent<Text>();
        // List order is what "SelectedCar" indexes: 0 is Tractor, 1 is Harvester. Neither is given
        // a position, and the tests take the origin to mean "not moved".
        for (const char* name : {"Tractor", "Harvester"}) {
            m.Vichale.emplace_back(&s.CreateObject(name));
        }
    }

    // Both values must be in the store before the load, because the chooser sets itself up from
    // them. The step afterwards costs one frame of the countdown, which is why the tests expect
    // the level's time minus kFrame.
    void Open(int level, int car = 1) {
        Prefs::SetInt("Levels", level);
        Prefs::SetInt("SelectedCar", car);
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Race"));
        engine.Step(kFrame);
    }
    // Seconds of frames; the shown flags of the warning and the fail panel at each.
    void Run(float seconds) { engine.RunRealSeconds(seconds, kFrame); }
    bool Warning() const { return chooser->Time_Counter->activeSelf(); }
    bool Failed() const { return chooser->Level_Fail->activeSelf(); }

    // Declared before engine, so it is destroyed after it and the preferences outlive the scene's
    // teardown.
    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    Level_Manager1* chooser = nullptr;
    float sceneTime = 30;
};

TEST_F(LevelChooserTest, LevelThreeSetsUpFiveCheckpointsAndEightySeconds) {
    Open(3);
    Level_Manager1& m = *chooser;
    EXPECT_EQ(m.levelNumber(), 3);
    EXPECT_EQ(m.Totalchk, 5);
    EXPECT_EQ(m.chk, 5);
    EXPECT_EQ(Prefs::GetInt("chk"), 5);
    EXPECT_EQ(m.Tchk->text, "5");
    EXPECT_EQ(m.Rchk->text, "5");
    EXPECT_NEAR(m.time, 80 - kFrame, 1e-4f);
    EXPECT_TRUE(m.L3->activeSelf());
    EXPECT_FALSE(m.L2->activeSelf());
    EXPECT_FALSE(m.L4->activeSelf());
    EXPECT_TRUE(m.ForestEnvirnment->activeSelf());
    // The chosen vehicle only, on level 3's start pose.
    const Transform& car = m.Vichale[1]->transform();
    EXPECT_NEAR(Distance(car.position(), m.RL3->transform().position()), 0, 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(Dot(car.rotation(), m.RL3->transform().rotation())), 1, 1e-5f);
    EXPECT_NEAR(Distance(m.Vichale[0]->transform().position(), {}), 0, 1e-6f);
    EXPECT_EQ(m.Timertext->text, "80");

    // The remaining count follows the store.
    Prefs::SetInt("chk", 2);
    // The label is brought up to date by the next frame, not by the write to the store.
    engine.Step(kFrame);
    EXPECT_EQ(m.Rchk->text, "2");
}

TEST_F(LevelChooserTest, LevelThreeWarnsInItsLastTenSecondsAndFailsOnceAtZero) {
    Open(3);
    // Elapsed time adds up as 69.9, 70.1, 74.9, 75.2 and 80.1 s, so each check sits just beside a
    // change: warning on at 70, off at 75, fail panel at 80.
    Run(69.9f);
    EXPECT_FALSE(Warning());
    Run(0.2f);
    EXPECT_TRUE(Warning()) << "warning at 70 s";
    Run(4.8f);
    EXPECT_TRUE(Warning());
    Run(0.3f);
    EXPECT_FALSE(Warning()) << "hidden 5 s later";
    EXPECT_FALSE(Failed());
    EXPECT_EQ(AudioListener::volume, 1);
    Run(4.9f);
    EXPECT_TRUE(Failed()) << "fail panel at 80 s";
    EXPECT_EQ(AudioListener::volume, 0.0f);
    // Failing mutes the sound but does not pause the game, so the clock keeps running in the last
    // part of this test.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Level_Manager1::Add);
    EXPECT_TRUE(Level_Manager1::Timecheck);

    // Shown once: closed by the player, it stays closed while the clock runs on.
    chooser->Level_Fail->SetActive(false);
    Run(3);
    EXPECT_FALSE(Failed());
    EXPECT_FALSE(Warning());
}

TEST_F(LevelChooserTest, EveryLevelTakesItsRowOfTheTable) {
    // Each row is the checkpoint count and the seconds, with level n at index n - 1: level 5 has 6
    // checkpoints and 70 s. The levels open one after another in one engine, so a value carried
    // over from the level before would show.
    const std::array<std::pair<int, float>, 10> table = {
        {{2, 50}, {4, 70}, {5, 80}, {6, 90}, {6, 70}, {6, 90}, {6, 90}, {7, 90}, {8, 90}, {6, 90}}};
    for (int n = 1; n <= 10; ++n) {
        Open(n, 0);
        EXPECT_EQ(chooser->Totalchk, table[static_cast<size_t>(n - 1)].first) << "level " << n;
        EXPECT_EQ(Prefs::GetInt("chk"), table[static_cast<size_t>(n - 1)].first) << "level " << n;
        EXPECT_NEAR(chooser->time, table[static_cast<size_t>(n - 1)].second - kFrame, 1e-4f)
            << "level " << n;
    }
}

TEST_F(LevelChooserTest, ALevelOutsideTheTableSetsUpNothingAndCountsDownTheScenesTime) {
    // The values just below and just above the table, and a negative one.
    for (int level : {0, 11, -1}) {
        Open(level);
        EXPECT_EQ(chooser->chk, 0);
        EXPECT_EQ(Prefs::GetInt("chk"), 0);
        EXPECT_FALSE(chooser->ForestEnvirnment->activeSelf());
        EXPECT_FALSE(chooser->L1->activeSelf());
        EXPECT_NEAR(chooser->time, sceneTime - kFrame, 1e-4f);
        EXPECT_NEAR(Distance(chooser->Vichale[1]->transform().position(), {}), 0, 1e-6f);
    }
}

// Level 1 lasts 50 s, so its warning is due at 40 s and its failure at 50 s. The second race must
// start with none of the first one's shown-once state.
TEST_F(LevelChooserTest, ASecondRaceInOneRunWarnsAndFailsAgainWithItsSoundBack) {
    Open(1);
    Run(50.1f);
    ASSERT_TRUE(Failed());
    ASSERT_EQ(AudioListener::volume, 0.0f);

    // Leaving the race gives the next scene its sound back.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
    // Checked with no step in between: the volume has to be back by the time the load returns.
    EXPECT_EQ(AudioListener::volume, 1);

    Open(1);
    Run(40.1f);
    EXPECT_TRUE(Warning()) << "the second race warns too";
    Run(10);
    EXPECT_TRUE(Failed()) << "and fails too";
    EXPECT_EQ(AudioListener::volume, 0.0f);
}

TEST_F(LevelChooserTest, TheCountdownRunsOnScaledTime) {
    Open(1);
    Time::timeScale = 0.5f;
    Run(10);
    // Ten real seconds at half speed take 5 s off the 50, and the first frame in Open() took one
    // more frame. The tolerance absorbs rounding over many small steps.
    EXPECT_NEAR(chooser->time, 45 - kFrame, 0.05f);
    Time::timeScale = 0;
    // Sixty real seconds are more than the whole level, so a countdown on unscaled time would fail
    // the race here.
    Run(60);
    EXPECT_FALSE(Failed());
    EXPECT_EQ(chooser->Timertext->text, "45");
}

TEST_F(LevelChooserTest, AVehicleIndexPastTheListIsReportedAndMovesNothing) {
    // Must exist before Open(), since the error is logged while the race is being set up.
    LogCapture logs;
    Open(2, 5);
    // The bad index stops only the placing of the vehicle; the level still gets its 4 checkpoints.
    EXPECT_EQ(chooser->Totalchk, 4);
    for (const Ref<SceneObject>& car : chooser->Vichale) {
        EXPECT_NEAR(Distance(car->transform().position(), {}), 0, 1e-6f);
    }
    ASSERT_EQ(logs.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(logs.Lines(LogLevel::Error)[0], "[race] no vehicle 5 among 2 for \"SelectedCar\"");
}

}  // namespace
}  // namespace furrow
