#pragma once
// The developer log's files: one per run, the last few runs kept, each of a bounded size.

#include <cstddef>
#include <filesystem>
#include <string>

namespace furrow {

inline constexpr const char* kLogFileName = "furrow.log";
// This run's log and the two before it.
inline constexpr int kLogRunsKept = 3;
// Enough for hours of play at the default level; a runaway loop stops there.
inline constexpr std::size_t kLogFileLimit = 4u << 20;

// Moves the logs of earlier runs along before a new run writes `dir`/furrow.log: furrow.log
// becomes furrow.log.1, furrow.log.1 becomes furrow.log.2, and so on; the oldest beyond
// `runsKept` (counting the new run) is removed. Returns an empty string, or why the folder
// could not be prepared.
std::string RotateLogs(const std::filesystem::path& dir, int runsKept = kLogRunsKept);

}  // namespace furrow
