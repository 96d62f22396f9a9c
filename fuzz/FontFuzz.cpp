// The font reader on any bytes: a face it accepts can be measured and drawn, every glyph of it,
// without a read outside the file; one it refuses is refused with a reason.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FontFace.h"
#include "fuzz/FuzzSupport.h"

using namespace furrow;

namespace {

std::filesystem::path& FontFile() {
    static std::filesystem::path file;
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    FontFile() = base / ("furrow-fuzz-font-" + std::to_string(::getpid()) + ".ttf");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove(FontFile(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(FontFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::shared_ptr<FontFace> face = FontFace::Load(FontFile().string());
    // The face holds its own copy; a crash further on leaves no file behind.
    std::error_code ignored;
    std::filesystem::remove(FontFile(), ignored);
    if (!face) {
        return 0;
    }
    // What the text layout and the glyph atlas ask of a face: ASCII, a few others, a pair
    // with kerning, and the bitmaps at the sizes the interface draws.
    const char32_t probes[] = {U'A', U'g', U'0', U' ', U'W', 0xE9, 0x20AC, 0x4E2D, 0x1F600};
    for (const char32_t c : probes) {
        fuzz::Require(std::isfinite(face->Advance(c, 18, false)), "an advance is a number");
        (void)face->Kerning(U'A', c, 18, false);
        for (const float px : {12.0f, 32.0f}) {
            const GlyphBitmap g = face->Rasterise(c, false, px);
            fuzz::Require(g.coverage.size() == static_cast<size_t>(g.width) * g.height,
                          "a bitmap holds its pixels");
        }
    }
    (void)face->LineHeight(18);
    (void)face->Ascent(18);
    return 0;
}
