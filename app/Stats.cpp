/*
 * Collects phase and frame times in milliseconds and turns them into a two-line text. Phases come
 * from Begin and End calls or ready-made through AddPhase; frames come from FrameTimer's
 * destructor or AddFrame. At most one phase is open, and it is the last in the list.
 */
#include "app/Stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace furrow {

namespace {

double Since(Stats::Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Stats::Clock::now() - start).count();
}

// Nearest rank: the smallest value that at least `share` of the values do not exceed.
double Percentile(const std::vector<double>& sorted, double share) {
    // `sorted` must not be empty. With 10 values, a share of 0.5 gives rank 5 and 0.99 gives
    // ceil(9.9) = 10, the largest.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", ms);
    return text;
}

}  // namespace

void Stats::BeginPhase(std::string name) {
    EndPhase();
    _phases.push_back({std::move(name), 0});
    _open = true;
    // Read last, so the bookkeeping above is not timed.
    _phaseStart = Clock::now();
}

void Stats::EndPhase() {
    if (_open) {
        _phases.back().milliseconds = Since(_phaseStart);
        _open = false;
    }
}

void Stats::AddPhase(std::string name, double milliseconds) {
    // Closes an open phase first; otherwise EndPhase would later write its time into this entry.
    EndPhase();
    _phases.push_back({std::move(name), milliseconds});
}

void Stats::AddFrame(double milliseconds) {
    _frames.push_back(milliseconds);
}

Stats::FrameSpread Stats::Frames() const {
    FrameSpread s;
    s.count = _frames.size();
    if (_frames.empty()) {
        return s;
    }
    // Searched in the unsorted list, as the position gives the frame number; of equal times the
    // first counts.
    const auto slowest = std::max_element(_frames.begin(), _frames.end());
    s.max = *slowest;
    s.slowest = static_cast<size_t>(slowest - _frames.begin()) + 1;
    std::vector<double> sorted = _frames;
    std::sort(sorted.begin(), sorted.end());
    s.p50 = Percentile(sorted, 0.5);
    s.p99 = Percentile(sorted, 0.99);
    return s;
}

std::string Stats::Report() const {
    std::string out = "start-up:";
    // A copy, so the added first frame stays out of _phases and Report can be called again.
    std::vector<Phase> shown = _phases;
    // The first frame closes the start-up: it pays for everything that starts with the scene.
    if (!_frames.empty()) {
        shown.push_back({"first frame", _frames.front()});
    }
    if (shown.empty()) {
        out += " (none)";
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        out += (i ? ", " : " ") + shown[i].name + " " + Ms(shown[i].milliseconds);
    }
    out += "\n";
    const FrameSpread f = Frames();
    out += "frames: " + std::to_string(f.count);
    if (f.count > 0) {
        out += ", p50 " + Ms(f.p50) + ", p99 " + Ms(f.p99) + ", max " + Ms(f.max) + " (frame " +
               std::to_string(f.slowest) + ")";
    }
    out += "\n";
    return out;
}

Stats::FrameTimer::~FrameTimer() {
    if (_stats) {
        _stats->AddFrame(Since(_start));
    }
}

}  // namespace furrow
