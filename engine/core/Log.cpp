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

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    for (LogCapture* c : s.captures) {
        c->_entries.push_back({level, std::string(text)});
    }
    if (level < s.lowest) {
        return;
    }
    std::FILE* out = s.file ? s.file : (s.quiet ? nullptr : stderr);
    if (out) {
        const int written = std::fprintf(out, "%s%.*s\n", Prefix(level),
                                         static_cast<int>(text.size()), text.data());
        if (s.file && (std::fflush(s.file) != 0 || written < 0)) {
            // The file stopped taking lines (a full disk): the log goes on on stderr.
            const int error = errno;
            std::fclose(s.file);
            s.file = nullptr;
            std::fprintf(stderr,
                         "error: [log] the log file cannot be written (%s); logging to "
                         "stderr from here\n%s%.*s\n",
                         std::strerror(error), Prefix(level), static_cast<int>(text.size()),
                         text.data());
        } else if (s.file && s.echo && level >= *s.echo && !s.quiet) {
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()),
                         text.data());
        }
    }
}

void Log::EchoToStderr(std::optional<LogLevel> fromLevel) {
    State().echo = fromLevel;
}

void Log::SetLevel(LogLevel lowest) {
    State().lowest = lowest;
}

bool Log::OpenFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        return false;
    }
    // Opening succeeds on a full disk or /dev/full; only a write shows whether lines will land.
    if (std::fputs("[log] developer log opened\n", f) < 0 || std::fflush(f) != 0) {
        const int error = errno;
        std::fclose(f);
        errno = error;
        return false;
    }
    CloseFile();
    State().file = f;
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

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace furrow
