// What furrow --stats prints: start-up phases and the spread of frame times.

#include "app/Stats.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace furrow {
namespace {

// By nearest rank, percentile p of n frames is the sorted value at position p * n / 100, rounded
// up. Here that gives the 50th and 99th of the values 1 to 100, with no averaging between
// neighbours.
TEST(StatsTest, FrameSpreadUsesNearestRanksAndNamesTheSlowestFrame) {
    Stats stats;
    // 100 frames of 1..100 ms in a shuffled order, the slowest as frame 37.
    for (int i = 1; i <= 100; ++i) {
        // Swapping 37 and 100 still uses each duration once, but puts the slowest frame away from
        // the end.
        const int ms = i == 37 ? 100 : i == 100 ? 37 : i;
        stats.AddFrame(ms);
    }
    const Stats::FrameSpread f = stats.Frames();
    EXPECT_EQ(f.count, 100u);
    EXPECT_DOUBLE_EQ(f.p50, 50);
    EXPECT_DOUBLE_EQ(f.p99, 99);
    EXPECT_DOUBLE_EQ(f.max, 100);
    EXPECT_EQ(f.slowest, 37u);

    Stats one;
    one.AddFrame(4);
    EXPECT_DOUBLE_EQ(one.Frames().p99, 4);
    // Frames are numbered from 1, which leaves 0 to mean that there were none.
    EXPECT_EQ(one.Frames().slowest, 1u);
    EXPECT_EQ(Stats().Frames().slowest, 0u) << "no frames, no slowest";
}

TEST(StatsTest, PhasesEndWhereTheNextBeginsAndTheReportListsThemInOrder) {
    Stats stats;
    stats.BeginPhase("saved state");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Beginning a phase also closes the open one, so "saved state" needs no EndPhase of its own.
    stats.BeginPhase("sounds");
    stats.EndPhase();
    stats.EndPhase();  // nothing open: no effect
    stats.AddPhase("scene build", 12.5);
    ASSERT_EQ(stats.phases().size(), 3u);
    EXPECT_GE(stats.phases()[0].milliseconds, 5);
    EXPECT_LT(stats.phases()[1].milliseconds, stats.phases()[0].milliseconds);
    stats.AddFrame(8);
    stats.AddFrame(2);

    const std::string report = stats.Report();
    const size_t saved = report.find("saved state ");
    const size_t build = report.find("scene build 12.50 ms");
    const size_t first = report.find("first frame 8.00 ms");
    ASSERT_NE(saved, std::string::npos) << report;
    ASSERT_NE(build, std::string::npos) << report;
    ASSERT_NE(first, std::string::npos) << report;
    EXPECT_LT(saved, build);
    EXPECT_LT(build, first);
    // Sorted, the frames are 2 and 8: p50 takes position 1 and p99 takes 1.98 rounded up to 2.
    EXPECT_NE(report.find("frames: 2, p50 2.00 ms, p99 8.00 ms, max 8.00 ms (frame 1)"),
              std::string::npos)
        << report;
}

TEST(StatsTest, AFrameTimerWithoutStatsMeasuresNothing) {
    Stats stats;
    { Stats::FrameTimer timed(&stats); }
    { Stats::FrameTimer untimed(nullptr); }
    // The timer adds its frame when its scope ends, and the null one adds none.
    EXPECT_EQ(stats.Frames().count, 1u);
}

}  // namespace
}  // namespace furrow
