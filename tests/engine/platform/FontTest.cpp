// Finding a face (the game's own, fontconfig's, the usual folders), measuring with DejaVu
// and packing its glyphs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FontFace.h"
#include "engine/platform/GlyphAtlas.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/BadFileCases.h"

namespace furrow {
namespace {

TEST(FontFaceTest, MeasuresLikeTheTypeface) {
    auto font = FontFace::LoadDefault();
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->hasBold());
    EXPECT_GT(font->Advance('W', 20, false), font->Advance('i', 20, false) * 2);
    EXPECT_NEAR(font->Advance('W', 40, false), font->Advance('W', 20, false) * 2, 1e-3f);
    EXPECT_GT(font->Advance('a', 20, true), font->Advance('a', 20, false));
    // DejaVu Sans lines are a little taller than the em; the baseline lies in the upper part.
    EXPECT_NEAR(font->LineHeight(100), 116.4f, 1.0f);
    EXPECT_GT(font->Ascent(100), 70);
    EXPECT_LT(font->Ascent(100), font->LineHeight(100));
    // Beyond ASCII the lookup goes through the face's own tables.
    EXPECT_GT(font->Advance(U'\u00C4', 20, false), 0);
}

TEST(FontFaceTest, KernedPairsAreNarrowerThanTheirAdvances) {
    auto font = FontFace::LoadDefault();
    ASSERT_NE(font, nullptr);
    const TextLayoutSettings settings{40, TextAnchor::UpperLeft, false, 1};
    const Rect area{0, 0, 1000, 100};
    for (const char* pair : {"AV", "To", "Ty", "LT"}) {
        SCOPED_TRACE(pair);
        const float kern = font->Kerning(pair[0], pair[1], 40, false);
        EXPECT_LT(kern, -0.5f) << "the face pulls this pair together";
        const float advances =
            font->Advance(pair[0], 40, false) + font->Advance(pair[1], 40, false);
        auto layout = TextLayout::Build(RichTextMarkup::Parse(pair, false), settings, area, *font);
        ASSERT_EQ(layout.glyphs.size(), 2u);
        EXPECT_LT(layout.extent.x, advances);
        EXPECT_NEAR(layout.extent.x, advances + kern, 1e-3f);
        EXPECT_NEAR(layout.glyphs[1].box.x, font->Advance(pair[0], 40, false) + kern, 1e-3f);
    }
    // Kerning scales with the size, and a pair the face does not list keeps its advances.
    EXPECT_NEAR(font->Kerning('A', 'V', 80, false), 2 * font->Kerning('A', 'V', 40, false), 1e-3f);
    EXPECT_FLOAT_EQ(font->Kerning('o', 'o', 40, false), 0);
    EXPECT_LT(font->Kerning('A', 'V', 40, true), 0) << "the bold face has its own pairs";
}

TEST(FontFaceTest, AMissingFileIsReportedNotFatal) {
    LogCapture log;
    EXPECT_EQ(FontFace::Load("/nonexistent/Font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("[font] cannot read /nonexistent/Font.ttf: no such file"));
}

// A font cut short used to make the rasteriser read past the end of its buffer and crash
// the windowed game at start-up.
TEST(FontFaceTest, EveryBadFontIsRefusedWithOneLine) {
    const std::string good = testing::ReadAll(FontFace::DefaultCandidates().front().regular);
    ASSERT_GT(good.size(), 100000u);
    testing::BadFileFolder folder("font");
    std::vector<testing::BadFile> cases =
        folder.Make(good, ".ttf",
                    {1, 11, 12, 13, 100, 300, 2000, 5000, 20000, good.size() / 2, good.size() - 1});
    // Damage that keeps the length: the table directory claims one table more than it has,
    // and a table's length reaches past the end.
    std::string extraTable = good;
    extraTable[5] = static_cast<char>(static_cast<unsigned char>(extraTable[5]) + 40);
    cases.push_back({"too many tables", folder.Write("tables.ttf", extraTable)});
    std::string longTable = good;
    longTable[12 + 12] = '\x7f';  // the first table's length, high byte
    cases.push_back({"table too long", folder.Write("long.ttf", longTable)});
    cases.push_back({"a collection of none",
                     folder.Write("none.ttc", std::string("ttcf\0\1\0\0\0\0\0\0", 12))});
    cases.push_back({"a collection past its end",
                     folder.Write("many.ttc", std::string("ttcf\0\1\0\0\0\0\0\x09", 12))});

    for (const testing::BadFile& bad : cases) {
        SCOPED_TRACE(bad.label);
        LogCapture log;
        EXPECT_EQ(FontFace::Load(bad.path.string()), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string line = log.Lines().front();
        EXPECT_EQ(line.rfind("[font] ", 0), 0u) << line;
        EXPECT_NE(line.find(bad.path.string()), std::string::npos) << line;
    }
}

// Damage inside the tables (outlines, character maps, metrics) must either be refused or leave
// a face the rasteriser can read from without running off its data or stopping the program.
TEST(FontFaceTest, DamagedTablesAreRefusedOrSafeToDraw) {
    const std::string good = testing::ReadAll(FontFace::DefaultCandidates().front().regular);
    testing::BadFileFolder folder("fontflips");
    std::mt19937 random(20261225);
    int refused = 0;
    for (int round = 0; round < 160; ++round) {
        std::string bytes = good;
        for (int flip = 0; flip < 6; ++flip) {
            bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        const std::filesystem::path path = folder.Write("flipped.ttf", bytes);
        LogCapture log;
        auto font = FontFace::Load(path.string());
        if (!font) {
            ++refused;
            EXPECT_EQ(log.Lines().size(), 1u);
            continue;
        }
        for (char32_t c = 32; c < 0x600; c += 3) {
            EXPECT_TRUE(std::isfinite(font->Advance(c, 20, false)));
            GlyphBitmap g = font->Rasterise(c, false, 24);
            EXPECT_EQ(g.coverage.size(), static_cast<size_t>(g.width * g.height));
        }
    }
    // Most single-byte damage lands in outlines that are still sound; some must be caught.
    EXPECT_GT(refused, 0);
}

// The rasteriser searches the kerning pairs by the count in their header: a count larger than
// the table must switch kerning off, not send the search past the table.
TEST(FontFaceTest, AKerningTableThatOverstatesItsPairsIsNotRead) {
    std::string bytes = testing::ReadAll(FontFace::DefaultCandidates().front().regular);
    auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                   static_cast<unsigned char>(bytes[at + 1]));
    };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    size_t kern = 0;
    for (size_t rec = 12; rec < 12 + 16 * u16(4); rec += 16) {
        if (bytes.compare(rec, 4, "kern") == 0) {
            kern = u32(rec + 8);
        }
    }
    ASSERT_NE(kern, 0u) << "the default face has a kerning table";
    bytes[kern + 10] = static_cast<char>(0xFF);
    bytes[kern + 11] = static_cast<char>(0xFF);
    testing::BadFileFolder folder("fontkern");
    LogCapture log;
    auto font = FontFace::Load(folder.Write("overstated.ttf", bytes).string());
    ASSERT_NE(font, nullptr) << "the face itself is still sound";
    for (char32_t right = 32; right < 128; ++right) {
        EXPECT_FLOAT_EQ(font->Kerning('A', right, 40, false), 0);
        EXPECT_FLOAT_EQ(font->Kerning(right, 0x2122, 40, false), 0);
    }
    EXPECT_GT(font->Advance('A', 40, false), 0);
}

// A format 4 character map is searched from its header's search fields, not its segment count:
// fields that lead the search past the segments made the lookup of a glyph read past the font.
TEST(FontFaceTest, ACharacterMapWhoseSearchLeadsOutsideItIsRefused) {
    const std::string good = testing::ReadAll(FontFace::DefaultCandidates().front().regular);
    auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(good[at]) << 8 |
                                   static_cast<unsigned char>(good[at + 1]));
    };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    size_t cmap = 0;
    for (size_t rec = 12; rec < 12 + 16 * u16(4); rec += 16) {
        if (good.compare(rec, 4, "cmap") == 0) {
            cmap = u32(rec + 8);
        }
    }
    ASSERT_NE(cmap, 0u);
    size_t map = 0;
    for (size_t i = 0; i < u16(cmap + 2) && !map; ++i) {
        const size_t at = cmap + u32(cmap + 4 + 8 * i + 4);
        map = u16(at) == 4 ? at : 0;
    }
    ASSERT_NE(map, 0u) << "the default face has a format 4 map";
    struct Case {
        const char* what;
        size_t field;    // searchRange 8, entrySelector 10, rangeShift 12
        uint16_t value;  // set, or added to what is there
        bool added;
    };
    const Case cases[] = {
        {"a shift far past the segments", 12, 0xFFFE, false},
        {"a shift one segment too far", 12, 2, true},
        {"a range past the segments", 8, 0xFFFE, false},
    };
    testing::BadFileFolder folder("fontsearch");
    ASSERT_NE(FontFace::Load(folder.Write("good.ttf", good).string()), nullptr);
    // A selector larger than the range needs walks no further: the range is halved to 0.
    std::string longSelector = good;
    longSelector[map + 10] = 0;
    longSelector[map + 11] = static_cast<char>(0xFF);
    EXPECT_NE(FontFace::Load(folder.Write("selector.ttf", longSelector).string()), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        const auto value = static_cast<uint16_t>(c.added ? u16(map + c.field) + c.value : c.value);
        bytes[map + c.field] = static_cast<char>(value >> 8);
        bytes[map + c.field + 1] = static_cast<char>(value & 0xFF);
        LogCapture log;
        EXPECT_EQ(FontFace::Load(folder.Write("search.ttf", bytes).string()), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines().front().find("search fields lead outside its segments"),
                  std::string::npos)
            << log.Lines().front();
    }
}

// The big-endian fields of a font in memory, and where its tables start (the first of a tag,
// as the rasteriser finds them).
struct FontBytes {
    std::string bytes;
    size_t U16(size_t at) const {
        return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                   static_cast<unsigned char>(bytes[at + 1]));
    }
    size_t U32(size_t at) const { return U16(at) << 16 | U16(at + 2); }
    void Set16(size_t at, size_t value) {
        bytes[at] = static_cast<char>(value >> 8 & 0xFF);
        bytes[at + 1] = static_cast<char>(value & 0xFF);
    }
    // The directory record of the first table of `tag`; 0 when there is none.
    size_t Record(const char* tag) const {
        for (size_t rec = 12; rec < 12 + 16 * U16(4); rec += 16) {
            if (bytes.compare(rec, 4, tag) == 0) {
                return rec;
            }
        }
        return 0;
    }
    size_t Table(const char* tag) const { return U32(Record(tag) + 8); }
};

