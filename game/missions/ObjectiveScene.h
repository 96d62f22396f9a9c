#pragma once
// ObjectiveScene: what an objective script reaches while it runs, looked up with every
// check in one place. A script builds one for the duration of a hook, over its own fields.
//
// A missing reference (an empty or destroyed Ref, an index beyond an array, an object
// without the component asked for) writes one error line per script and thing, and the
// query or action reports it: a query answers nothing, an action answers false, so a step
// can stop right there and leave what it already did in place.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/farming/MachineType.h"
#include "game/level/Level_Manager.h"

namespace furrow {

class ObjectiveScene {
public:
    // The diagnostic line of every level end a script starts.
    static constexpr const char* kLevelCompleteLine = "Level Complete Called";

    // What a script has already reported. A copy starts empty: a cloned script sits in
    // another scene and reports what is missing there.
    class Reported {
    public:
        Reported() = default;
        Reported(const Reported& /*other*/) {}
        Reported& operator=(const Reported& /*other*/) { return *this; }

        // True the first time `what` is seen.
        bool First(const std::string& what) { return _seen.insert(what).second; }

    private:
        std::set<std::string> _seen;
    };

    ObjectiveScene(std::string_view script, const Ref<Level_Manager>& parent,
                   const std::vector<Ref<SceneObject>>& activities,
                   const std::vector<std::string>& lines, Reported& reported);

    // Objectives are tested only while the game runs.
    static bool Running();

    // Writes "[missions] <script>: <what>" the first time; always false.
    bool Missing(const std::string& what);

    // The first of `steps` flags still false, so that a frame tests one step only; `steps`
    // once every step is met; -1 when the flags stop short of the open step (reported).
    int OpenStep(const std::vector<bool>& flags, int steps);
    std::optional<bool> Flag(const std::vector<bool>& flags, int index, std::string_view name);
    bool SetFlag(std::vector<bool>& flags, int index, bool value, std::string_view name);

    // Activity objects, by index.
    SceneObject* Activity(int index);
    bool Activate(int index);
    // Starts or stops the attention animation ("ScaleInOut") of an activity object.
    bool Guide(int index, bool on);
    std::optional<bool> AnimatorBool(int index, std::string_view parameter);
    std::optional<bool> ZoneDone(int index);
    std::optional<MachineType> MachineOf(int index);

    // The level manager's vehicles and parked machines, always through `parent`.
    std::optional<MachineType> DrivenMachine();
    std::optional<bool> Driving(int vehicle);
    std::optional<bool> MachineStarted(int vehicle);
    // The parked machine's highlight; a tool that cannot answer is the engine's to report.
    bool EnableParticle(int tool);
    std::optional<int> ToolCount();

    // The HUD, the coins and the end of the level.
    bool ShowLine(int line, int slot);
    bool ShowText(const std::string& text, int slot);
    bool ClearLine(int slot);
    bool Pay(int coins);
    bool EndLevel(int score);

    // The body of every script's unused timed routine: waits game time, then marks done.
    static Routine WaitThenMark(float seconds, bool& running, bool& done);

private:
    Level_Manager* Parent();
    SceneObject* Vehicle(int index);
    template <class T>
    T* ComponentOf(SceneObject* obj, const std::string& where, std::string_view type);

    std::string _script;
    const Ref<Level_Manager>& _parent;
    const std::vector<Ref<SceneObject>>& _activities;
    const std::vector<std::string>& _lines;
    Reported& _reported;
};

}  // namespace furrow
