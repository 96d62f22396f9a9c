#pragma once
// FontFace: a TrueType face (with an optional bold companion) read through stb_truetype.
// It measures text for the UI layout (installed as the TextMetrics, so layout and drawing
// agree to the pixel) and rasterises glyphs for the glyph atlas. fontSize is the em size.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SystemFonts.h"
#include "engine/ui/TextMetrics.h"

namespace furrow {

struct FontCandidate {
    std::string regular;
    std::string bold;  // may be empty
};

// Where the game looks for its face, in this order.
struct FontSearch {
    // The game's own copy (DejaVuSans.ttf, DejaVuSans-Bold.ttf) in each of these folders: the
    // one installed with its assets, the one beside a moved game.
    std::vector<std::string> ownDirs;
    // The system's sans face, regular or bold, as fontconfig chooses it; empty for none.
    std::function<std::string(bool bold)> system = FindSystemSansFont;
    // The usual places of common faces, for a system where fontconfig names none that loads.
    std::vector<FontCandidate> knownPlaces = KnownFontPlaces();
};

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // The bitmap's lower-left corner relative to the pen on the baseline, y up, in pixels.
    int left = 0;
    int bottom = 0;
    std::vector<uint8_t> coverage;  // width * height, bottom row first
};

class FontFace : public TextMetrics {
public:
    using Candidate = FontCandidate;
    using Search = FontSearch;

    // Null, after one log line naming the file and the fault, when the regular face cannot be
    // read or is not a sound TrueType font; a bold face that cannot be used is replaced by the
    // regular one. A damaged file is caught before any glyph is read from it.
    static std::shared_ptr<FontFace> Load(const std::string& regularPath,
                                          const std::string& boldPath = "");
    // The first candidate whose regular face loads. Null when none does: the renderer then
    // runs without a font and says so once.
    static std::shared_ptr<FontFace> LoadFirst(const std::vector<Candidate>& candidates);
    // The first face of the search that loads: fontconfig is asked only when the game's own
    // face is not there or cannot be used. Null, after one line saying nothing was found or
    // nothing found could be used, when none loads.
    static std::shared_ptr<FontFace> LoadDefault(const Search& search = {});
    // Every face the search would try, in order (fontconfig asked at once).
    static std::vector<Candidate> DefaultCandidates(const Search& search = {});

    // Why `bytes` cannot be handed to the rasteriser (a table directory or table that runs
    // past the end of the file, a missing table, ...); empty when the face is sound, with
    // `faceOffset` set to where the first face starts.
    static std::string CheckFontData(const std::vector<unsigned char>& bytes, int& faceOffset);

    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    float Advance(char32_t c, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;
    float Kerning(char32_t left, char32_t right, float fontSize, bool bold) const override;
    // How far the baseline lies below the top of a line.
    float Ascent(float fontSize) const;
    bool hasBold() const { return _bold != nullptr; }
    // The regular face's file.
    const std::string& path() const { return _path; }

    GlyphBitmap Rasterise(char32_t c, bool bold, float pixelSize) const;

private:
    struct Face;
    FontFace() = default;
    static std::unique_ptr<Face> ReadFace(const std::string& path);
    const Face& FaceFor(bool bold) const;

    std::unique_ptr<Face> _regular;
    std::unique_ptr<Face> _bold;
    std::string _path;
};

}  // namespace furrow
