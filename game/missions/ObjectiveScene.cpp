/*
 * Looks up, for one script, what a mission step needs, and turns each absence into an error line
 * plus an empty, null or false answer. Lookups are layered: the index is range-checked, the Ref
 * resolved, then the component fetched. The layer that fails does the reporting, so the layers
 * above pass the failure on silently. Vehicles and tools come through the script's own level
 * manager, while the HUD, the coins and the level end go through global instances.
 */
#include "game/missions/ObjectiveScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/FarmingMachinery.h"
#include "game/hud/CutsceneActivity.h"
#include "game/hud/vHUDController.h"
#include "game/keys/AnimatorParameters.h"
#include "game/level/Level_Changer.h"
#include "game/missions/DetectTriggerTag.h"

namespace furrow {

namespace {

constexpr std::string_view kGuideParameter = AnimatorParameters::ScaleInOut;

// Indexed("Activities", 3) gives "Activities[3]". The text becomes part of the key that Reported
// remembers, so two missing indices of one list get a line each.
std::string Indexed(std::string_view name, int index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

// The sign is tested before the cast, so a negative int never reaches the unsigned comparison. An
// empty list has no index in range.
template <class T>
bool InRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

// Only the script name is copied. The other members refer to the script's own fields, so changes
// made during the hook are seen at once, and the scene must not outlive the script.
ObjectiveScene::ObjectiveScene(std::string_view script, const Ref<Level_Manager>& parent,
                               const std::vector<Ref<SceneObject>>& activities,
                               const std::vector<std::string>& lines, Reported& reported)
    : _script(script),
      _parent(parent),
      _activities(activities),
      _lines(lines),
      _reported(reported) {}

bool ObjectiveScene::Running() {
    return Time::timeScale > 0;
}

// The false lets a bool action write `return Missing(...)`. A query returning an optional must
// return nullopt separately, because this false would convert into a real answer of "no".
bool ObjectiveScene::Missing(const std::string& what) {
    if (_reported.First(what)) {
        Log::Error("[missions] " + _script + ": " + what);
    }
    return false;
}

// With two steps, {true, false} gives 1 and {true, true} gives 2. {true} gives -1, since flag 1
// does not exist, but {false} gives 0: a short list is noticed only when the scan reaches its end.
int ObjectiveScene::OpenStep(const std::vector<bool>& flags, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (!InRange(flags, i)) {
            Missing("no " + Indexed("Objectives", i));
            return -1;
        }
        if (!flags[static_cast<size_t>(i)]) {
            return i;
        }
    }
    return steps;
}

// Empty means the flag does not exist, which a caller must keep apart from a flag that is false.
std::optional<bool> ObjectiveScene::Flag(const std::vector<bool>& flags, int index,
                                         std::string_view name) {
    if (!InRange(flags, index)) {
        Missing("no " + Indexed(name, index));
        return std::nullopt;
    }
    return flags[static_cast<size_t>(index)];
}

// Never grows the list: an index beyond it is reported and nothing is written.
bool ObjectiveScene::SetFlag(std::vector<bool>& flags, int index, bool value,
                             std::string_view name) {
    if (!InRange(flags, index)) {
        return Missing("no " + Indexed(name, index));
    }
    flags[static_cast<size_t>(index)] = value;
    return true;
}

// A null `obj` stays silent because the lookup that produced it has already reported. `type` is
// only text for the message and has to be kept in step with T by hand.
template <class T>
T* ObjectiveScene::ComponentOf(SceneObject* obj, const std::string& where, std::string_view type) {
    if (!obj) {
        return nullptr;
    }
    T* found = obj->GetComponent<T>();
    if (!found) {
        Missing(where + " has no " + std::string(type));
    }
    return found;
}

// An index out of range and a slot whose Ref is empty give the same message, so the line alone
// does not tell them apart.
SceneObject* ObjectiveScene::Activity(int index) {
    SceneObject* obj =
        InRange(_activities, index) ? _activities[static_cast<size_t>(index)].Get() : nullptr;
    if (!obj) {
        Missing("no " + Indexed("Activities", index));
    }
    return obj;
}

bool ObjectiveScene::Activate(int index) {
    SceneObject* obj = Activity(index);
    if (!obj) {
        return false;
    }
    obj->SetActive(true);
    return true;
}

// True means the component was there and was told, not that an animation is playing.
bool ObjectiveScene::Guide(int index, bool on) {
    auto* cutscene = ComponentOf<CutsceneActivity>(Activity(index), Indexed("Activities", index),
                                                   "CutsceneActivity");
    if (!cutscene) {
        return false;
    }
    if (on) {
        cutscene->SetBool(std::string(kGuideParameter));
    } else {
        cutscene->ResetBool(std::string(kGuideParameter));
    }
    return true;
}

// Reads the Animator directly, while Guide goes through CutsceneActivity; an object used with both
// needs both components.
std::optional<bool> ObjectiveScene::AnimatorBool(int index, std::string_view parameter) {
    auto* anim = ComponentOf<Animator>(Activity(index), Indexed("Activities", index), "Animator");
    if (!anim) {
        return std::nullopt;
    }
    return anim->GetBool(parameter);
}

std::optional<bool> ObjectiveScene::ZoneDone(int index) {
    auto* zone = ComponentOf<DetectTriggerTag>(Activity(index), Indexed("Activities", index),
                                               "DetectTriggerTag");
    if (!zone) {
        return std::nullopt;
    }
    return zone->done;
}

std::optional<MachineType> ObjectiveScene::MachineOf(int index) {
    auto* machinery = ComponentOf<FarmingMachinery>(Activity(index), Indexed("Activities", index),
                                                    "FarmingMachinery");
    if (!machinery) {
        return std::nullopt;
    }
    return machinery->_machineType;
}

// Reports on behalf of its callers, which only have to stop on null.
Level_Manager* ObjectiveScene::Parent() {
    Level_Manager* manager = _parent.Get();
    if (!manager) {
        Missing("no parent");
    }
    return manager;
}

SceneObject* ObjectiveScene::Vehicle(int index) {
    Level_Manager* manager = Parent();
    if (!manager) {
        return nullptr;
    }
    const auto& vehicles = manager->playerVehicles;
    SceneObject* obj =
        InRange(vehicles, index) ? vehicles[static_cast<size_t>(index)].Get() : nullptr;
    if (!obj) {
        Missing("no " + Indexed("playerVehicles", index));
    }
    return obj;
}

// Answers for whichever vehicle index is current in the static Level_Manager::vehicle. It does not
// look at canControl; Driving does that for a given index.
std::optional<MachineType> ObjectiveScene::DrivenMachine() {
    const int driven = Level_Manager::vehicle;
    auto* machinery = ComponentOf<FarmingMachinery>(
        Vehicle(driven), Indexed("playerVehicles", driven), "FarmingMachinery");
    if (!machinery) {
        return std::nullopt;
    }
    return machinery->_machineType;
}

std::optional<bool> ObjectiveScene::Driving(int vehicle) {
    auto* car = ComponentOf<VehicleController>(Vehicle(vehicle), Indexed("playerVehicles", vehicle),
                                               "VehicleController");
    if (!car) {
        return std::nullopt;
    }
    return car->canControl;
}

std::optional<bool> ObjectiveScene::MachineStarted(int vehicle) {
    auto* machinery = ComponentOf<FarmingMachinery>(
        Vehicle(vehicle), Indexed("playerVehicles", vehicle), "FarmingMachinery");
    if (!machinery) {
        return std::nullopt;
    }
    return machinery->isReady;
}

// Zero is a real answer; empty means there is no manager. Slots with an empty Ref are counted too,
// so an index below this count can still fail in EnableParticle.
std::optional<int> ObjectiveScene::ToolCount() {
    Level_Manager* manager = Parent();
    if (!manager) {
        return std::nullopt;
    }
    return static_cast<int>(manager->playerTools.size());
}

// The call is sent by name, so no component type is needed here. True means it was sent, not that
// the highlight came on.
bool ObjectiveScene::EnableParticle(int tool) {
    Level_Manager* manager = Parent();
    if (!manager) {
        return false;
    }
    const auto& tools = manager->playerTools;
    SceneObject* obj = InRange(tools, tool) ? tools[static_cast<size_t>(tool)].Get() : nullptr;
    if (!obj) {
        return Missing("no " + Indexed("playerTools", tool));
    }
    SendCall(*obj, "EnableParticle", {}, Receiver::Required);
    return true;
}

// `line` picks the text from the script's list and is checked here; `slot` is handed to the HUD as
// it is.
bool ObjectiveScene::ShowLine(int line, int slot) {
    if (!InRange(_lines, line)) {
        return Missing("no " + Indexed("Objectives_Text", line));
    }
    return ShowText(_lines[static_cast<size_t>(line)], slot);
}

bool ObjectiveScene::ShowText(const std::string& text, int slot) {
    vHUDController* hud = vHUDController::instance();
    if (!hud) {
        return Missing("no vHUDController in the scene");
    }
    hud->SetMessage(text, slot);
    return true;
}

bool ObjectiveScene::ClearLine(int slot) {
    vHUDController* hud = vHUDController::instance();
    if (!hud) {
        return Missing("no vHUDController in the scene");
    }
    hud->ClearMessage(slot);
    return true;
}

bool ObjectiveScene::Pay(int coins) {
    Level_Changer* changer = Level_Changer::instance();
    if (!changer) {
        return Missing("no Level_Changer in the scene");
    }
    changer->UpdateScore(coins);
    return true;
}

// Uses the global instance rather than `parent`, so the level can end even for a script whose
// `parent` is empty.
bool ObjectiveScene::EndLevel(int score) {
    Level_Manager* manager = Level_Manager::instance();
    if (!manager) {
        return Missing("no Level_Manager in the scene");
    }
    manager->LevelEnd(score, true, -1);
    return true;
}

// Both flags are held by reference across the wait, so their owner must outlive the routine.
// `done` is not cleared at the start: a second run begins with the value the first one left.
Routine ObjectiveScene::WaitThenMark(float seconds, bool& running, bool& done) {
    running = true;
    co_await WaitSeconds{seconds};
    done = true;
    running = false;
}

}  // namespace furrow
