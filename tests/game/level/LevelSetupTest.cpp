// Set-up of a freshly loaded gameplay scene, handing camera and control between vehicles,
// and the scene changes of Next and Load_level.

#include "tests/game/level/LevelScene.h"

#include "engine/core/Log.h"

namespace furrow::test {
namespace {

using LevelSetup = LevelScene;

TEST_F(LevelSetup, ShowsOnlyTheSelectedEnvironmentAndDrivesTheFirstVehicle) {
    // The first, a middle and the last environment. Each pass loads the scene anew, so nothing
    // shown for one level carries over to the next.
    for (int level : {0, 3, 9}) {
        SCOPED_TRACE(level);
        // Statics are set before Load because set-up reads the level and clears the other two. The
        // 2 and the 42 are there so that a missed reset is visible.
        Level_Manager::levels = level;
        Level_Manager::vehicle = 2;  // the menu's showroom choice must not carry over
        Level_Manager::time = 42;
        Level_Manager& m = Load();

        for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
            EXPECT_EQ(m.env_Objects[static_cast<size_t>(i)].EnvObject->activeSelf(), i == level)
                << "environment " << i;
        }
        EXPECT_EQ(Level_Manager::vehicle, 0);
        EXPECT_EQ(Level_Manager::time, 0);
        EXPECT_TRUE(m.player == m.playerVehicles[0]);
        EXPECT_EQ(Follow().target.Get(), &Controller(0));
        for (int i = 0; i < kVehicles; ++i) {
            // The other vehicles stay active and merely lose control, unlike after CycleVehicles()
            // without an index.
            EXPECT_EQ(Controller(i).canControl, i == 0) << "vehicle " << i;
            EXPECT_TRUE(m.playerVehicles[static_cast<size_t>(i)]->activeSelf()) << "vehicle " << i;
        }
        // The camera component sits on a child of the rig object.
        ASSERT_NE(m._playerCamera.Get(), nullptr);
        EXPECT_EQ(m._playerCamera->object().name(), "Lens");
    }
}

TEST_F(LevelSetup, ActivatesAnInactiveFirstVehicle) {
    // Control alone would not be enough here: set-up must also switch the first vehicle on.
    options.firstVehicleInactive = true;
    Level_Manager& m = Load();
    EXPECT_TRUE(m.playerVehicles[0]->activeSelf());
    EXPECT_TRUE(Controller(0).canControl);
}

TEST_F(LevelSetup, AppliesTheLevelsLightAndSkyColour) {
    options.withLights = true;
    Level_Manager::levels = 4;
    Level_Manager& m = Load();
    for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
        // Exactly one of the ten lights may stay enabled, and the engine's main light must then be
        // that one.
        EXPECT_EQ(m.env_Objects[static_cast<size_t>(i)].light_setting.DirectionalLight->enabled(),
                  i == 4)
            << "light " << i;
    }
    EXPECT_EQ(Light::main(), m.env_Objects[4].light_setting.DirectionalLight.Get());
    EXPECT_EQ(m._playerCamera->backgroundColor, m.env_Objects[4].light_setting.SkyColor);
}

TEST_F(LevelSetup, LeavesTheCameraBackgroundAloneWithoutASkyColour) {
    Level_Manager& m = Load();
    // SkyColor keeps its default here, which must count as "no colour", so the lens still has the
    // background of a newly made Camera.
    EXPECT_EQ(m._playerCamera->backgroundColor, Camera{}.backgroundColor);
}

TEST_F(LevelSetup, CycleVehiclesByIndexMovesOnlyCameraAndControl) {
    Level_Manager& m = Load();
    m.CycleVehicles(2);
    engine.Step(kFrame);

    EXPECT_EQ(Level_Manager::vehicle, 2);
    EXPECT_EQ(Follow().target.Get(), &Controller(2));
    for (int i = 0; i < kVehicles; ++i) {
        EXPECT_EQ(Controller(i).canControl, i == 2) << "vehicle " << i;
        EXPECT_TRUE(m.playerVehicles[static_cast<size_t>(i)]->activeSelf()) << "vehicle " << i;
    }
}

