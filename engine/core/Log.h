#pragma once
// The developer log: never shown to the player. Game code writes its diagnostic lines
// exactly as documented (Log::Debug("trigger3")); engine code prefixes a short tag
// ("[prefs] ..."). Tests capture lines with LogCapture and assert on them.
//
// Debug lines (a line per tile worked, per tap) are for the developer chasing one thing:
// they are written only once SetLevel(LogLevel::Debug) asks for them; captures see them
// always.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Sends the log to a file instead of stderr, starting it with one "[log]" line. Returns
    // false (errno set, stderr kept) when the file cannot be opened or written. Should the file
    // stop taking lines later, the log says so on stderr and carries on there.
    // With a limit, the file takes lines up to that many bytes, then one "[log]" line saying
    // the rest is left out (stderr still shows what EchoToStderr asks for): a long session
    // never fills the disk. 0 means no limit.
    static bool OpenFile(const std::string& path, std::size_t maxBytes = 0);
    static void CloseFile();
    // While a file takes the log, lines of this level and above are also shown on stderr
    // (warnings and errors for a player's terminal; Info for everything). Default: none.
    // Set, it also holds when no file takes the log (it could not be opened, or stopped
    // taking lines): the terminal then still shows only those lines, not the whole log.
    static void EchoToStderr(std::optional<LogLevel> fromLevel);
    // The lowest level written at all (to the file or stderr). Default: Info.
    static void SetLevel(LogLevel lowest);
    // Silences stderr output (captures still see every line); used by benchmarks.
    static void SetQuiet(bool quiet);
};

// Collects every line written while it lives (captures nest; each sees all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return _entries; }
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

}  // namespace furrow
