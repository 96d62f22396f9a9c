#include "engine/platform/FontFace.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace furrow {

// One opened font file. The library's info keeps a raw pointer into data, so data must stay
// unchanged and live as long as info; moving the unique_ptr that owns a Face leaves both where
// they are.
struct FontFace::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1;
    float ascent = 0, descent = 0, lineGap = 0;  // font units
    std::array<float, 128> asciiAdvance{};       // ems
    int glyphCount = 0;
    // True only when the 'kern' table was found and passed KernTableFits.
    bool kerning = false;

    // The glyph for a character; the missing-glyph box (0) for one the font lacks, and for an
    // id out of range that a damaged character map might give, which would be read past the
    // font's tables.
    int GlyphFor(char32_t c) const {
        const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        return g > 0 && g < glyphCount ? g : 0;
    }
};

namespace {

// Font files store numbers with the high byte first. Nothing is bounds-checked here: the caller
// must already know that at + 3 lies inside d. Each byte is widened before its shift, since a byte
// promoted to int could overflow when shifted by 24.
uint32_t U32(const std::vector<unsigned char>& d, uint64_t at) {
    return static_cast<uint32_t>(d[at]) << 24 | static_cast<uint32_t>(d[at + 1]) << 16 |
           static_cast<uint32_t>(d[at + 2]) << 8 | static_cast<uint32_t>(d[at + 3]);
}

uint16_t U16(const std::vector<unsigned char>& d, uint64_t at) {
    return static_cast<uint16_t>(d[at] << 8 | d[at + 1]);
}

// Offsets count from the start of the file, not of the face, so they need no adjusting inside a
// collection. Both fields come from 32-bit values but are held in 64 bits, so offset + length
// cannot wrap round and slip past a size check.
struct TableSpan {
    uint64_t offset = 0;
    uint64_t length = 0;
    bool present = false;
};

// The directory entry of `tag` in the face at `face`, whose directory has been checked.
TableSpan FindTable(const std::vector<unsigned char>& d, uint64_t face, const char* tag) {
    // The directory is a 12-byte header followed by 16-byte records: tag, checksum, offset,
    // length. The first record with the tag wins, and a tag that is absent gives a span with
    // present false.
    const uint64_t tableCount = U16(d, face + 4);
    for (uint64_t rec = face + 12; rec < face + 12 + 16 * tableCount; rec += 16) {
        if (std::equal(tag, tag + 4, d.begin() + static_cast<std::ptrdiff_t>(rec))) {
            return {U32(d, rec + 8), U32(d, rec + 12), true};
        }
    }
    return {};
}

// Whether the pair list of a 'kern' table lies inside it: the rasteriser searches it by the
// count in its header and no length.
bool KernTableFits(const std::vector<unsigned char>& d, const TableSpan& kern) {
    // 18 bytes are the table header (4) and the first subtable's header (14), which must be there
    // before the pair count at offset 10 is read.
    if (!kern.present || kern.length < 18) {
        return false;
    }
    const uint64_t pairs = U16(d, kern.offset + 10);
    // Each pair takes 6 bytes: two glyph ids and a value. A table with 100 pairs must therefore be
    // at least 618 bytes long.
    return 18 + 6 * pairs <= kern.length;
}

// The rasteriser looks a code up in a format 4 map by a binary search that starts from the
// subtable's own searchRange, entrySelector and rangeShift, not from its segment count: the
// furthest segment those fields can reach must be one of its segments, or the search reads
// past them. Sound values (derived from the count) reach exactly the last one.
bool SearchStaysInSegments(const std::vector<unsigned char>& d, uint64_t at, uint64_t segments) {
    const uint64_t range = U16(d, at + 8) >> 1;
    // Past 16 halvings the range is 0 and the search stands still.
    const uint64_t selector = std::min<uint64_t>(U16(d, at + 10), 16);
    uint64_t furthest = U16(d, at + 12) >> 1;
    for (uint64_t k = 1; k <= selector; ++k) {
        furthest += range >> k;
    }
    return furthest < segments;
}

// The character-map subtables the rasteriser can look codes up in, each checked so every
// lookup stays inside the 'cmap' table.
std::string CheckCharacterMaps(const std::vector<unsigned char>& d, uint64_t cmap,
                               uint64_t length) {
    const uint64_t records = U16(d, cmap + 2);
    if (4 + 8 * records > length) {
        return "its character map lists more encodings than it holds";
    }
    for (uint64_t i = 0; i < records; ++i) {
        const uint64_t sub = U32(d, cmap + 4 + 8 * i + 4);
        if (sub + 8 > length) {
            return "its character map points past its end";
        }
        const uint64_t at = cmap + sub;
        const uint64_t room = length - sub;  // bytes from the subtable to the end of 'cmap'
        const uint16_t format = U16(d, at);
        const uint64_t declared = format >= 8 ? U32(d, at + 4) : U16(d, at + 2);
        bool fits = declared <= room;
        if (fits && format == 4) {
            const uint64_t segments = U16(d, at + 6) / 2;
            fits = 16 + 8 * segments <= room;
            if (fits && !SearchStaysInSegments(d, at, segments)) {
                return "its character map's search fields lead outside its segments";
            }
            for (uint64_t seg = 0; fits && seg < segments; ++seg) {
                const uint64_t end = U16(d, at + 14 + 2 * seg);
                const uint64_t first = U16(d, at + 16 + 2 * segments + 2 * seg);
                const uint64_t rangeAt = at + 16 + 6 * segments + 2 * seg;
                const uint64_t rangeOffset = U16(d, rangeAt);
                if (rangeOffset != 0 && end >= first) {
                    // Glyph ids are read at the range offset's own place plus the offset.
                    const uint64_t last = rangeAt - at + rangeOffset + 2 * (end - first);
                    fits = last + 2 <= room;
                }
            }
        } else if (fits && format == 6) {
            fits = 10 + 2 * uint64_t{U16(d, at + 8)} <= room;
        } else if (fits && (format == 12 || format == 13)) {
            fits = 16 <= room && 16 + 12 * uint64_t{U32(d, at + 12)} <= room;
        }
        if (!fits) {
            return "a character map of format " + std::to_string(format) + " is cut short";
        }
    }
    return {};
}

// Walks each glyph outline the way the rasteriser reads it, so nothing it reads lies past the
// glyph's end, no component is missing or part of a loop, and no component uses the form the
// rasteriser stops the program on.
struct GlyphChecker {
    // A reference, so the checker must not outlive the font bytes. The glyf and loca offsets count
    // from the start of the file.
    const std::vector<unsigned char>& d;
    uint64_t glyf = 0;
    uint64_t glyfLength = 0;
    uint64_t loca = 0;
    bool longOffsets = false;
    uint64_t glyphs = 0;
    // Shared by the whole run over the font, so a component used by many accented letters is
    // walked once.
    std::vector<uint8_t> checked;  // 1 once a glyph is known to be sound

