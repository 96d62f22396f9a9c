#pragma once
// GlyphAtlas: glyphs of a FontFace rasterised on first use into one single-channel image,
// packed in shelves. Sizes are rounded up to a few steps so text that scales smoothly (a
// pulsing button) reuses glyphs instead of filling the atlas with every fractional size.
// When the atlas is full, the caller clears it and lays its frame out again.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/FontFace.h"

namespace furrow {

struct AtlasGlyph {
    // In atlas pixels (row 0 at the bottom); empty for blanks like the space.
    int x = 0, y = 0, width = 0, height = 0;
    // The quad relative to the pen on the baseline, y up, in pixels of `rasterSize`.
    float left = 0, bottom = 0;
    int rasterSize = 0;
    bool empty() const { return width == 0 || height == 0; }
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(std::shared_ptr<const FontFace> face, int size = 1024);

    // The raster size used for text drawn `pixelSize` pixels tall.
    static int RasterSizeFor(float pixelSize);

    // Null when the glyph does not fit in what is left of the atlas (full() turns true).
    const AtlasGlyph* Find(char32_t c, bool bold, float pixelSize);

    // Forgets every glyph; positions handed out before are no longer valid.
    void Clear();
    bool full() const { return _full; }

    const FontFace& face() const { return *_face; }
    int size() const { return _size; }
    // size × size coverage values, bottom row first.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Rows written since the last MarkUploaded(); none when dirtyRowEnd() <= dirtyRowBegin().
    int dirtyRowBegin() const { return _dirtyBegin; }
    int dirtyRowEnd() const { return _dirtyEnd; }
    void MarkUploaded();
    size_t glyphCount() const { return _glyphs.size(); }

private:
    struct Shelf {
        int y, height, x;
    };
    bool Place(int width, int height, int& x, int& y);

    std::shared_ptr<const FontFace> _face;
    int _size;
    std::vector<uint8_t> _pixels;
    std::vector<Shelf> _shelves;
    int _top = 0;  // first row above the highest shelf
    bool _full = false;
    int _dirtyBegin = 0, _dirtyEnd = 0;
    std::unordered_map<uint64_t, AtlasGlyph> _glyphs;
};

}  // namespace furrow
