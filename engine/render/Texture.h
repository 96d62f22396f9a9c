#pragma once
// Texture: an RGBA8 image kept on the CPU; a GPU backend uploads it when `revision`
// changes. Row 0 is the bottom row, as texture coordinates count v upwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace furrow {

// One level of a mipmap chain: RGBA8, rows bottom to top.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class Texture {
public:
    Texture(std::string name, int width, int height, Vec4 fill = {1, 1, 1, 1});
    // Takes `rgba` as the pixels (bottom row first); a buffer of the wrong size is
    // replaced by transparent black.
    static Texture FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);

    std::string name;

    int width() const { return _width; }
    int height() const { return _height; }
    // width * height * 4 bytes, rows bottom to top.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    uint64_t revision() const { return _revision; }

    // Out-of-range coordinates are ignored on write and read back as transparent black.
    void SetPixel(int x, int y, Vec4 colour);
    Vec4 GetPixel(int x, int y) const;
    void Fill(Vec4 colour);
    // Writes every pixel from `shade(x, y)`.
    void Generate(const std::function<Vec4(int x, int y)>& shade);
    // Mean colour; a stand-in for the texture where only one colour can be shown.
    Vec4 Average() const;
    // The levels below this image down to 1 x 1, each half the size of the one above (rounded
    // down, at least 1); a pixel is the rounded mean of the 2 x 2 above it (a column or row
    // of 1 pixel counts twice). Built on the CPU: for the game's small textures this is far
    // cheaper than a software GL driver's own mipmap pass.
    std::vector<MipLevel> MipChain() const;

    static std::shared_ptr<Texture> Solid(std::string name, Vec4 colour, int size = 4);
    static std::shared_ptr<Texture> Checker(std::string name, Vec4 a, Vec4 b, int size = 64,
                                            int cells = 8);
    // Horizontal bands of `a` and `b`, as ploughed rows.
    static std::shared_ptr<Texture> Stripes(std::string name, Vec4 a, Vec4 b, int size = 64,
                                            int stripes = 8);
    // `base` with each pixel brightened or darkened by up to `variation`, reproducibly
    // from `seed`.
    static std::shared_ptr<Texture> Noise(std::string name, Vec4 base, float variation,
                                          int size = 64, uint32_t seed = 1);

private:
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    uint64_t _revision = 1;
};

}  // namespace furrow