    static constexpr int kMaxComponentDepth = 16;

    uint64_t Offset(uint64_t g) const {
        // The short form stores half the byte offset, so a stored 150 means byte 300. Offset(g +
        // 1) is also glyph g's end, which is why the index needs one entry more than there are
        // glyphs.
        return longOffsets ? U32(d, loca + 4 * g) : uint64_t{U16(d, loca + 2 * g)} * 2;
    }

    // Returns an empty string for a sound glyph, otherwise the rest of a sentence that
    // CheckFontData begins with the glyph's number. It calls itself through CheckCompound, one
    // level deeper for each nested component.
    std::string Check(uint64_t g, int depth) {
        // A glyph is marked only after its components passed, so a loop never meets a marked glyph
        // and keeps descending until this limit ends it.
        if (depth > kMaxComponentDepth) {
            return "is built from components nested too deep, or in a loop";
        }
        if (checked[g]) {
            return {};
        }
        const uint64_t begin = Offset(g);
        const uint64_t end = Offset(g + 1);
        if (begin > end || end > glyfLength) {
            return "lies outside the 'glyf' table";
        }
        // Equal offsets are how a font stores a glyph with no outline, such as a space; there is
        // no header to read.
        if (begin == end) {
            checked[g] = 1;
            return {};
        }
        // The header is 10 bytes: the contour count and the four sides of the bounding box.
        if (end - begin < 10) {
            return "is cut short";
        }
        const uint64_t start = glyf + begin;
        const uint64_t stop = glyf + end;
        // The count is signed, and a negative one marks a glyph built from other glyphs.
        const auto contours = static_cast<int16_t>(U16(d, start));
        std::string fault =
            contours >= 0 ? CheckSimple(start, stop, contours) : CheckCompound(start, stop, depth);
        if (fault.empty()) {
            checked[g] = 1;
        }
        return fault;
    }

