#pragma once
// Where the game's assets (sounds, level files, its font) are found. Nothing about the
// machine that built the game is compiled in, so an installed or moved game finds its own
// assets and two builds in different folders are the same program.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

struct AssetDirChoice {
    std::filesystem::path dir;  // empty when no folder was found
    // The folders looked at, in order, for the message when none holds the assets.
    std::vector<std::filesystem::path> tried;
};

// `--asset-dir` wins, then FURROW_ASSET_DIR (both used as given: the player asked for them);
// then, beside the executable `exe`, the installed layout (bin/../share/furrow/assets) and
// the build tree's (app/../assets).
AssetDirChoice FindAssetDir(const std::filesystem::path& exe,
                            const std::optional<std::string>& option, const char* environment);

// The running program's own path (from /proc/self/exe, else argv[0] made absolute).
std::filesystem::path ExecutablePath(const char* argv0);

}  // namespace furrow
