// Sampling a track at any float: NaN, the infinities and huge times give one of its keys'
// values, never a read outside them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace furrow::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

TEST(ClipSamplingTest, AnyTimeGivesAKeyValue) {
    const struct {
        float time;
        float expected;
    } cases[] = {
        {kNaN, 10},
        {-kNaN, 10},
        {kInf, 30},
        {-kInf, 10},
        {kMax, 30},
        {-kMax, 10},
        {1e30f, 30},
        {-1e30f, 10},
        {0.0f, 10},
        {2.0f, 30},
        {1.0f, 20},
        {-0.0f, 10},
        {std::numeric_limits<float>::denorm_min(), 10},
    };
    for (KeyInterpolation mode :
         {KeyInterpolation::Linear, KeyInterpolation::Smooth, KeyInterpolation::Step}) {
        auto clip = AnimationClip::Make("Banner", 2);
        clip->Track("", AnimProperty::AnchoredPositionY, {{0, 10}, {1, 20}, {2, 30}}, mode);
        const AnimTrack& track = clip->tracks.front();
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "mode " << static_cast<int>(mode) << " t " << c.time);
            const float v = track.Sample(c.time);
            if (c.time == 1.0f && mode == KeyInterpolation::Step) {
                EXPECT_EQ(v, 20);
            } else {
                EXPECT_EQ(v, c.expected);
            }
        }
    }
}

TEST(ClipSamplingTest, OddKeysStayInsideTheTrack) {
    auto clip = AnimationClip::Make("Odd", 1);
    // A key without a time is dropped; infinite key times still order.
    clip->Track("", AnimProperty::GroupAlpha, {{kNaN, 99}, {0, 0}, {kInf, 1}});
    const AnimTrack& ordered = clip->tracks.front();
    ASSERT_EQ(ordered.keys.size(), 2u);
    for (float t : {kNaN, -kInf, -1.0f, 0.0f, 0.5f, 1e38f, kInf}) {
        const float v = ordered.Sample(t);
        EXPECT_TRUE(v == 0 || v == 1 || (v > 0 && v < 1)) << t << " gave " << v;
    }

    // Keys changed by hand after the track was made, out of order.
    AnimTrack shuffled;
    shuffled.keys = {{0, 5}, {3, 7}, {1, 6}, {2, 8}};
    for (float t : {kNaN, -kInf, 0.5f, 1.5f, 2.5f, 2.9f, kInf}) {
        const float v = shuffled.Sample(t);
        EXPECT_TRUE(std::isfinite(v)) << t;
        EXPECT_GE(v, 5) << t;
        EXPECT_LE(v, 8) << t;
    }
    EXPECT_EQ(AnimTrack{}.Sample(kNaN), 0);
}

}  // namespace
}  // namespace furrow::test