// Header damage found by fuzzing: an em of 0 units made every measure infinite; a table at
// offset 0 is no table to the rasteriser (without 'maxp' it reads the metrics of 65535
// glyphs); and a second table of a tag was checked while the rasteriser read the first.
TEST(FontFaceTest, ADamagedHeaderIsRefusedWithItsReason) {
    const FontBytes good{testing::ReadAll(FontFace::DefaultCandidates().front().regular)};
    struct Case {
        const char* what;
        std::function<void(FontBytes&)> damage;
        std::string reason;
    };
    const Case cases[] = {
        {"no em", [](FontBytes& f) { f.Set16(f.Table("head") + 18, 0); },
         "its em of 0 units is outside 16 to 16384"},
        {"an em too small", [](FontBytes& f) { f.Set16(f.Table("head") + 18, 15); },
         "its em of 15 units is outside 16 to 16384"},
        {"an em too large", [](FontBytes& f) { f.Set16(f.Table("head") + 18, 16385); },
         "its em of 16385 units is outside 16 to 16384"},
        {"a table at the first byte",
         [](FontBytes& f) {
             f.Set16(f.Record("maxp") + 8, 0);
             f.Set16(f.Record("maxp") + 10, 0);
         },
         "table 'maxp' starts at the file's first byte, where no table can"},
        {"an earlier table also named loca",
         [](FontBytes& f) {
             // The first record of the directory (sorted, so before the real one).
             ASSERT_LT(12u, f.Record("loca"));
             f.bytes.replace(12, 4, "loca");
         },
         "its glyph index ('loca') is cut short"},
    };
    testing::BadFileFolder folder("fontheader");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontBytes bad = good;
        c.damage(bad);
        LogCapture log;
        EXPECT_EQ(FontFace::Load(folder.Write("header.ttf", bad.bytes).string()), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines().front().find(c.reason), std::string::npos) << log.Lines().front();
    }
}