TEST_F(LevelSetup, CycleVehiclesOutsideTheListChangesNothing) {
    Level_Manager& m = Load();
    // Starts from vehicle 1, so a bad index that fell back to the first or the last vehicle would
    // be noticed.
    m.CycleVehicles(1);
    // The nearest values outside the valid 0 to 2. The log is created inside the loop, so each
    // value must produce its own single error.
    for (int bad : {-1, kVehicles}) {
        LogCapture log;
        m.CycleVehicles(bad);
        EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
        EXPECT_EQ(Level_Manager::vehicle, 1);
        EXPECT_EQ(Follow().target.Get(), &Controller(1));
        EXPECT_TRUE(Controller(1).canControl);
    }
}

TEST_F(LevelSetup, NextVehicleWrapsAndLeavesOnlyItActive) {
    Level_Manager& m = Load();
    m.CycleVehicles(2);

    // The form without an index steps to the next vehicle and wraps from 2 to 0. It changes which
    // vehicles are active but not who is driven, so vehicle 2 ends up inactive while it still has
    // camera and control.
    m.CycleVehicles();
    EXPECT_EQ(Level_Manager::vehicle, 0);
    for (int i = 0; i < kVehicles; ++i) {
        EXPECT_EQ(m.playerVehicles[static_cast<size_t>(i)]->activeSelf(), i == 0) << i;
    }
    // Camera and control stay where the indexed form put them.
    EXPECT_EQ(Follow().target.Get(), &Controller(2));
    EXPECT_TRUE(Controller(2).canControl);

    m.CycleVehicles();
    EXPECT_EQ(Level_Manager::vehicle, 1);
    EXPECT_TRUE(m.playerVehicles[1]->activeSelf());
    EXPECT_FALSE(m.playerVehicles[0]->activeSelf());
}

TEST_F(LevelSetup, NextCyclesThroughFiveLevelsAndReloadsGameplay) {
    struct Case {
        int from, to;
    };
    // Only levels 0 to 4 take part although there are ten environments: 3 goes to 4, 4 wraps to 0,
    // and a start beyond the cycle, 9, also leads to 0.
    for (Case c : {Case{4, 0}, Case{3, 4}, Case{0, 1}, Case{9, 0}}) {
        SCOPED_TRACE(c.from);
        Level_Manager::levels = c.from;
        // A Ref instead of a plain reference, because the scene change destroys this manager and
        // the test asks afterwards whether it is still alive.
        Ref<Level_Manager> old = &Load();
        // Taken after Load, which has already built once, so the difference counts only the build
        // caused by Next.
        const int buildsBefore = builds;
        LogCapture log;

        old->Next();
        EXPECT_EQ(Level_Manager::levels, c.to);
        EXPECT_TRUE(log.Contains(std::to_string(c.to)));
        EXPECT_EQ(builds, buildsBefore) << "the load waits for the end of the frame";

        // Finishing a frame carries out the requested load, so the new scene exists only from here
        // on.
        engine.Step(kFrame);
        EXPECT_EQ(builds, buildsBefore + 1);
        EXPECT_EQ(lastBuilt, "Gameplay");
        // The cached instance is found again in the new scene, with the new level shown.
        EXPECT_FALSE(old.IsAlive());
        Level_Manager& fresh = Manager();
        EXPECT_TRUE(fresh.env_Objects[static_cast<size_t>(c.to)].EnvObject->activeSelf());
    }
}

TEST_F(LevelSetup, LoadLevelSelectsTheLevelAndLoadsTheCityScene) {
    Level_Manager& m = Load();
    // Level 6 lies outside the five that Next cycles through; the index must be taken as given,
    // without wrapping.
    m.Load_level(6);
    engine.Step(kFrame);
    EXPECT_EQ(Level_Manager::levels, 6);
    EXPECT_EQ(lastBuilt, "Gameplay_city");
    EXPECT_EQ(engine.scenes().active().name(), "Gameplay_city");
}

}  // namespace
}  // namespace furrow::test
