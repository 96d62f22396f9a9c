// The notice banner: notices posted anywhere appear one at a time on top of the screen, each
// for its few seconds, also while the game is paused, and none is lost to a scene change.

#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NoticeBanner.h"
#include "engine/ui/Text.h"
#include "tests/TestSupport.h"

namespace furrow::test {
namespace {

class NoticeBannerTest : public ::testing::Test {
protected:
    NoticeBannerTest() { PlayerNotices::Clear(); }
    ~NoticeBannerTest() override { PlayerNotices::Clear(); }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    Engine engine;
};

TEST_F(NoticeBannerTest, ShowsEachNoticeInTurnThenHides) {
    PlayerNotices::Post("Progress will not be saved.");
    NoticeBanner& banner = NoticeBanner::Build(engine.scenes().active());
    ASSERT_NE(banner._strip, nullptr);
    ASSERT_NE(banner._label, nullptr);
    EXPECT_FALSE(banner._strip->activeSelf());

    engine.Step(kFrame);
    EXPECT_TRUE(banner._strip->activeSelf());
    EXPECT_EQ(banner._label->text, "Progress will not be saved.");
    EXPECT_TRUE(PlayerNotices::Empty()) << "the banner took it";

    // One posted while the first shows waits its turn; the same text twice shows once.
    PlayerNotices::Post("Your save was moved to /tmp/x.");
    PlayerNotices::Post("Your save was moved to /tmp/x.");
    // Paused: the banner still runs on real time.
    Time::timeScale = 0;
    Seconds(3);
    EXPECT_EQ(banner.current(), "Progress will not be saved.");
    Seconds(3.1f);
    EXPECT_EQ(banner._label->text, "Your save was moved to /tmp/x.");
    EXPECT_TRUE(banner._strip->activeSelf());
    Seconds(6.1f);
    EXPECT_TRUE(banner.current().empty());
    EXPECT_FALSE(banner._strip->activeSelf());
    EXPECT_TRUE(PlayerNotices::Empty());
}

TEST_F(NoticeBannerTest, DrawsAboveTheGamesCanvasesAndCatchesNoPointer) {
    NoticeBanner& banner = NoticeBanner::Build(engine.scenes().active());
    const Canvas* canvas = banner.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->sortOrder, 100);
    EXPECT_FALSE(banner._label->raycastTarget);
    EXPECT_FALSE(banner._label->richText) << "a path must be shown as it is";
}

TEST_F(NoticeBannerTest, NoticesNotYetReadOutliveTheScene) {
    engine.scenes().Register("First", [](Scene& s) { NoticeBanner::Build(s); });
    engine.scenes().Register("Second", [](Scene&) {});
    struct Case {
        const char* name;
        float shownSeconds;
        std::vector<std::string> handedOn;
    };
    // A notice that was up for a frame when a button loaded the next screen was never read.
    for (const Case& c : {Case{"up for a frame", 0, {"one", "two"}},
                          Case{"read, then the scene went", 3, {"two"}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
        engine.Step(kFrame);
        PlayerNotices::Post("one");
        PlayerNotices::Post("two");
        engine.Step(kFrame);
        ASSERT_TRUE(PlayerNotices::Empty());
        for (float t = 0; t < c.shownSeconds; t += kFrame) {
            engine.Step(kFrame);
        }
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Second"));
        engine.Step(kFrame);
        EXPECT_EQ(PlayerNotices::TakeAll(), c.handedOn);
    }
}

}  // namespace
}  // namespace furrow::test
