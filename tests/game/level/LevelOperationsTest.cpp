// Ending a level through Level_Changer, floating damage numbers, kill tallies, starting
// the current machine, the direction arrows and Start_Manager's delayed call.

#include "tests/game/level/LevelScene.h"

#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "game/level/MissionDescription.h"

namespace furrow::test {
namespace {

using LevelOperations = LevelScene;

// Answers the call that Level_Manager.ActivateMachine broadcasts to the driven vehicle.
class MachineProbe : public Component {
public:
    int calls = 0;
    void ChangeMachineStatus() { ++calls; }
    // Makes the method callable by name, which is how the broadcast reaches it.
    FURROW_CALLS(MachineProbe, FURROW_CALL(ChangeMachineStatus))
};

TEST_F(LevelOperations, LevelEndReachesLevelChangerTwoGameSecondsLater) {
    // Build reads the options while it creates the scene, so they must be set before Load.
    options.withLevelChanger = true;
    // Picks the reward entry used below. The fixture's constructor has already set levels to 0, so
    // the choice has to be made here, ahead of Load.
    Level_Manager::levels = 2;
    Level_Manager& m = Load();
    // The objective panel holds the level at time scale 0 until the player confirms.
    Time::timeScale = 1;
    LogCapture log;

    m.LevelEnd(500, true, -1);
    // Looks at 1.9 s and then at 2.1 s, either side of the 2 s delay.
    Run(1.9f);
    EXPECT_FALSE(log.Contains("Level Ended"));

    Run(0.2f);
    EXPECT_EQ(log.Count("Level Ended"), 1);
    EXPECT_TRUE(log.Contains("Level Complete Panel"));
    // The sum banked is the amount passed to LevelEnd plus the reward for the level index, here
    // entry 2.
    EXPECT_EQ(Prefs::GetInt(Level_Manager::money), 500 + MissionDescription::rewards[2]);
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(LevelOperations, LevelEndWaitsWhileTheGameIsPaused) {
    options.withLevelChanger = true;
    Level_Manager& m = Load();
    // Without this the five-second wait below could pass for the wrong reason, or fail without
    // showing why.
    ASSERT_EQ(Time::timeScale, 0) << "Level_Changer opens the level paused";
    LogCapture log;

    m.LevelEnd(200, true, -1);
    // Frames run but game time stands still at scale 0, so the whole 2 s delay is still ahead when
    // the scale returns to 1.
    Run(5);
    EXPECT_FALSE(log.Contains("Level Ended"));

    Time::timeScale = 1;
    Run(2.1f);
    EXPECT_EQ(log.Count("Level Ended"), 1);
    EXPECT_EQ(Prefs::GetInt(Level_Manager::money), 200 + MissionDescription::rewards[0]);
}

TEST_F(LevelOperations, ALaterLevelEndDoesNotPostponeTheFirst) {
    options.withLevelChanger = true;
    Level_Manager& m = Load();
    Time::timeScale = 1;
    LogCapture log;
    m.LevelEnd(500, true, -1);
    Run(1.5f);
    // At 1.5 s the first call has 0.5 s left. A restarted delay would end at 3.5 s, but the check
    // comes at 2.1 s, and the money must hold the first call's 500, not this 200.
    m.LevelEnd(200, true, -1);
    Run(0.6f);
    EXPECT_EQ(log.Count("Level Ended"), 1);
    EXPECT_EQ(Prefs::GetInt(Level_Manager::money), 500 + MissionDescription::rewards[0]);
}

TEST_F(LevelOperations, FadesGoThroughTheFader) {
    Level_Manager& m = Load();
    Animator& anim = *m.FadeImg->GetComponent<Animator>();
    m.FadeIn();
    // Build leaves the image disabled, so finding it enabled before any frame has run shows that
    // FadeIn did it.
    EXPECT_TRUE(m.FadeImg->GetComponent<Image>()->enabled());
    // The animator needs frames to move to the requested state, so its name is read only after a
    // run.
    Run(1);
    EXPECT_EQ(anim.GetCurrentStateName(0), "FadeIn");
    m.FadeOut();
    Run(1);
    EXPECT_EQ(anim.GetCurrentStateName(0), "FadeOut");
}

TEST_F(LevelOperations, DamageNumberIsAClonePlacedAtTheHitsScreenPoint) {
    Level_Manager& m = Load();
    Transform& canvas = Ui(1).transform();
    // Build puts hitpoint_Canvas under a separate, inactive parent. This is the manager's own
    // template, which set-up must leave hidden under the damage canvas.
    ASSERT_TRUE(m._hitpoint_Canvas.IsAlive());
    EXPECT_EQ(m._hitpoint_Canvas->transform().parent(), &canvas);
    EXPECT_FALSE(m._hitpoint_Canvas->activeSelf());
    // Counts the hidden template too, so this number is also the index of the next child to be
    // added.
    const size_t children = canvas.childCount();

    const Vec3 hit{2, 1, 15};
    m.ShowDamageOnCanvas(125, hit);
    ASSERT_EQ(canvas.childCount(), children + 1);
    SceneObject& number = canvas.GetChild(static_cast<int>(children))->object();
    EXPECT_TRUE(number.activeSelf());
    EXPECT_EQ(number.GetComponent<Text>()->text, "125");
    const Vec3 expected = m._playerCamera->WorldToScreenPoint(hit, Screen::size());
    EXPECT_TRUE(ApproxEqual(number.transform().position(), expected, 1e-3f));

    // The number is gone by 3.1 s. Only the clone may go: were the template removed with it, the
    // second ShowDamageOnCanvas would have nothing to copy.
    Run(3.1f);
    EXPECT_EQ(canvas.childCount(), children) << "the number removes itself";
    ASSERT_TRUE(m._hitpoint_Canvas.IsAlive()) << "the template stays for the next number";
    m.ShowDamageOnCanvas(7, hit);
    EXPECT_EQ(canvas.childCount(), children + 1);
}

TEST_F(LevelOperations, DamageNumberWithoutTemplateLogsAndShowsNothing) {
    options.withHitpointTemplate = false;
    Level_Manager& m = Load();
    const size_t children = Ui(1).transform().childCount();
    // Created after Load, so messages from set-up do not enter the count.
    LogCapture log;
    m.ShowDamageOnCanvas(50, {0, 0, 10});
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(Ui(1).transform().childCount(), children);
}

TEST_F(LevelOperations, KillsCountInTheirTally) {
    struct Case {
        EnemyType type;
        int ships, tanks, carriers, tankers;
    };
    const Case cases[] = {
        {EnemyType::Crusier, 1, 0, 0, 0},
        {EnemyType::BattleShip, 1, 0, 0, 0},
        {EnemyType::Tank, 0, 1, 0, 0},
        {EnemyType::Cannons, 0, 1, 0, 0},
        {EnemyType::AircraftCarrier, 0, 0, 1, 0},
        {EnemyType::OilTankers, 0, 0, 0, 1},
        {EnemyType::Transport, 0, 0, 0, 0},
    };
    Level_Manager& m = Load();
    // One manager serves all cases and its tallies keep growing, so each case compares the change.
    // After Tank and Cannons, for example, TanksDestroyed is 2, yet each added 1. Transport must
    // move none of the four.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const int ships = m.ShipsDestroyed, tanks = m.TanksDestroyed;
        const int carriers = m.AircraftCarrierDestroyed, tankers = m.OilTankersDestroyed;
        m.Add_Kill(c.type);
        EXPECT_EQ(m.ShipsDestroyed - ships, c.ships);
        EXPECT_EQ(m.TanksDestroyed - tanks, c.tanks);
        EXPECT_EQ(m.AircraftCarrierDestroyed - carriers, c.carriers);
        EXPECT_EQ(m.OilTankersDestroyed - tankers, c.tankers);
    }
}

TEST_F(LevelOperations, ActivateMachineReachesOnlyTheDrivenVehicle) {
    Level_Manager& m = Load();
    std::vector<MachineProbe*> probes;
    for (const Ref<SceneObject>& v : m.playerVehicles) {
        // On a child: the call is broadcast down the vehicle's hierarchy.
        probes.push_back(&CreateObject("Machine", &v->transform()).AddComponent<MachineProbe>());
    }
    // Drives the middle vehicle, so a call sent to the first one by default, or to the whole list,
    // would show in the other two counters.
    m.CycleVehicles(1);
    m.ActivateMachine();
    EXPECT_EQ(probes[0]->calls, 0);
    EXPECT_EQ(probes[1]->calls, 1);
    EXPECT_EQ(probes[2]->calls, 0);
}

TEST_F(LevelOperations, ActivateMachineWithoutAReceiverLogsAnError) {
    Level_Manager& m = Load();
    LogCapture log;
    // Build adds no MachineProbe, so nothing answers the broadcast, and that must be reported once
    // instead of passing silently.
    m.ActivateMachine();
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

TEST_F(LevelOperations, ArrowsPointAtTheGoalAndHideTogether) {
    Level_Manager& m = Load();
    SceneObject& goal = CreateObject("Goal");
    // Both arrows start inactive in Build, so this one call has to switch them on as well as aim
    // them.
    m.UpdateDirectionalArrow(goal.transform());
    for (const Ref<DirectionalArrow>& arrow : m.directionalArrow) {
        EXPECT_TRUE(arrow->object().activeSelf());
        EXPECT_EQ(arrow->target.Get(), &goal);
    }
    m.DisableDirectionalArrow();
    for (const Ref<DirectionalArrow>& arrow : m.directionalArrow) {
        EXPECT_FALSE(arrow->object().activeSelf());
    }
}

TEST_F(LevelOperations, StartManagerSchedulesAHarmlessDelayedCall) {
    Level_Manager& m = Load();
    LogCapture log;
    m.Start_Manager();
    // The pending call is known by the name "Scene"; renaming it in the manager means changing
    // this string too.
    EXPECT_TRUE(m.IsInvoking("Scene"));
    // By 0.35 s the call must have fired, so it is no longer pending, and it must not have logged
    // an error.
    Run(0.35f);
    EXPECT_FALSE(m.IsInvoking("Scene"));
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace furrow::test
