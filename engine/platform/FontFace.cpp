#include "engine/platform/FontFace.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace furrow {

struct FontFace::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1;
    float ascent = 0, descent = 0, lineGap = 0;  // font units
    std::array<float, 128> asciiAdvance{};       // ems
};

std::unique_ptr<FontFace::Face> FontFace::ReadFace(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("[font] cannot read " + path);
        return nullptr;
    }
    auto face = std::make_unique<FontFace::Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype trusts its input; fonts come from the system's own font folder.
    int offset = face->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log::Error("[font] " + path + " is not a TrueType font");
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->ascent = static_cast<float>(ascent);
    face->descent = static_cast<float>(descent);
    face->lineGap = static_cast<float>(gap);
    // The scale for a one-pixel em gives font units per em.
    face->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    for (int c = 0; c < 128; ++c) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face->info, c, &advance, &bearing);
        face->asciiAdvance[static_cast<size_t>(c)] = static_cast<float>(advance) / face->unitsPerEm;
    }
    return face;
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Load(const std::string& regularPath,
                                         const std::string& boldPath) {
    auto regular = ReadFace(regularPath);
    if (!regular) {
        return nullptr;
    }
    std::shared_ptr<FontFace> f(new FontFace());
    f->_regular = std::move(regular);
    if (!boldPath.empty()) {
        f->_bold = ReadFace(boldPath);
    }
    return f;
}

std::shared_ptr<FontFace> FontFace::LoadDefault() {
    const std::string dir = FURROW_FONT_DIR;
    return Load(dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf");
}

const FontFace::Face& FontFace::FaceFor(bool bold) const {
    return bold && _bold ? *_bold : *_regular;
}

float FontFace::Advance(char32_t c, float fontSize, bool bold) const {
    const Face& f = FaceFor(bold);
    if (c < 128) {
        return f.asciiAdvance[c] * fontSize;
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(c), &advance, &bearing);
    return static_cast<float>(advance) / f.unitsPerEm * fontSize;
}

float FontFace::LineHeight(float fontSize) const {
    const Face& f = *_regular;
    return (f.ascent - f.descent + f.lineGap) / f.unitsPerEm * fontSize;
}

float FontFace::Ascent(float fontSize) const {
    return _regular->ascent / _regular->unitsPerEm * fontSize;
}

GlyphBitmap FontFace::Rasterise(char32_t c, bool bold, float pixelSize) const {
    const Face& f = FaceFor(bold);
    float scale = stbtt_ScaleForMappingEmToPixels(&f.info, pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int cp = static_cast<int>(c);
    stbtt_GetCodepointBitmapBox(&f.info, cp, scale, scale, &x0, &y0, &x1, &y1);
    GlyphBitmap g;
    g.width = std::max(x1 - x0, 0);
    g.height = std::max(y1 - y0, 0);
    g.left = x0;
    g.bottom = -y1;  // the box's y runs down from the baseline
    if (g.width == 0 || g.height == 0) {
        g.width = g.height = 0;
        return g;
    }
    std::vector<uint8_t> topDown(static_cast<size_t>(g.width * g.height));
    stbtt_MakeCodepointBitmap(&f.info, topDown.data(), g.width, g.height, g.width, scale, scale,
                              cp);
    g.coverage.resize(topDown.size());
    for (int row = 0; row < g.height; ++row) {
        auto w = static_cast<std::ptrdiff_t>(g.width);
        std::copy_n(topDown.begin() + row * w, g.width,
                    g.coverage.begin() + (g.height - 1 - row) * w);
    }
    return g;
}

}  // namespace furrow
