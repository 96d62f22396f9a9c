/*
 * Routes a line in a fixed order: first to the registered captures, then past the lowest-level
 * filter, then to the file or stderr. The open file, filters, byte count and capture list sit in
 * one shared LogState. A failed file write closes the file and clears its pointer, and that null
 * pointer is what turns later lines to stderr. LogCapture objects add themselves to the list on
 * construction and take themselves out on destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace furrow {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    bool quiet = false;
    std::optional<LogLevel> echo;
    LogLevel lowest = LogLevel::Info;
    std::vector<LogCapture*> captures;
    std::size_t maxBytes = 0;  // 0: no limit
    std::size_t written = 0;   // bytes this file took since it was opened
    bool full = false;         // the limit was reached; the file takes no more lines
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Debug:
            return "debug: ";
        default:
            return "";
    }
}

// The explicit length is needed because a string_view need not end in a null byte. A negative
// result means the write failed.
int PrintLine(std::FILE* out, LogLevel level, std::string_view text) {
    return std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

constexpr char kOpenedLine[] = "[log] developer log opened\n";
constexpr char kFullNote[] = "[log] the log reached its size limit; later lines are left out\n";

void WriteToFile(LogState& s, LogLevel level, std::string_view text) {
    // Counts prefix, text and newline, the same bytes PrintLine puts out.
    const std::size_t length = std::strlen(Prefix(level)) + text.size() + 1;
    int written = 0;
    // Room for the note is held back before a line is accepted. With a limit of 200, the 27-byte
    // opening line and the 63-byte note leave 110: a first line of 110 bytes still fits, one of
    // 111 brings the note instead.
    if (s.maxBytes && s.written + length + (sizeof kFullNote - 1) > s.maxBytes) {
        // The note stays within the limit too.
        written = std::fputs(kFullNote, s.file) < 0 ? -1 : 0;
        s.full = true;
    } else {
        written = PrintLine(s.file, level, text);
        s.written += length;
    }
    // Flushing after each line makes a full disk show up here, while the text is still at hand to
    // repeat on stderr.
    if (std::fflush(s.file) != 0 || written < 0) {
        // The file stopped taking lines (a full disk): the log goes on on stderr.
        const int error = errno;
        std::fclose(s.file);
        s.file = nullptr;
        std::fprintf(stderr,
                     "error: [log] the log file cannot be written (%s); logging to stderr from "
                     "here\n",
                     std::strerror(error));
        if (!s.echo || level >= *s.echo) {
            PrintLine(stderr, level, text);
        }
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Captures come before the level filter, so they also receive lines that are dropped below.
    for (LogCapture* c : s.captures) {
        c->_entries.push_back({level, std::string(text)});
    }
    if (level < s.lowest) {
        return;
    }
    const bool echoed = s.echo && level >= *s.echo;
    if (s.file) {
        if (!s.full) {
            WriteToFile(s, level, text);
        }
        // The file is checked again because WriteToFile may just have closed it and dealt with
        // this line on stderr itself; without the check the line could appear twice.
        if (s.file && echoed && !s.quiet) {
            PrintLine(stderr, level, text);
        }
        return;
    }
    // Without a file the terminal takes the log; an echo level keeps it to what a player
    // needs to see.
    if (!s.quiet && (!s.echo || echoed)) {
        PrintLine(stderr, level, text);
    }
}

void Log::EchoToStderr(std::optional<LogLevel> fromLevel) {
    State().echo = fromLevel;
}

void Log::SetLevel(LogLevel lowest) {
    State().lowest = lowest;
}

bool Log::OpenFile(const std::string& path, std::size_t maxBytes) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        return false;
    }
    // Opening succeeds on a full disk or /dev/full; only a write shows whether lines will land.
    if (std::fputs(kOpenedLine, f) < 0 || std::fflush(f) != 0) {
        const int error = errno;
        std::fclose(f);
        // fclose may change errno, so the cause of the failed write is put back for the caller.
        errno = error;
        return false;
    }
    // The previous file is closed only after the new one has taken a line, so a failed call leaves
    // the old log running.
    CloseFile();
    LogState& s = State();
    s.file = f;
    s.maxBytes = maxBytes;
    s.written = std::strlen(kOpenedLine);
    s.full = false;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = State().captures;
    // Removal goes by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) {
        out.push_back(e.text);
    }
    return out;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : _entries) {
        if (e.level == level) {
            out.push_back(e.text);
        }
    }
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Compares whole texts without the level prefix; a partial match does not count.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace furrow
