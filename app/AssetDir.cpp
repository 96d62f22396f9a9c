/*
 * Picks the asset folder from the first source that applies, noting each folder considered so that
 * a failed search can be reported.
 */
#include "app/AssetDir.h"

namespace furrow {

AssetDirChoice FindAssetDir(const std::filesystem::path& exe,
                            const std::optional<std::string>& option, const char* environment) {
    namespace fs = std::filesystem;
    AssetDirChoice choice;
    // An empty string counts as unset; a given folder is returned without checking that it exists.
    if (option && !option->empty()) {
        choice.dir = *option;
        choice.tried = {choice.dir};
        return choice;
    }
    if (environment && *environment) {
        choice.dir = environment;
        choice.tried = {choice.dir};
        return choice;
    }
    const fs::path bin = exe.parent_path();
    for (const fs::path& candidate :
         {bin / ".." / "share" / "furrow" / "assets", bin / ".." / "assets"}) {
        // Resolved as text, without following symlinks: /opt/bin/../assets becomes /opt/assets.
        const fs::path dir = candidate.lexically_normal();
        choice.tried.push_back(dir);
        std::error_code ec;
        // With `ec`, an unreadable path gives false instead of throwing, so the search continues.
        if (fs::is_directory(dir, ec)) {
            choice.dir = dir;
            return choice;
        }
    }
    return choice;
}

std::filesystem::path ExecutablePath(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        exe = fs::absolute(argv0 ? argv0 : "", ec);
    }
    return exe;
}

}  // namespace furrow