// A glyph whose box claims thousands of ems (the smallest em and the largest coordinates) would
// ask for a bitmap of gigabytes; it draws as nothing, and the face still measures.
TEST(FontFaceTest, AGlyphBoxOfThousandsOfEmsDrawsNothing) {
    FontBytes f{testing::ReadAll(FontFace::DefaultCandidates().front().regular)};
    const size_t head = f.Table("head"), loca = f.Table("loca"), glyf = f.Table("glyf");
    f.Set16(head + 18, 16);
    const bool longOffsets = f.U16(head + 50) != 0;
    auto offset = [&](size_t g) {
        return longOffsets ? f.U32(loca + 4 * g) : 2 * f.U16(loca + 2 * g);
    };
    for (size_t g = 0; g < f.U16(f.Table("maxp") + 4); ++g) {
        if (offset(g + 1) > offset(g)) {
            const size_t at = glyf + offset(g);
            f.Set16(at + 2, 0);
            f.Set16(at + 4, 0);
            f.Set16(at + 6, 0x7FFF);
            f.Set16(at + 8, 0x7FFF);
        }
    }
    testing::BadFileFolder folder("fontbox");
    auto font = FontFace::Load(folder.Write("box.ttf", f.bytes).string());
    ASSERT_NE(font, nullptr) << "the face is sound apart from its boxes";
    for (const char32_t c : {U'A', U'g', U'0'}) {
        const GlyphBitmap g = font->Rasterise(c, false, 32);
        EXPECT_EQ(g.width, 0);
        EXPECT_EQ(g.height, 0);
        EXPECT_TRUE(g.coverage.empty());
        EXPECT_TRUE(std::isfinite(font->Advance(c, 32, false)));
    }
}

