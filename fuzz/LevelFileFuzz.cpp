// The level reader on any bytes: it gives a level or one error "<file>: <entry>: <reason>",
// never both, never neither, and never stops the program.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/levels/LevelFile.h"
#include "fuzz/FuzzSupport.h"

using namespace furrow;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The name passed here must match the one the checks below look for, both in the level's own
    // file field and at the start of the error text.
    const content::LevelLoadResult r = content::ParseLevel(text, "fuzz.json");
    // The two sides must differ: a level with no error gives true != false and passes, while both
    // together give true != true and neither gives false != false, which stop the run.
    fuzz::Require(r.level.has_value() != !r.error.empty(), "a level or an error, not both");
    if (r.level) {
        const content::LevelDefinition& d = *r.level;
        fuzz::Require(d.file == "fuzz.json", "the level names its file");
        fuzz::Require(d.timeLimit >= 10 && d.timeLimit <= 3600, "the time limit is in range");
        long long tiles = 0;
        for (const content::FarmFieldLayout& f : d.fields) {
            fuzz::Require(f.tilesX >= 1 && f.tilesX <= content::kMaxFieldSide && f.tilesZ >= 1 &&
                              f.tilesZ <= content::kMaxFieldSide,
                          "a field's grid is in range");
            // One factor is widened before the multiplication, so neither the product nor the
            // running sum is worked out in int.
            tiles += static_cast<long long>(f.tilesX) * f.tilesZ;
        }
        fuzz::Require(tiles <= content::kMaxLevelTiles, "the level's tiles are in range");
    } else {
        // Searching backwards from position 0 can match only at the very start.
        fuzz::Require(r.error.rfind("fuzz.json: ", 0) == 0, "the error names the file");
    }
    return 0;
}
