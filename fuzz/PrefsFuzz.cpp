// The preference store opened on a damaged file: whatever the file holds, opening it never
// stops the program, and the values it then reads are well formed. An input with the marker
// below holds the store's file before it and its -wal journal after it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/PlayerNotices.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "fuzz/FuzzSupport.h"

using namespace furrow;

namespace {

constexpr std::string_view kWalMarker = "\n--furrow-wal--\n";

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // In memory where the system has it: SQLite syncs its files, and a disk makes every run
    // wait for that.
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    Folder() = base / ("furrow-fuzz-prefs-" + std::to_string(::getpid()));
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / kPrefsFileName;
    const size_t marker = input.find(kWalMarker);
    WriteFile(file, input.substr(0, marker));
    if (marker != std::string_view::npos) {
        WriteFile(folder / (std::string(kPrefsFileName) + "-wal"),
                  input.substr(marker + kWalMarker.size()));
    }
    {
        SqlitePreferenceStore store(file);
        for (const PrefEntry& e : store.Keys()) {
            const std::optional<PrefValue> v = store.Find(e.key);
            fuzz::Require(v.has_value(), "every listed key can be found");
            fuzz::Require(v->index() == e.value.index(), "a key reads as the kind it was listed");
            (void)store.GetInt(e.key, 7);
            (void)store.GetFloat(e.key, 7);
            (void)store.GetString(e.key, "seven");
        }
        for (const char* key : {"money", "unlockedlevel", "Sound", "steering"}) {
            (void)store.GetInt(key);
            (void)store.GetFloat(key);
            (void)store.GetString(key);
        }
        // A file the store could not use is kept aside as it was found (with no journal
        // beside it, nothing may have written to it first).
        if (!store.movedAsidePath().empty() && marker == std::string_view::npos) {
            std::ifstream kept(store.movedAsidePath(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(kept)),
                                    std::istreambuf_iterator<char>());
            fuzz::Require(bytes == input, "a damaged file is kept aside unchanged");
        }
    }
    PlayerNotices::Clear();
    return 0;
}