// Outline damage found by fuzzing: a contour that starts on a glyph's last point, off the
// curve, made the rasteriser read the point after the last one, past its own list. The face is
// the fuzz target's three-glyph seed; glyph 1 is a triangle of three on-curve points.
TEST(FontFaceTest, AContourStartingOffTheCurveOnTheLastPointIsRefused) {
    const FontBytes tiny{
        testing::ReadAll(std::string(FURROW_SOURCE_DIR) + "/fuzz/corpus/fuzz_font/tiny.ttf")};
    testing::BadFileFolder folder("fontcontour");
    ASSERT_NE(FontFace::Load(folder.Write("tiny.ttf", tiny.bytes).string()), nullptr);
    const size_t glyph = tiny.Table("glyf") + 2 * tiny.U16(tiny.Table("loca") + 2);
    ASSERT_EQ(tiny.U16(glyph), 1u) << "one contour";
    struct Case {
        const char* what;
        size_t lastPoint;  // the contour's last point index
        uint8_t flag;      // of its first point
        bool refused;
    };
    const Case cases[] = {
        {"one point, off the curve", 0, 0x00, true},
        {"one point, on the curve", 0, 0x01, false},
        {"three points, the first off the curve", 2, 0x00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontBytes bad = tiny;
        bad.Set16(glyph + 10, c.lastPoint);
        bad.bytes[glyph + 14] = static_cast<char>(c.flag);
        LogCapture log;
        auto font = FontFace::Load(folder.Write("contour.ttf", bad.bytes).string());
        if (c.refused) {
            EXPECT_EQ(font, nullptr);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines().front().find("glyph 1 starts a contour on its last point"),
                      std::string::npos)
                << log.Lines().front();
        } else {
            ASSERT_NE(font, nullptr);
            const GlyphBitmap g = font->Rasterise(U'A', false, 32);
            EXPECT_EQ(g.coverage.size(), static_cast<size_t>(g.width) * g.height);
        }
    }
}