    std::string CheckSimple(uint64_t start, uint64_t stop, int contours) const {
        if (contours == 0) {
            return {};
        }
        uint64_t at = start + 10 + 2 * static_cast<uint64_t>(contours);
        if (at + 2 > stop) {
            return "is cut short";
        }
        const uint64_t points = 1 + uint64_t{U16(d, at - 2)};
        at += 2 + U16(d, at);  // past the instructions
        std::vector<uint8_t> flags(points);
        uint8_t flag = 0;
        uint64_t repeat = 0;
        for (uint64_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (at >= stop) {
                    return "is cut short";
                }
                flag = d[at++];
                if (flag & 8) {
                    if (at >= stop) {
                        return "is cut short";
                    }
                    repeat = d[at++];
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        // A contour that starts on the glyph's last point, off the curve, sends the rasteriser
        // to the point after it, past the end of its own list.
        if (!(flags.back() & 1)) {
            bool startsOnLast = points == 1;
            for (int k = 0; k + 1 < contours && !startsOnLast; ++k) {
                startsOnLast =
                    uint64_t{U16(d, start + 10 + 2 * static_cast<uint64_t>(k))} + 2 == points;
            }
            if (startsOnLast) {
                return "starts a contour on its last point, off the curve";
            }
        }
        uint64_t coordinates = 0;
        for (const uint8_t f : flags) {
            coordinates += (f & 2) ? 1 : (f & 16) ? 0 : 2;
            coordinates += (f & 4) ? 1 : (f & 32) ? 0 : 2;
        }
        return at + coordinates <= stop ? std::string() : "is cut short";
    }

    std::string CheckCompound(uint64_t start, uint64_t stop, int depth) {
        uint64_t at = start + 10;
        for (bool more = true; more;) {
            if (at + 4 > stop) {
                return "is cut short";
            }
            const uint16_t flags = U16(d, at);
            const uint64_t component = U16(d, at + 2);
            at += 4;
            if (!(flags & 2)) {
                return "places a component by matching points, which is not supported";
            }
            // Skips the component's offset, two words or two bytes, then its scale: one 16-bit
            // value, two, or a matrix of four. Flags of 35 mean word offsets, no scale and another
            // component to come, so that record is 8 bytes with its 4-byte head.
            at += (flags & 1) ? 4 : 2;
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (at > stop) {
                return "is cut short";
            }
            // This must precede the call to Check, which indexes both checked and the glyph index
            // with this number.
            if (component >= glyphs) {
                return "uses glyph " + std::to_string(component) + ", which does not exist";
            }
            // A fault deep inside is reported under the number of the outer glyph being walked.
            if (std::string fault = Check(component, depth + 1); !fault.empty()) {
                return fault;
            }
            more = (flags & 32) != 0;
        }
        return {};
    }
};

}  // namespace

// The largest side of a glyph's bitmap, in ems: a box beyond it is damage, and is drawn empty.
constexpr float kMaxGlyphEms = 8;

// stb_truetype takes no length and follows every offset it finds, so a cut or damaged file
// makes it read past the end of the buffer. Everything it reads while opening a face and
// looking up glyphs is checked here against the file's real size first.
namespace {

// Where the first font of the file starts: past a collection's header, or at 0.
std::string FindFirstFace(const std::vector<unsigned char>& d, uint64_t& face) {
    const uint64_t size = d.size();
    if (d[0] == 't' && d[1] == 't' && d[2] == 'c' && d[3] == 'f') {
        const uint64_t fonts = U32(d, 8);
        if (fonts == 0 || 12 + 4 * fonts > size) {
            return "its collection header lists " + std::to_string(fonts) +
                   " fonts that do not fit in the file";
        }
        if (stbtt_GetNumberOfFonts(d.data()) < 1) {
            return "its collection holds no font";
        }
        const int at = stbtt_GetFontOffsetForIndex(d.data(), 0);
        if (at < 0) {
            return "its collection header is not understood";
        }
        face = static_cast<uint64_t>(at);
    } else if (stbtt_GetFontOffsetForIndex(d.data(), 0) != 0) {
        return "not a TrueType or OpenType font";
    }
    return {};
}

// The tables the rasteriser reads.
struct FontTables {
    TableSpan head, hhea, maxp, hmtx, cmap, loca, glyf;
};

// The table directory of the font at `face`: every table inside the file, the first of each
// tag the one kept.
std::string ReadTableDirectory(const std::vector<unsigned char>& d, uint64_t face,
                               FontTables& tables) {
    const uint64_t size = d.size();
    auto& [head, hhea, maxp, hmtx, cmap, loca, glyf] = tables;
    if (face + 12 > size) {
        return "its first font starts past the end of the file";
    }
    const uint64_t tableCount = U16(d, face + 4);
    const uint64_t directoryEnd = face + 12 + 16 * tableCount;
    if (directoryEnd > size) {
        return "its table directory (" + std::to_string(tableCount) +
               " tables) runs past the end of the file (" + std::to_string(size) + " bytes)";
    }
    for (uint64_t rec = face + 12; rec < directoryEnd; rec += 16) {
        std::string tag(reinterpret_cast<const char*>(&d[rec]), 4);
        for (char& c : tag) {
            if (c < 0x20 || c > 0x7e) {
                c = '?';  // a damaged tag still makes a readable line
            }
        }
        TableSpan t{U32(d, rec + 8), U32(d, rec + 12), true};
        if (t.offset + t.length > size) {
            return "table '" + tag + "' runs past the end of the file (" + std::to_string(size) +
                   " bytes)";
        }
        TableSpan* known = tag == "head"   ? &head
                           : tag == "hhea" ? &hhea
                           : tag == "maxp" ? &maxp
                           : tag == "hmtx" ? &hmtx
                           : tag == "cmap" ? &cmap
                           : tag == "loca" ? &loca
                           : tag == "glyf" ? &glyf
                                           : nullptr;
        // The rasteriser takes the first table of a tag; a second one must not be the one
        // checked.
        if (known && !known->present) {
            // To the rasteriser a table at offset 0 is no table: without 'maxp' it takes 65535
            // glyphs and reads their metrics far past the file.
            if (t.offset == 0) {
                return "table '" + tag + "' starts at the file's first byte, where no table can";
            }
            *known = t;
        }
    }
    return {};
}

}  // namespace

std::string FontFace::CheckFontData(const std::vector<unsigned char>& d, int& faceOffset) {
    const uint64_t size = d.size();
    if (size < 12) {
        return "too short for a font (" + std::to_string(size) + " bytes)";
    }
    uint64_t face = 0;
    if (std::string fault = FindFirstFace(d, face); !fault.empty()) {
        return fault;
    }
    FontTables tables;
    if (std::string fault = ReadTableDirectory(d, face, tables); !fault.empty()) {
        return fault;
    }
    const auto& [head, hhea, maxp, hmtx, cmap, loca, glyf] = tables;
    const std::pair<const TableSpan*, const char*> required[] = {
        {&head, "head"}, {&hhea, "hhea"}, {&maxp, "maxp"}, {&hmtx, "hmtx"}, {&cmap, "cmap"}};
    for (const auto& [t, tag] : required) {
        if (!t->present) {
            return std::string("it has no '") + tag + "' table";
        }
    }
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4) {
        return "one of its header tables is cut short";
    }
    // Every measure is divided by the em; 0 makes them all infinite, and a tiny one makes each
    // glyph's bitmap enormous. The format allows 16 to 16384.
    const uint64_t unitsPerEm = U16(d, head.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) {
        return "its em of " + std::to_string(unitsPerEm) + " units is outside 16 to 16384";
    }

