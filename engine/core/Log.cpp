#include "engine/core/Log.h"

#include <algorithm>

namespace furrow {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    bool quiet = false;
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
    std::FILE* out = s.file ? s.file : (s.quiet ? nullptr : stderr);
    if (out) {
        std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        if (s.file) {
            std::fflush(s.file);
        }
    }
}

bool Log::OpenFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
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