TEST(FontFaceTest, ADamagedFontGivesWayToTheNextCandidate) {
    const FontFace::Candidate system = FontFace::DefaultCandidates().front();
    testing::BadFileFolder folder("fontnext");
    const std::string cut = testing::ReadAll(system.regular).substr(0, 5000);
    const std::filesystem::path damaged = folder.Write("DejaVuSans.ttf", cut);

    LogCapture log;
    auto font = FontFace::LoadFirst({{damaged.string(), ""}, system});
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->hasBold());
    EXPECT_GT(font->Advance('W', 20, false), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(damaged.string() + " is not a usable font"), std::string::npos)
        << log.Lines()[0];

    // A bold face that cannot be used falls back to the regular one.
    log.Clear();
    auto noBold = FontFace::Load(system.regular, damaged.string());
    ASSERT_NE(noBold, nullptr);
    EXPECT_FALSE(noBold->hasBold());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(FontFaceTest, WhenNoFontIsUsableTheLogSaysSoOnce) {
    testing::BadFileFolder folder("fontnone");
    const std::filesystem::path sub = folder.dir() / "sub";
    std::filesystem::create_directory(sub);
    LogCapture log;
    EXPECT_EQ(FontFace::LoadFirst({{sub.string(), ""}, {"/nonexistent/a.ttf", ""}}), nullptr);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains(
        "[font] none of the 2 fonts tried can be used; the game runs without on-screen text"));
}

// Where the face comes from, with every place faked: the game's own copy first, then
// fontconfig's choice, then the usual folders, then one line saying there is none.
struct LookupCase {
    const char* name;
    enum Own { NoOwn, GoodOwn, DamagedOwn } own;
    enum System { NoSystem, GoodSystem, MissingSystem } system;
    bool known;
    const char* loaded;  // "own", "system", "known", or empty for none
    const char* line;    // a log line the lookup must write, or empty
};

class FontLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FontLookupTest, TriesTheGamesOwnThenFontconfigThenTheUsualPlacesThenSaysSo) {
    const LookupCase& c = GetParam();
    const std::string good = testing::ReadAll(FontFace::DefaultCandidates().front().regular);
    ASSERT_GT(good.size(), 100000u);
    testing::BadFileFolder folder(std::string("fontlookup_") + c.name);
    const std::filesystem::path ownDir = folder.dir() / "assets" / "fonts";
    std::filesystem::create_directories(ownDir);
    if (c.own == LookupCase::GoodOwn) {
        folder.Write("assets/fonts/DejaVuSans.ttf", good);
    } else if (c.own == LookupCase::DamagedOwn) {
        folder.Write("assets/fonts/DejaVuSans.ttf", good.substr(0, 5000));
    }
    const std::filesystem::path systemFace = folder.Write("system.ttf", good);
    const std::filesystem::path knownFace = folder.Write("known.ttf", good);

    FontFace::Search search;
    search.ownDirs = {(folder.dir() / "nowhere").string(), ownDir.string()};
    int systemAsked = 0;
    search.system = [&](bool bold) -> std::string {
        ++systemAsked;
        if (bold || c.system == LookupCase::NoSystem) {
            return "";
        }
        return c.system == LookupCase::GoodSystem ? systemFace.string()
                                                  : (folder.dir() / "gone.ttf").string();
    };
    search.knownPlaces.clear();
    if (c.known) {
        search.knownPlaces.push_back({knownFace.string(), ""});
    }

    LogCapture log;
    const auto font = FontFace::LoadDefault(search);
    const std::string want = c.loaded;
    const std::string expected = want == "own"      ? (ownDir / "DejaVuSans.ttf").string()
                                 : want == "system" ? systemFace.string()
                                 : want == "known"  ? knownFace.string()
                                                    : "";
    if (expected.empty()) {
        EXPECT_EQ(font, nullptr);
    } else {
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->path(), expected);
        EXPECT_GT(font->Advance('W', 20, false), 0);
    }
    if (want == "own") {
        EXPECT_EQ(systemAsked, 0) << "fontconfig is not asked while the game's own face loads";
    }
    if (*c.line) {
        EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.Lines());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Order, FontLookupTest,
    ::testing::Values(
        LookupCase{"OwnFirst", LookupCase::GoodOwn, LookupCase::GoodSystem, true, "own", ""},
        LookupCase{"FontconfigWithoutOwn", LookupCase::NoOwn, LookupCase::GoodSystem, true,
                   "system", ""},
        LookupCase{"FontconfigAfterADamagedOwn", LookupCase::DamagedOwn, LookupCase::GoodSystem,
                   true, "system", ""},
        LookupCase{"UsualPlacesWhenFontconfigNamesNone", LookupCase::NoOwn, LookupCase::NoSystem,
                   true, "known", ""},
        LookupCase{"NothingFound", LookupCase::NoOwn, LookupCase::NoSystem, false, "",
                   "[font] no font found: the game's own is not installed and fontconfig names "
                   "no sans face; the game runs without on-screen text"},
        LookupCase{"NothingUsable", LookupCase::DamagedOwn, LookupCase::MissingSystem, false, "",
                   "[font] none of the 2 fonts tried can be used; the game runs without "
                   "on-screen text"}),
    [](const ::testing::TestParamInfo<LookupCase>& paramInfo) { return paramInfo.param.name; });

