#pragma once
// Reading a whole file from disk, for every loader (fonts, sounds, pictures, level files,
// controller mappings). It never throws: a missing file, a folder, a device or pipe, a file
// that cannot be read or one larger than the caller allows all come back as an error text
// that names the path and the reason, ready for a log line.
//
//   FileReadResult r = ReadWholeFile(path);
//   if (!r.ok()) { Log::Warning("[fonts] " + r.error); return false; }
//   Use(r.bytes);

#include <cstddef>
#include <filesystem>
#include <string>

namespace furrow {

struct FileReadResult {
    std::string bytes;  // the whole file, when ok()
    std::string error;  // empty when ok(); otherwise "<path>: <reason>"
    bool ok() const { return error.empty(); }
};

inline constexpr std::size_t kDefaultMaxFileBytes = std::size_t{64} * 1024 * 1024;

// Reads the regular file at `path` (symlinks are followed) into memory. Fails without
// reading when the file is larger than `maxBytes`.
FileReadResult ReadWholeFile(const std::filesystem::path& path,
                             std::size_t maxBytes = kDefaultMaxFileBytes);

}  // namespace furrow
