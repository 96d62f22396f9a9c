#pragma once
// What one cheap look at a file tells without reading it: whether it is there, its size and
// when it was last written. Two looks that differ mean the file changed. A second write
// inside the file system's clock tick that keeps the size slips by; nobody saving from an
// editor writes that fast.

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace furrow {

struct FileStamp {
    bool exists = false;  // a regular file stands at the path
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};

    bool operator==(const FileStamp&) const = default;

    // Never throws: a path that cannot be looked at reads as no file.
    static FileStamp Of(const std::filesystem::path& path) {
        FileStamp stamp;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            return stamp;
        }
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec) {
            return stamp;
        }
        const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, ec);
        if (ec) {
            return stamp;
        }
        stamp.exists = true;
        stamp.size = size;
        stamp.written = written;
        return stamp;
    }
};

}  // namespace furrow
