/*
 * Works out the folders for saved data and logs from the environment, with the user database as
 * the last source of a home folder. An empty path means no folder was found, and PrefsFilePath
 * passes that on. Nothing here creates or checks a folder.
 */
#include "engine/prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace furrow {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFromUserDatabase() {
    // sysconf returns -1 when the system states no limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return {};
    }
    // pw_dir points into the local buffer, so it is copied into the returned string before the
    // buffer goes.
    return found->pw_dir;
}

// $<variable>/furrow, or ~/<fallback>/furrow, as the XDG base directory rules ask.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    // An unset variable gives an empty path, which is not absolute, and so takes the home route as
    // well.
    if (const std::filesystem::path xdg = Env(variable); xdg.is_absolute()) {
        return xdg / "furrow";
    }
    std::string home = Env("HOME");
    if (home.empty()) {
        home = HomeFromUserDatabase();
    }
    if (home.empty()) {
        return {};
    }
    return std::filesystem::path(home) / fallback / "furrow";
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::string>& overrideDir) {
    if (overrideDir && !overrideDir->empty()) {
        return *overrideDir;
    }
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ResolveStateDir() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path PrefsFilePath(const std::filesystem::path& dataDir) {
    return dataDir.empty() ? std::filesystem::path() : dataDir / kPrefsFileName;
}

}  // namespace furrow
