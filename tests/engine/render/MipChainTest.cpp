// Mipmaps made on the CPU: each level half the one above down to 1 x 1, each pixel the
// rounded mean of the 2 x 2 above it, a 1-pixel-wide edge counted twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"

namespace furrow {
namespace {

// One channel of every pixel of a level, rows bottom to top.
std::vector<int> Red(const MipLevel& m) {
    std::vector<int> out;
    for (size_t i = 0; i < m.pixels.size(); i += 4) {
        out.push_back(m.pixels[i]);
    }
    return out;
}

Texture Greys(int width, int height, const std::vector<int>& red) {
    std::vector<uint8_t> rgba;
    for (int r : red) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(r), 10, 200, 255});
    }
    return Texture::FromPixels("t", width, height, std::move(rgba));
}

TEST(MipChainTest, EachLevelIsTheRoundedMeanOfTheFourAboveIt) {
    struct Level {
        int width, height;
        std::vector<int> red;
    };
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> red;  // rows bottom to top
        std::vector<Level> levels;
    };
    const Case cases[] = {
        {"4 x 4: 8.25 rounds down, 254.75 up, 66.5 up",
         4,
         4,
         {0, 4, 8, 8, 0, 4, 8, 9, 1, 1, 255, 255, 1, 2, 255, 254},
         {{2, 2, {2, 8, 1, 255}}, {1, 1, {67}}}},
        {"odd width: the last column is left out",
         3,
         2,
         {10, 20, 250, 30, 40, 250},
         {{1, 1, {25}}}},
        {"one pixel high: the row counts twice",
         4,
         1,
         {0, 1, 100, 101},
         {{2, 1, {1, 101}}, {1, 1, {51}}}},
        {"one pixel wide", 1, 2, {7, 8}, {{1, 1, {8}}}},
        {"one pixel: nothing below it", 1, 1, {9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MipLevel> chain = Greys(c.width, c.height, c.red).MipChain();
        ASSERT_EQ(chain.size(), c.levels.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "level " << i + 1);
            EXPECT_EQ(chain[i].width, c.levels[i].width);
            EXPECT_EQ(chain[i].height, c.levels[i].height);
            EXPECT_EQ(Red(chain[i]), c.levels[i].red);
            // The other channels were the same everywhere, and stay so.
            for (size_t p = 0; p < chain[i].pixels.size(); p += 4) {
                EXPECT_EQ(chain[i].pixels[p + 1], 10);
                EXPECT_EQ(chain[i].pixels[p + 2], 200);
                EXPECT_EQ(chain[i].pixels[p + 3], 255);
            }
        }
    }
}

TEST(MipChainTest, AGameSizedTextureGoesDownToOnePixelHalvingEachTime) {
    const Texture t("Ground", 64, 32, {0.25f, 0.5f, 0.75f, 1});
    const std::vector<MipLevel> chain = t.MipChain();
    ASSERT_EQ(chain.size(), 6u);  // 32x16, 16x8, 8x4, 4x2, 2x1, 1x1
    int w = 64, h = 32;
    for (const MipLevel& m : chain) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        EXPECT_EQ(m.width, w);
        EXPECT_EQ(m.height, h);
        ASSERT_EQ(m.pixels.size(), static_cast<size_t>(w * h * 4));
        // A flat colour stays exactly that colour.
        EXPECT_EQ(m.pixels[0], t.pixels()[0]);
        EXPECT_EQ(m.pixels[1], t.pixels()[1]);
        EXPECT_EQ(m.pixels[2], t.pixels()[2]);
    }
}

}  // namespace
}  // namespace furrow
