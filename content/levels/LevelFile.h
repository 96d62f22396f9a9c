#pragma once
// A level as its file describes it: content/levels/levelNN.json (and city.json for the city
// scene). The file gives the environment (fields with their tile grids, crops and start
// statuses; where the vehicles and the parked machines stand; the scenery; the objective
// zones, the guidance markers and the gate), the objective script with its fields and lines,
// and the time limit. Reading checks every entry: a file that is missing, malformed or names
// something that does not exist gives one error "<file>: <entry>: <reason>" and no level.
//
// Positions on the ground are [x, z] in metres (+Z north); headings are degrees of yaw, 0
// facing north, 90 facing east.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/FarmSceneBuilder.h"
#include "engine/core/Math.h"
#include "game/farming/CropStatus.h"
#include "game/farming/FarmType.h"
#include "game/farming/MachineType.h"

namespace furrow::content {

// Objective zone: a plain zone (DetectTrigger, completed by "Player") when `machineType` is
// empty, else one that needs one of `tags` arriving with that machine (DetectTriggerTag).
struct ZoneLayout {
    std::string name;
    Vec3 centre{};
    Vec3 size{6, 3, 6};
    std::vector<std::string> tags;
    std::optional<MachineType> machineType;
    bool hasDirection = true;
};

// A pulsing marker over something the player should go to; the objective scripts start and
// stop its pulse through the animator bool "ScaleInOut".
struct GuideLayout {
    std::string name;
    Vec3 position{};
};

// The tutorial's gate: its animator bool "open" is set by the player's "Mount" control while
// the driven vehicle stands near it; closed it is solid.
struct GateLayout {
    std::string name = "Gate";
    Vec3 position{};
    float yaw = 0;
    float width = 8;
};

struct FieldCheck {
    std::string field;  // a field of the environment, by name
    CropStatus status = CropStatus::Plained;
    bool check = false;
};

// The objective script and what the level's scene gives it.
struct MissionLayout {
    std::string script;  // a name of kMissions (game/missions/MissionRegistry.h)
    std::optional<MachineType> machineType;
    std::optional<FieldCheck> wheat;
    std::optional<FieldCheck> corn;
    std::vector<std::string> lines;
    // Scene objects by name: "Tractor", "WheatHarvester", "CornHarvester", a zone, a guide,
    // the gate.
    std::vector<std::string> activities;
    std::string nextCheck;  // empty: none
};

struct LevelDefinition {
    std::string file;  // the file's name, for messages
    std::optional<int> level;
    float timeLimit = 300;
    bool city = false;
    Vec4 sky{0.56f, 0.74f, 0.93f, 1};
    std::vector<FarmFieldLayout> fields;
    FarmPose tractor;
    FarmPose wheatHarvester;
    FarmPose cornHarvester;
    // By playerTools index (MachineType - 2); an empty entry keeps the builder's place.
    std::array<std::optional<FarmPose>, 6> parked;
    std::vector<SceneryItem> scenery;
    std::vector<ZoneLayout> zones;
    std::vector<GuideLayout> guides;
    std::optional<GateLayout> gate;
    MissionLayout mission;
};

struct LevelLoadResult {
    std::optional<LevelDefinition> level;
    std::string error;  // "<file>: <entry>: <reason>" when there is no level
};

// Largest grid a field may have on either side, and tiles in a whole level.
inline constexpr int kMaxFieldSide = 64;
inline constexpr int kMaxLevelTiles = 20000;

// `fileName` only names the file in messages.
LevelLoadResult ParseLevel(std::string_view text, const std::string& fileName);
LevelLoadResult LoadLevelFile(const std::filesystem::path& path);

// content/levels/levelNN.json for a level index.
std::string LevelFileName(int level);

}  // namespace furrow::content