// The real lookup on this machine, whose build installs a sans face.
TEST(FontLookupTest, FontconfigNamesASansFaceThatLoads) {
    const std::string regular = FindSystemSansFont(false);
    ASSERT_FALSE(regular.empty()) << "fontconfig named no sans face";
    auto font = FontFace::Load(regular, FindSystemSansFont(true));
    ASSERT_NE(font, nullptr) << regular;
    EXPECT_TRUE(font->hasBold());
    EXPECT_GT(font->Advance('W', 20, true), font->Advance('W', 20, false));
}

TEST(FontFaceTest, GlyphBitmapsSitOnTheBaseline) {
    auto font = FontFace::LoadDefault();
    ASSERT_NE(font, nullptr);
    GlyphBitmap x = font->Rasterise('x', false, 32);
    GlyphBitmap p = font->Rasterise('p', false, 32);
    GlyphBitmap space = font->Rasterise(' ', false, 32);
    EXPECT_GT(x.width, 0);
    EXPECT_NEAR(x.bottom, 0, 1);  // no descender
    EXPECT_LT(p.bottom, -4);      // hangs below the baseline
    EXPECT_EQ(space.width, 0);
    ASSERT_EQ(x.coverage.size(), static_cast<size_t>(x.width * x.height));
    // Rows are stored bottom first: the stroke of an 'x' reaches both the bottom and top rows.
    auto rowInk = [&](int row) {
        int sum = 0;
        for (int i = 0; i < x.width; ++i) {
            sum += x.coverage[static_cast<size_t>(row * x.width + i)];
        }
        return sum;
    };
    EXPECT_GT(rowInk(0), 0);
    EXPECT_GT(rowInk(x.height - 1), 0);
}

TEST(GlyphAtlasTest, RasterSizesComeInFewStepsAtLeastAsLargeAsAsked) {
    for (float px : {5.0f, 11.2f, 16.0f, 17.1f, 23.9f, 40.0f, 77.7f, 200.0f}) {
        int r = GlyphAtlas::RasterSizeFor(px);
        EXPECT_GE(static_cast<float>(r), px) << px;
        EXPECT_LE(static_cast<float>(r), std::max(px * 1.13f, px + 1)) << px;
    }
    // A pulsing 20 px label reuses one raster size for most of its swing.
    EXPECT_EQ(GlyphAtlas::RasterSizeFor(19.2f), GlyphAtlas::RasterSizeFor(20.1f));
}

TEST(GlyphAtlasTest, GlyphsAreKeptPackedApartAndTheFullAtlasStartsAfresh) {
    auto font = FontFace::LoadDefault();
    ASSERT_NE(font, nullptr);
    GlyphAtlas atlas(font, 64);
    const AtlasGlyph* a = atlas.Find('A', false, 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(atlas.Find('A', false, 20.2f), a) << "same raster size, same glyph";
    const AtlasGlyph* b = atlas.Find('B', false, 20);
    ASSERT_NE(b, nullptr);
    bool apart = b->x >= a->x + a->width || a->x >= b->x + b->width || b->y >= a->y + a->height ||
                 a->y >= b->y + b->height;
    EXPECT_TRUE(apart);
    EXPECT_GT(atlas.dirtyRowEnd(), atlas.dirtyRowBegin());

    // 64 × 64 holds only a handful of 20 px glyphs.
    const AtlasGlyph* last = nullptr;
    for (char32_t c = 'C'; c <= 'Z' && (last = atlas.Find(c, false, 20)); ++c) {
    }
    EXPECT_EQ(last, nullptr);
    EXPECT_TRUE(atlas.full());
    atlas.Clear();
    EXPECT_FALSE(atlas.full());
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_NE(atlas.Find('Z', false, 20), nullptr);
}

}  // namespace
}  // namespace furrow