    const uint64_t glyphs = U16(d, maxp.offset + 4);
    const uint64_t longMetrics = U16(d, hhea.offset + 34);
    if (longMetrics == 0) {
        return "its horizontal metrics are empty";
    }
    const uint64_t shortMetrics = glyphs > longMetrics ? glyphs - longMetrics : 0;
    if (4 * longMetrics + 2 * shortMetrics > hmtx.length) {
        return "its horizontal metrics are cut short";
    }

    if (std::string fault = CheckCharacterMaps(d, cmap.offset, cmap.length); !fault.empty()) {
        return fault;
    }
    // Outlines of other kinds are parsed by the rasteriser without any bound at all.
    if (!glyf.present || !loca.present) {
        return "it has no TrueType outlines ('glyf' and 'loca')";
    }
    GlyphChecker glyphChecker{d,
                              glyf.offset,
                              glyf.length,
                              loca.offset,
                              U16(d, head.offset + 50) != 0,
                              glyphs,
                              std::vector<uint8_t>(glyphs, 0)};
    const uint64_t entry = glyphChecker.longOffsets ? 4 : 2;
    if ((glyphs + 1) * entry > loca.length) {
        return "its glyph index ('loca') is cut short";
    }
    for (uint64_t g = 0; g < glyphs; ++g) {
        if (std::string fault = glyphChecker.Check(g, 0); !fault.empty()) {
            return "glyph " + std::to_string(g) + " " + fault;
        }
    }
    faceOffset = static_cast<int>(face);
    return {};
}

// Returns null after logging the reason, so callers need not report which file failed.
std::unique_ptr<FontFace::Face> FontFace::ReadFace(const std::string& path) {
    FileReadResult file = ReadWholeFile(path);
    if (!file.ok()) {
        Log::Error("[font] cannot read " + file.error);
        return nullptr;
    }
    auto face = std::make_unique<FontFace::Face>();
    face->data.assign(file.bytes.begin(), file.bytes.end());
    int offset = -1;
    if (const std::string fault = CheckFontData(face->data, offset); !fault.empty()) {
        Log::Error("[font] " + path + " is not a usable font: " + fault);
        return nullptr;
    }
    if (!stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log::Error("[font] " + path + " is not a usable font: the rasteriser refused it");
        return nullptr;
    }
    face->glyphCount = face->info.numGlyphs;
    // Kerning comes from the 'kern' pair list, checked here. Lookups in 'GPOS' follow chains
    // of offsets that nothing checks, so that table is never read.
    face->info.gpos = 0;
    // The directory walk in FindTable is allowed here because CheckFontData has already passed
    // this face.
    face->kerning =
        KernTableFits(face->data, FindTable(face->data, static_cast<uint64_t>(offset), "kern"));
    if (!face->kerning) {
        face->info.kern = 0;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->ascent = static_cast<float>(ascent);
    face->descent = static_cast<float>(descent);
    face->lineGap = static_cast<float>(gap);
    // The scale for a one-pixel em gives font units per em.
    face->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    // Most text is ASCII, so its advances are worked out once, as fractions of an em that suit
    // every font size. An advance of 1139 units in a 2048-unit em is kept as about 0.556, or 11.1
    // pixels at size 20.
    for (int c = 0; c < 128; ++c) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face->info, face->GlyphFor(static_cast<char32_t>(c)), &advance,
                               &bearing);
        face->asciiAdvance[static_cast<size_t>(c)] = static_cast<float>(advance) / face->unitsPerEm;
    }
    return face;
}

