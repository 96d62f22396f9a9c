// The loading bar between levels: timed bars, then the next level takes over.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "tests/game/level_flow/LevelFlowScene.h"

namespace furrow::test {
namespace {

using Loading = LevelFlowScene;

TEST_F(Loading, TheNextLevelActivatesOnceTheFirstBarPasses98) {
    struct Case {
        const char* name;
        int bars;
        float barMax;
        float levelTime;
        bool ended;              // the level has its result before the press
        float earliest, latest;  // seconds from the press to the new level
    };
    for (const Case& k : {
             Case{"one bar fills at 25 per second", 1, 100, 125, true, 3.9f, 4.0f},
             Case{"two bars fill half as fast", 2, 100, 125, true, 7.8f, 7.9f},
             // The clock would run out during loading if it still counted.
             Case{"level time left is shorter than the bar", 1, 100, 3, true, 3.9f, 4.0f},
             Case{"loading started while the level runs", 1, 100, 3, false, 3.9f, 4.0f},
             Case{"a bar whose range ends below 98 still lets the level in", 1, 1, 125, true, 0,
                  0.1f},
         }) {
        SCOPED_TRACE(k.name);
        options.loadingBars = k.bars;
        options.barMax = k.barMax;
        options.levelTime = k.levelTime;
        Level_Manager::levels = 3;
        Load();
        Confirm();
        Run(1);
        if (k.ended) {
            Changer().LevelCompleted(0, true, -1);
        }
        Ref<Level_Changer> old(&Changer());

        Press([this] { Changer().OnNextCLilck(); });
        EXPECT_TRUE(old->loadingImage->activeSelf());
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_EQ(Level_Manager::levels, 4);

        int frames = 1;
        for (; old.IsAlive() && frames < 20 * 64; ++frames) {
            if (frames == static_cast<int>(k.earliest * 64) - 1) {
                EXPECT_LE(old->loadingSlider[0]->value(), 98);
            }
            engine.Step(kFrame);
        }
        const float seconds = static_cast<float>(frames) * kFrame;
        EXPECT_GE(seconds, k.earliest);
        EXPECT_LE(seconds, k.latest);
        ASSERT_FALSE(old.IsAlive()) << "the next level never activated";
        // The new level opens behind its objective panel.
        engine.Step(kFrame);
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_TRUE(Panel(3).activeSelf());
    }
}

// Whatever lowers the time scale while the bars run (slow motion drawing back, a help press
// through the loading screen), the load still lets the next level in on time.
TEST_F(Loading, ALoweredTimeScaleDoesNotHoldTheLoad) {
    for (float scale : {0.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        Load();
        Confirm();
        Changer().LevelCompleted(0, true, -1);
        Ref<Level_Changer> old(&Changer());
        Press([this] { Changer().OnNextCLilck(); });
        Run(1);
        Time::timeScale = scale;

        int frames = 64;
        for (; old.IsAlive() && frames < 20 * 64; ++frames) {
            engine.Step(kFrame);
        }
        ASSERT_FALSE(old.IsAlive()) << "the next level never activated";
        const float seconds = static_cast<float>(frames) * kFrame;
        EXPECT_GE(seconds, 3.9f);
        EXPECT_LE(seconds, 4.0f);
    }
}

}  // namespace
}  // namespace furrow::test
