// Axes: levels merged across sources, deltas summed per frame and reset.

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "tests/engine/input/InputFixture.h"

namespace furrow::test {
namespace {

struct Write {
    InputSourceId source;
    float value;
};

struct MergeCase {
    const char* what;
    // The order matters when two magnitudes are equal, since the later write then wins.
    std::vector<Write> writes;  // in this order
    float expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MergeCase.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.what;
}

class AxisMerge : public InputFixture, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(AxisMerge, ReadsTheLargestMagnitude) {
    const MergeCase& c = GetParam();
    // All writes land before a single frame, so the frame has to merge them by source, magnitude
    // and order.
    for (const Write& w : c.writes) {
        feed.SetAxis("Horizontal", w.source, w.value);
    }
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.expected) << c.what;
    // No write comes before this second frame. A level persists until it is replaced or released,
    // unlike a delta.
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.expected) << c.what << ": levels stay";
}

constexpr InputSourceId kKeys = InputSources::Keyboard;
constexpr InputSourceId kPad = InputSources::Gamepad;
constexpr InputSourceId kTouch = InputSources::TouchControls;

// The names use the index because GoogleTest accepts only letters, digits and underscores in them,
// and the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisMerge,
    ::testing::Values(
        MergeCase{"keyboard beats a light stick", {{kKeys, 1}, {kPad, 0.3f}}, 1},
        MergeCase{"opposite signs: the larger push", {{kPad, 0.5f}, {kTouch, -0.7f}}, -0.7f},
        MergeCase{"a tie goes to the newer push", {{kKeys, 1}, {kPad, -1}}, -1},
        MergeCase{"a tie goes to the newer push, other order", {{kPad, -1}, {kKeys, 1}}, 1},
        MergeCase{"a source's second write replaces its first", {{kPad, 0.9f}, {kPad, 0.2f}}, 0.2f},
        MergeCase{"clamped above", {{kPad, 2.5f}}, 1}, MergeCase{"clamped below", {{kPad, -3}}, -1},
        MergeCase{"not a number reads 0", {{kPad, std::numeric_limits<float>::quiet_NaN()}}, 0}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

TEST_F(InputFixture, ReleasingASourceLeavesTheOthers) {
    feed.SetAxis("Vertical", kKeys, 1);
    feed.SetAxis("Vertical", kPad, 0.3f);
    Frame();
    // The keyboard's 1 was hiding the pad's 0.3. The pad's level returns without a new write, so
    // levels must be kept for each source and not just the winning one.
    feed.ReleaseSource(kKeys);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.3f);
    feed.ReleaseSource(kPad);
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// Reads "Mouse X" in OnUpdate, then adds motion of its own, as a touch pad would.
class DragPad : public Component {
public:
    // Not owned, and used in OnUpdate without a check, so it must be set before the first frame.
    InputFeed* feed = nullptr;
    std::vector<float> seenInUpdate;
    std::vector<float> seenAfter;
    void OnUpdate() override {
        seenInUpdate.push_back(Input::GetAxis("Mouse X"));
        // This frame's value is already fixed, so the 0.25 is seen in the next frame.
        feed->AddAxisDelta("Mouse X", 0.25f);
    }
    // Runs after the pad's own write in the same frame, so a value equal to the one in
    // seenInUpdate shows that the write did not leak in.
    void OnAfterUpdate() override { seenAfter.push_back(Input::GetAxis("Mouse X")); }
};

TEST_F(InputFixture, DeltasAddUpOverAFrameAndResetAfterIt) {
    auto& pad = engine.scenes().active().CreateObject("Pad").AddComponent<DragPad>();
    pad.feed = &feed;
    feed.AddAxisDelta("Mouse X", 2);
    // 10 * 0.1 = 1, and with the 2 above the first frame reads 3.
    feed.AddPointerMotion({10, 0});  // 1 axis unit at the default 0.1 per pixel
    Frame();
    Frame();
    Frame();
    // Frame 1: the two writes before it; later frames: only the pad's own motion of the
    // frame before, never accumulated.
    EXPECT_EQ(pad.seenInUpdate, (std::vector<float>{3.0f, 0.25f, 0.25f}));
    EXPECT_EQ(pad.seenAfter, pad.seenInUpdate) << "one value per frame for every reader";
    // The disabled pad adds nothing more, but its 0.25 from the third frame is still waiting. It
    // is read once, and the frame after that reads 0.
    pad.SetEnabled(false);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.25f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputFixture, PointerMotionAndScrollFeedTheMouseAxes) {
    feed.AddPointerMotion({12, -4});
    feed.AddPointerMotion({3, 0});
    feed.AddScroll(-2);
    // Motions add up before scaling shows: (12 + 3) * 0.1 = 1.5 for X and -4 * 0.1 = -0.4 for Y.
    // Two scroll steps down give -0.2.
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.2f);

    feed.pointerAxisScale = 0.5f;
    feed.AddPointerMotion({4, 2});
    feed.SetAxis("Mouse X", kTouch, 0.5f);  // a level and a delta on one name add up
    // X is 4 * 0.5 = 2 from motion plus the level 0.5, so 2.5: the sum is not clamped to 1 as a
    // level is. Y is 2 * 0.5 = 1. The scroll axis got no write and is back to 0.
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

}  // namespace
}  // namespace furrow::test
