#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace furrow {
namespace {

FileReadResult Failure(const std::filesystem::path& path, const std::string& reason) {
    FileReadResult result;
    result.error = path.string() + ": " + reason;
    return result;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        return Failure(path, "no path given");
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory) {
            return Failure(path, "cannot be examined (" + ec.message() + ")");
        }
        return Failure(path, "no such file");
    }
    if (fs::is_directory(status)) {
        return Failure(path, "is a folder, not a file");
    }
    if (!fs::is_regular_file(status)) {
        return Failure(path, "is not a regular file");
    }

    // Open before asking the size so a file swapped between the checks is still read only
    // once and bounded by what we actually read.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return Failure(path, std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        return Failure(path, "size cannot be read (" + ec.message() + ")");
    }
    if (size > maxBytes) {
        return Failure(path, "too large (" + std::to_string(size) + " bytes, at most " +
                                 std::to_string(maxBytes) + ")");
    }

    // Read until the end rather than trusting the size: the file may change underneath us,
    // and the limit must hold for what is actually read.
    FileReadResult result;
    result.bytes.reserve(static_cast<std::size_t>(size));
    char chunk[16384];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        if (n == 0) {
            break;
        }
        if (result.bytes.size() + n > maxBytes) {
            return Failure(path, "too large (grew while being read, at most " +
                                     std::to_string(maxBytes) + " bytes)");
        }
        result.bytes.append(chunk, n);
    }
    if (std::ferror(file.get())) {
        return Failure(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    return result;
}

}  // namespace furrow