// Defined here, where Face is a complete type, because deleting the faces needs its full
// definition.
FontFace::~FontFace() = default;

// Only the regular face is required. When the bold one is not named or cannot be read, _bold stays
// null and FaceFor uses the regular face for bold text.
std::shared_ptr<FontFace> FontFace::Load(const std::string& regularPath,
                                         const std::string& boldPath) {
    auto regular = ReadFace(regularPath);
    if (!regular) {
        return nullptr;
    }
    std::shared_ptr<FontFace> f(new FontFace());
    f->_regular = std::move(regular);
    f->_path = regularPath;
    if (!boldPath.empty()) {
        f->_bold = ReadFace(boldPath);
    }
    return f;
}

std::shared_ptr<FontFace> FontFace::LoadFirst(const std::vector<Candidate>& candidates) {
    for (const Candidate& c : candidates) {
        if (auto face = Load(c.regular, c.bold)) {
            return face;
        }
    }
    Log::Error("[font] none of the " + std::to_string(candidates.size()) +
               " fonts tried can be used; the game runs without on-screen text");
    return nullptr;
}

namespace {

// The game's own face in each folder of the search, where it exists.
std::vector<FontFace::Candidate> OwnFaces(const FontFace::Search& search) {
    std::vector<FontFace::Candidate> out;
    for (const std::string& dir : search.ownDirs) {
        const std::filesystem::path d(dir);
        std::error_code ec;
        // The error_code form returns false for a folder that is missing or unreadable instead of
        // throwing, so the search moves on to the next one.
        if (!std::filesystem::is_regular_file(d / "DejaVuSans.ttf", ec)) {
            continue;
        }
        const std::filesystem::path bold = d / "DejaVuSans-Bold.ttf";
        out.push_back({(d / "DejaVuSans.ttf").string(),
                       std::filesystem::is_regular_file(bold, ec) ? bold.string() : ""});
    }
    return out;
}

// Empty when the search has no system lookup or the lookup finds no regular face. The bold path
// may be empty on its own.
std::optional<FontFace::Candidate> SystemFace(const FontFace::Search& search) {
    if (!search.system) {
        return std::nullopt;
    }
    std::string regular = search.system(false);
    if (regular.empty()) {
        return std::nullopt;
    }
    // A regular face standing in for the bold one is no bold face.
    std::string bold = search.system(true);
    if (bold == regular) {
        bold.clear();
    }
    return FontFace::Candidate{std::move(regular), std::move(bold)};
}

}  // namespace

