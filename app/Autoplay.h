#pragma once
// Autoplay: a driver that plays the levels as a player would, through the same input names
// (the driving axes, "Mount", "Start", "ChangeVehicle", taps on the panels' buttons). It
// reads the scene to decide what to do (where the vehicle is, what is hitched, which zone
// waits, how far a field has come), never to move anything itself.
//
// Per level it confirms the objective panel, then works through the level's plan, made from
// its file: open the tutorial gate, fetch and hitch the machine, start it, drive a
// lawn-mower path over each field to work, change vehicles, drive through the zones in turn;
// on the complete panel it notes the result and goes on to the next level (or stops).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace furrow {

class InputFeed;
class Level_Changer;
class RaceDriver;

struct AutoplayReport {
    int level = 0;
    bool completed = false;
    float seconds = 0;    // game time from the objective panel's confirmation to the level end
    int frames = 0;       // frames the level ran, loading included
    int coins = 0;        // coins the level won, during play and at its end
    std::string problem;  // why the level was not completed
};

class Autoplay {
public:
    // Plays `onlyLevel`, or every level from the one open now to the last when empty.
    Autoplay(std::filesystem::path levelsDir, std::optional<int> onlyLevel);
    ~Autoplay();

    // Before each frame: reads the scene, writes this frame's input. False once the run
    // is over.
    bool BeforeFrame(InputFeed& feed, float dt);

    const std::vector<AutoplayReport>& reports() const { return _reports; }
    // Every level played was completed.
    bool Succeeded() const;

    // Called with each report as it is made (the command line prints a line per level).
    std::function<void(const AutoplayReport&)> onReport;

    // Give up on a level after this much game time beyond its clock.
    static constexpr float kGraceSeconds = 20;

private:
    struct LevelRun;
    std::unique_ptr<RaceDriver> _race;
    void Report(AutoplayReport r);
    // One frame on the splash or the menu: taps the way to the level. False when there is
    // nothing to do there.
    bool FrontEnd(InputFeed& feed);
    // One frame of the legacy checkpoint race. False once it has ended.
    bool RaceFrame(InputFeed& feed);
    // The run of the level that just opened, planned from its file. False when the file
    // could not be used (reported).
    bool BeginRun(Level_Changer& lc);
    // One frame once the level has ended: the report, then on through the complete panel.
    // False when the autoplay is done.
    bool LevelEndFrame(InputFeed& feed, Level_Changer& lc, bool complete, bool failed,
                       float elapsed);
    // Frames with nothing to do outside a level before the run gives up.
    static constexpr int kStuckFrames = 60 * 60;
    std::filesystem::path _levelsDir;
    std::optional<int> _onlyLevel;
    std::unique_ptr<LevelRun> _run;
    std::vector<AutoplayReport> _reports;
    bool _finished = false;
    int _frame = 0;
    int _idleFrames = 0;
    int _tapFrame = -1;
    int _tapWait = 0;
    bool _picked = false;
    Vec2 _tapAt{};
};

}  // namespace furrow
