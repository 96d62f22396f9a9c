#pragma once
// Where the saved state lives.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace furrow {

// The preference file inside the data folder.
inline constexpr std::string_view kPrefsFileName = "prefs.sqlite3";

// The override (from --data-dir) when it is given and not empty, used as it is; otherwise
// $XDG_DATA_HOME/furrow, when XDG_DATA_HOME is an absolute path (relative ones are ignored,
// as the XDG rules ask); otherwise $HOME/.local/share/furrow, taking the home folder from the
// user database when HOME is unset or empty. Empty when no folder can be found at all.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& overrideDir);

// Where the game's logs belong: $XDG_STATE_HOME/furrow when XDG_STATE_HOME is absolute,
// otherwise $HOME/.local/state/furrow (the home folder found as above). Empty when no folder
// can be found at all.
std::filesystem::path ResolveStateDir();

// The preference file of `dataDir`; empty when `dataDir` is.
std::filesystem::path PrefsFilePath(const std::filesystem::path& dataDir);

}  // namespace furrow