// The same order as LoadDefault tries, and the two must be kept in step. Unlike LoadDefault, this
// always runs the system lookup.
std::vector<FontFace::Candidate> FontFace::DefaultCandidates(const Search& search) {
    std::vector<Candidate> out = OwnFaces(search);
    if (std::optional<Candidate> system = SystemFace(search)) {
        out.push_back(std::move(*system));
    }
    out.insert(out.end(), search.knownPlaces.begin(), search.knownPlaces.end());
    return out;
}

std::shared_ptr<FontFace> FontFace::LoadDefault(const Search& search) {
    // Counts real attempts, so the message at the end can tell no font found from fonts found but
    // all refused.
    size_t tried = 0;
    auto attempt = [&tried](const Candidate& c) {
        ++tried;
        auto face = Load(c.regular, c.bold);
        if (face) {
            Log::Info("[font] " + c.regular);
        }
        return face;
    };
    for (const Candidate& c : OwnFaces(search)) {
        if (auto face = attempt(c)) {
            return face;
        }
    }
    // Only asked when needed: a first fontconfig run on a machine may take a while.
    if (std::optional<Candidate> system = SystemFace(search)) {
        if (auto face = attempt(*system)) {
            return face;
        }
    }
    for (const Candidate& c : search.knownPlaces) {
        if (auto face = attempt(c)) {
            return face;
        }
    }
    if (tried == 0) {
        Log::Error(
            "[font] no font found: the game's own is not installed and fontconfig names no sans "
            "face; the game runs without on-screen text");
    } else {
        Log::Error("[font] none of the " + std::to_string(tried) +
                   " fonts tried can be used; the game runs without on-screen text");
    }
    return nullptr;
}

