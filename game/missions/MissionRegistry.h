#pragma once
// The objective scripts by the name a level file gives: how each is added to the level and
// wired to the scene, and what the level builder and the autoplay need to know of it. A new
// script is one line in kMissions (and a plan for the autoplay, which checks it has one).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/farming/CropStatus.h"
#include "game/farming/Field_Manager.h"
#include "game/farming/MachineType.h"
#include "game/level/Level_Manager.h"
#include "game/missions/Default_Script.h"
#include "game/missions/L10_Script.h"
#include "game/missions/L1_Script.h"
#include "game/missions/L2_Script.h"
#include "game/missions/L7_Script.h"
#include "game/missions/ObjectiveScript.h"
#include "game/missions/Tractor_Tutorial_Script.h"
#include "game/missions/Tutorial_Script.h"

namespace furrow {

// What the level's scene gives its script.
struct ScriptWiring {
    struct Field {
        Ref<Field_Manager> field;
        CropStatus status = CropStatus::Plained;
        bool check = false;
    };

    Ref<Level_Manager> parent;
    std::vector<Ref<SceneObject>> activities;
    std::vector<std::string> lines;
    std::optional<Field> wheat;
    std::optional<Field> corn;
    std::optional<MachineType> machineType;
    Ref<SceneObject> nextCheck;
};

// Adds script S to `host` and hands it what the scene gives; a script that declares no
// field, machine or next object takes none of them.
template <class S>
ObjectiveScript& AddWiredScript(SceneObject& host, const ScriptWiring& wiring) {
    S& script = host.AddComponent<S>();
    script.parent = wiring.parent;
    script.Objectives.assign(static_cast<size_t>(S::kObjectiveCount), false);
    script.Activities = wiring.activities;
    script.Objectives_Text = wiring.lines;
    if constexpr (std::is_base_of_v<FieldScript, S>) {
        if (wiring.wheat) {
            script.checkWheat = wiring.wheat->check;
            script._wheatCropStatus = wiring.wheat->status;
            script._wheatField = wiring.wheat->field;
        }
        if (wiring.corn) {
            script.checkCorn = wiring.corn->check;
            script._cornCropStatus = wiring.corn->status;
            script._cornField = wiring.corn->field;
        }
    }
    if constexpr (requires { script._machineType; }) {
        if (wiring.machineType) {
            script._machineType = *wiring.machineType;
        }
    }
    if constexpr (requires { script.NextCheck; }) {
        script.NextCheck = wiring.nextCheck;
    }
    return script;
}

struct MissionEntry {
    std::string_view name;
    int objectiveCount;
    float fieldThreshold;
    MachineHighlight highlight;
    ObjectiveScript& (*add)(SceneObject& host, const ScriptWiring& wiring);
};

template <class S>
constexpr MissionEntry MissionOf() {
    return {S::kName, S::kObjectiveCount, S::kFieldThreshold, S::kHighlight, &AddWiredScript<S>};
}

// In the order the level reader lists them when a file names another.
inline constexpr std::array kMissions = {
    MissionOf<Default_Script>(), MissionOf<Tutorial_Script>(), MissionOf<Tractor_Tutorial_Script>(),
    MissionOf<L1_Script>(),      MissionOf<L2_Script>(),       MissionOf<L7_Script>(),
    MissionOf<L10_Script>(),
};

// The scripts' names alone, worked out as the program is built: a reader that only checks a
// name (the level file's) then needs none of the scripts' code.
inline constexpr auto kMissionNames = [] {
    std::array<std::string_view, kMissions.size()> names{};
    for (size_t i = 0; i < kMissions.size(); ++i) {
        names[i] = kMissions[i].name;
    }
    return names;
}();

// The entry named `name`; null for a name no script has.
constexpr const MissionEntry* FindMission(std::string_view name) {
    for (const MissionEntry& m : kMissions) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace furrow
