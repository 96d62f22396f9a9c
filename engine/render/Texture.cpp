/*
 * Keeps an RGBA8 image in one byte array and offers pixel access, mip levels, a mean colour and
 * simple generated patterns. Colours come in as floats and pass through ToByte, while FromPixels
 * takes finished bytes. The patterns run through Generate, which calls SetPixel and so shares its
 * bounds check and revision count. Code that changes the pixels of a texture in use must raise
 * `_revision`, or a backend that compares revisions keeps the old image.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace furrow {
namespace {

uint8_t ToByte(float v) {
    // Rounds to nearest after clamping: 0.5 gives 127.5 and is stored as 128, and 1.7 is stored as
    // 255.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

Texture::Texture(std::string name_, int width, int height, Vec4 fill)
    : name(std::move(name_)), _width(std::max(width, 0)), _height(std::max(height, 0)) {
    _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    Fill(fill);
}

Texture Texture::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // The blank texture is built first, so it supplies both the expected size (4 x 4 needs 64
    // bytes) and the result when `rgba` does not match.
    Texture t(std::move(name), width, height, Vec4{});
    if (rgba.size() != t._pixels.size()) {
        Log::Warning("[render] texture \"" + t.name + "\" got " + std::to_string(rgba.size()) +
                     " bytes for " + std::to_string(t._width) + "x" + std::to_string(t._height));
        return t;
    }
    t._pixels = std::move(rgba);
    return t;
}

void Texture::SetPixel(int x, int y, Vec4 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // Four bytes a pixel, row after row: in a texture 8 wide, (3, 2) starts at byte (2 * 8 + 3) *
    // 4 = 76.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    _pixels[i] = ToByte(c.x);
    _pixels[i + 1] = ToByte(c.y);
    _pixels[i + 2] = ToByte(c.z);
    _pixels[i + 3] = ToByte(c.w);
    ++_revision;
}

Vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {};
    }
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    auto unit = [&](size_t k) { return static_cast<float>(_pixels[k]) / 255.0f; };
    return {unit(i), unit(i + 1), unit(i + 2), unit(i + 3)};
}

void Texture::Fill(Vec4 c) {
    const uint8_t rgba[4] = {ToByte(c.x), ToByte(c.y), ToByte(c.z), ToByte(c.w)};
    for (size_t i = 0; i < _pixels.size(); ++i) {
        _pixels[i] = rgba[i % 4];
    }
    ++_revision;
}

void Texture::Generate(const std::function<Vec4(int, int)>& shade) {
    // `shade` is called from the bottom row up with x running fastest; Noise relies on this fixed
    // order to be repeatable.
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            SetPixel(x, y, shade(x, y));
        }
    }
}

std::vector<MipLevel> Texture::MipChain() const {
    std::vector<MipLevel> chain;
    int w = _width, h = _height;
    const std::vector<uint8_t>* above = &_pixels;
    // A 5 x 3 image yields 2 x 1 and then 1 x 1. An image that is 1 x 1 already yields an empty
    // chain.
    while (w > 1 || h > 1) {
        MipLevel level;
        level.width = std::max(1, w / 2);
        level.height = std::max(1, h / 2);
        level.pixels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) *
                            4);
        const auto at = [&](int x, int y, int c) {
            return static_cast<unsigned>((
                *above)[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                            4 +
                        static_cast<size_t>(c)]);
        };
        for (int y = 0; y < level.height; ++y) {
            // The clamp repeats the single row or column of a side that is 1 long. On an odd side
            // the last one is left out: 5 columns become 2, made from columns 0 to 3.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < level.width; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    const unsigned sum =
                        at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                    // Adding 2 before dividing rounds to nearest: a sum of 10 gives 3. The largest
                    // sum, 1020, gives 255, so the byte cannot overflow.
                    level.pixels[(static_cast<size_t>(y) * static_cast<size_t>(level.width) +
                                  static_cast<size_t>(x)) *
                                     4 +
                                 static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        chain.push_back(std::move(level));
        w = chain.back().width;
        h = chain.back().height;
        // Set after the push, since `level` has been moved from and growing the chain relocates
        // its elements.
        above = &chain.back().pixels;
    }
    return chain;
}

Vec4 Texture::Average() const {
    double sum[4] = {0, 0, 0, 0};
    size_t n = _pixels.size() / 4;
    if (n == 0) {
        return {};
    }
    for (size_t i = 0; i < _pixels.size(); ++i) {
        sum[i % 4] += _pixels[i];
    }
    auto mean = [&](int c) { return static_cast<float>(sum[c] / static_cast<double>(n) / 255.0); };
    return {mean(0), mean(1), mean(2), mean(3)};
}

std::shared_ptr<Texture> Texture::Solid(std::string name, Vec4 colour, int size) {
    return std::make_shared<Texture>(std::move(name), size, size, colour);
}

std::shared_ptr<Texture> Texture::Checker(std::string name, Vec4 a, Vec4 b, int size, int cells) {
    auto t = std::make_shared<Texture>(std::move(name), size, size);
    // The inner max prevents division by zero and the outer one keeps a cell at least 1 pixel
    // wide. The division rounds down, so size 10 with 4 cells gives 2-pixel cells, five to a side.
    int cell = std::max(size / std::max(cells, 1), 1);
    t->Generate([&](int x, int y) { return ((x / cell + y / cell) % 2 == 0) ? a : b; });
    return t;
}

std::shared_ptr<Texture> Texture::Stripes(std::string name, Vec4 a, Vec4 b, int size, int stripes) {
    auto t = std::make_shared<Texture>(std::move(name), size, size);
    int band = std::max(size / std::max(stripes, 1), 1);
    t->Generate([&](int, int y) { return (y / band) % 2 == 0 ? a : b; });
    return t;
}

std::shared_ptr<Texture> Texture::Noise(std::string name, Vec4 base, float variation, int size,
                                        uint32_t seed) {
    auto t = std::make_shared<Texture>(std::move(name), size, size);
    // Xorshift never leaves a state of 0, so seed 0 is replaced and gives the same picture as seed
    // 1.
    uint32_t state = seed ? seed : 1;
    t->Generate([&](int, int) {
        // xorshift32: the same seed gives the same ground on every run.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 16 bits are mapped to -1..1, so a variation of 0.2 scales by 0.8 to 1.2. One
        // factor serves red, green and blue, which changes brightness rather than tint, and ToByte
        // clamps any excess.
        float r = static_cast<float>(state & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
        float k = 1.0f + r * variation;
        return Vec4{base.x * k, base.y * k, base.z * k, base.w};
    });
    return t;
}

}  // namespace furrow