const FontFace::Face& FontFace::FaceFor(bool bold) const {
    return bold && _bold ? *_bold : *_regular;
}

// Unrounded, in the unit of fontSize. A character the font lacks gets the width of the
// missing-glyph box, which is also what Rasterise draws for it.
float FontFace::Advance(char32_t c, float fontSize, bool bold) const {
    const Face& f = FaceFor(bold);
    if (c < 128) {
        return f.asciiAdvance[c] * fontSize;
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, f.GlyphFor(c), &advance, &bearing);
    return static_cast<float>(advance) / f.unitsPerEm * fontSize;
}

float FontFace::Kerning(char32_t left, char32_t right, float fontSize, bool bold) const {
    const Face& f = FaceFor(bold);
    if (!f.kerning) {
        return 0;
    }
    // Usually negative, pulling the pair together. With the other table switched off in ReadFace,
    // the value can come only from the checked pair list.
    const int units = stbtt_GetGlyphKernAdvance(&f.info, f.GlyphFor(left), f.GlyphFor(right));
    return static_cast<float>(units) / f.unitsPerEm * fontSize;
}

float FontFace::LineHeight(float fontSize) const {
    const Face& f = *_regular;
    // The descent is negative below the baseline, so subtracting it adds its depth. Ascent 1900,
    // descent -500 and gap 0 in a 2000-unit em give 1.2, or 24 at size 20. The regular face always
    // decides, so bold words do not shift the lines.
    return (f.ascent - f.descent + f.lineGap) / f.unitsPerEm * fontSize;
}

float FontFace::Ascent(float fontSize) const {
    return _regular->ascent / _regular->unitsPerEm * fontSize;
}

GlyphBitmap FontFace::Rasterise(char32_t c, bool bold, float pixelSize) const {
    const Face& f = FaceFor(bold);
    float scale = stbtt_ScaleForMappingEmToPixels(&f.info, pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const int glyph = f.GlyphFor(c);
    stbtt_GetGlyphBitmapBox(&f.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    GlyphBitmap g;
    g.width = std::max(x1 - x0, 0);
    g.height = std::max(y1 - y0, 0);
    g.left = x0;
    g.bottom = -y1;  // the box's y runs down from the baseline
    // A damaged outline can claim a box of thousands of ems; no glyph needs more than a few.
    const float largest = kMaxGlyphEms * std::max(pixelSize, 1.0f);
    if (static_cast<float>(g.width) > largest || static_cast<float>(g.height) > largest) {
        g.width = g.height = 0;
    }
    if (g.width == 0 || g.height == 0) {
        g.width = g.height = 0;
        return g;
    }
    std::vector<uint8_t> topDown(static_cast<size_t>(g.width * g.height));
    stbtt_MakeGlyphBitmap(&f.info, topDown.data(), g.width, g.height, g.width, scale, scale, glyph);
    g.coverage.resize(topDown.size());
    for (int row = 0; row < g.height; ++row) {
        auto w = static_cast<std::ptrdiff_t>(g.width);
        std::copy_n(topDown.begin() + row * w, g.width,
                    g.coverage.begin() + (g.height - 1 - row) * w);
    }
    return g;
}

}  // namespace furrow
