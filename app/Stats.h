#pragma once
// What `furrow --stats` prints at exit: how long each start-up phase took and how the frame
// times were spread, so these figures can be read off any run without a profiler.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace furrow {

class Stats {
public:
    using Clock = std::chrono::steady_clock;

    // Starts timing a phase; the phase before it (if any) ends here.
    void BeginPhase(std::string name);
    void EndPhase();
    // Adds a phase measured elsewhere.
    void AddPhase(std::string name, double milliseconds);

    // One frame's duration; frames are numbered from 1 in the order they are added.
    void AddFrame(double milliseconds);

    struct Phase {
        std::string name;
        double milliseconds = 0;
    };
    struct FrameSpread {
        size_t count = 0;
        double p50 = 0;
        double p99 = 0;
        double max = 0;
        size_t slowest = 0;  // number of the slowest frame, from 1; 0 without frames
    };

    const std::vector<Phase>& phases() const { return _phases; }
    FrameSpread Frames() const;
    // The lines printed at exit.
    std::string Report() const;

    // A scope that times one frame into `stats`, or nothing when `stats` is null.
    class FrameTimer {
    public:
        explicit FrameTimer(Stats* stats) : _stats(stats), _start(Clock::now()) {}
        ~FrameTimer();
        FrameTimer(const FrameTimer&) = delete;
        FrameTimer& operator=(const FrameTimer&) = delete;

    private:
        Stats* _stats;
        Clock::time_point _start;
    };

private:
    std::vector<Phase> _phases;
    bool _open = false;
    Clock::time_point _phaseStart;
    std::vector<double> _frames;
};

}  // namespace furrow
