/*
 * Rasterises glyphs on demand and packs them into one square coverage image, remembering them by
 * character, weight and raster size. Find looks in that map first; on a miss it asks the face for
 * a bitmap, gets a spot from Place, copies the rows in and widens the range of dirty rows awaiting
 * upload. Once Place fails, the full flag stays up until Clear, which also invalidates the
 * pointers Find returned.
 */
#include "engine/platform/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace furrow {
namespace {

constexpr int kPadding = 1;  // keeps bilinear lookups from bleeding into neighbours

// Bit 0 is the weight, bits 1 to 23 the size and the rest the character; RasterSizeFor stays far
// below 23 bits, so the parts cannot overlap.
uint64_t KeyOf(char32_t c, bool bold, int rasterSize) {
    return (static_cast<uint64_t>(c) << 24) | (static_cast<uint64_t>(rasterSize) << 1) |
           (bold ? 1u : 0u);
}

}  // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<const FontFace> face, int size)
    : _face(std::move(face)), _size(size), _pixels(static_cast<size_t>(size * size), 0) {}

int GlyphAtlas::RasterSizeFor(float pixelSize) {
    // Whole pixels up to 16, then steps of an eighth: a glyph is drawn at most 12% smaller
    // than it was rasterised, which stays sharp.
    float p = std::clamp(pixelSize, 4.0f, 512.0f);
    if (p <= 16) {
        return static_cast<int>(std::ceil(p));
    }
    // The 1e-4 keeps rounding error on an exact step from adding another: 18 stays at one step and
    // gives 18, while 20 takes two steps, 20.25, and gives 21.
    float steps = std::ceil(std::log(p / 16.0f) / std::log(1.125f) - 1e-4f);
    return static_cast<int>(std::ceil(16.0f * std::pow(1.125f, steps)));
}

const AtlasGlyph* GlyphAtlas::Find(char32_t c, bool bold, float pixelSize) {
    int raster = RasterSizeFor(pixelSize);
    uint64_t key = KeyOf(c, bold, raster);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        return &it->second;
    }
    GlyphBitmap bitmap = _face->Rasterise(c, bold, static_cast<float>(raster));
    AtlasGlyph g;
    g.rasterSize = raster;
    g.left = static_cast<float>(bitmap.left);
    g.bottom = static_cast<float>(bitmap.bottom);
    if (bitmap.width > 0) {
        int x = 0, y = 0;
        if (!Place(bitmap.width + kPadding, bitmap.height + kPadding, x, y)) {
            // The glyph is not cached, so a later call tries to place it again.
            _full = true;
            return nullptr;
        }
        g.x = x;
        g.y = y;
        g.width = bitmap.width;
        g.height = bitmap.height;
        for (int row = 0; row < bitmap.height; ++row) {
            auto w = static_cast<std::ptrdiff_t>(bitmap.width);
            auto stride = static_cast<std::ptrdiff_t>(_size);
            std::copy_n(bitmap.coverage.begin() + row * w, bitmap.width,
                        _pixels.begin() + (y + row) * stride + x);
        }
        if (_dirtyEnd <= _dirtyBegin) {
            _dirtyBegin = y;
            _dirtyEnd = y + bitmap.height;
        } else {
            _dirtyBegin = std::min(_dirtyBegin, y);
            _dirtyEnd = std::max(_dirtyEnd, y + bitmap.height);
        }
    }
    return &_glyphs.emplace(key, g).first->second;
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width > _size || height > _size) {
        return false;
    }
    // The first shelf tall enough, but not so tall that small glyphs waste it.
    for (Shelf& s : _shelves) {
        // A shelf 20 rows tall takes heights 15 to 20; a height of 14 is passed on.
        if (height <= s.height && height * 4 >= s.height * 3 && s.x + width <= _size) {
            x = s.x;
            y = s.y;
            s.x += width;
            return true;
        }
    }
    if (_top + height > _size) {
        return false;
    }
    _shelves.push_back({_top, height, width});
    x = 0;
    y = _top;
    _top += height;
    return true;
}

void GlyphAtlas::Clear() {
    _glyphs.clear();
    _shelves.clear();
    _top = 0;
    _full = false;
    std::fill(_pixels.begin(), _pixels.end(), 0);
    // Marks all rows dirty so the next upload also wipes the old glyphs.
    _dirtyBegin = 0;
    _dirtyEnd = _size;
}

void GlyphAtlas::MarkUploaded() {
    _dirtyBegin = _dirtyEnd = 0;
}

}  // namespace furrow
