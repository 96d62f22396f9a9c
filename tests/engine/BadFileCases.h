#pragma once
// The damaged files every loader must refuse with one clear line and no crash: missing,
// empty, garbage, a good file cut at several lengths, and a folder in the file's place.
// Each case writes its file into a temporary folder made from a good original.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace furrow::testing {

struct BadFile {
    std::string label;
    std::filesystem::path path;
};

class BadFileFolder {
public:
    explicit BadFileFolder(const std::string& name)
        : _dir(std::filesystem::temp_directory_path() /
               ("furrow_badfiles_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~BadFileFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    BadFileFolder(const BadFileFolder&) = delete;
    BadFileFolder& operator=(const BadFileFolder&) = delete;

    const std::filesystem::path& dir() const { return _dir; }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = _dir / name;
        std::ofstream(p, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    // `good` is a sound file of the loader's kind; `cuts` the lengths to cut it to (those not
    // shorter than the file are left out).
    std::vector<BadFile> Make(const std::string& good, const std::string& extension,
                              const std::vector<std::size_t>& cuts) const {
        std::vector<BadFile> out;
        out.push_back({"missing", _dir / ("missing" + extension)});
        out.push_back({"empty", Write("empty" + extension, "")});
        std::mt19937 random(1234);
        std::string garbage(4096, '\0');
        for (char& c : garbage) {
            c = static_cast<char>(random());
        }
        out.push_back({"garbage", Write("garbage" + extension, garbage)});
        for (const std::size_t n : cuts) {
            if (n < good.size()) {
                const std::string name = "cut" + std::to_string(n) + extension;
                out.push_back({"cut at " + std::to_string(n), Write(name, good.substr(0, n))});
            }
        }
        const std::filesystem::path folder = _dir / ("folder" + extension);
        std::filesystem::create_directories(folder);
        out.push_back({"a folder", folder});
        return out;
    }

private:
    std::filesystem::path _dir;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace furrow::testing
