// The level files: every level the game ships reads and builds, and a broken file is refused
// with its file, entry and reason, never a crash and never a half-built level.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/levels/LevelFile.h"
#include "content/scenes/LevelScene.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/level/SceneNames.h"
#include "game/missions/FieldProgressCounter.h"
#include "game/missions/MissionRegistry.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

// Built from a macro the build defines, not from the working directory. The shipped-level test
// reads from this folder, and the broken-level test copies its good level 0 out of it.
const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";

// The smallest level that reads: one field, the three vehicles, a script with a field task.
nlohmann::json SmallLevel() {
    // Each call parses a new document, so a test may change its copy freely. Other tests lean on
    // the exact values: they search the dumped text for 200, [-30,8] and [0,0], so each must stay
    // where the first match is the intended entry. There is one field and one zone, so error cases
    // can point at fields[0] and zones[0].
    return nlohmann::json::parse(R"({
      "level": 0,
      "timeLimit": 200,
      "environment": {
        "fields": [{"name": "WheatField", "crop": "Wheat", "status": "Cultivated",
                    "centre": [0, 40], "tiles": [4, 4]}],
        "vehicles": {"Tractor": {"at": [0, 0]}, "WheatHarvester": {"at": [-30, 8]},
                     "CornHarvester": {"at": [-20, 8], "yaw": 90}},
        "zones": [{"name": "Bay", "at": [10, -10], "tags": ["Tractor"], "machine": "Trolly"}]
      },
      "mission": {"script": "L1_Script", "machine": "Plaining_Machine",
                  "wheat": {"field": "WheatField", "status": "Cultivated", "check": true},
                  "activities": ["Bay"], "lines": ["Hitch", "Clear"]}
    })");
}

TEST(LevelFileTest, TheSmallLevelReadsWithEveryEntry) {
    // The document is dumped back to text first, so the test goes through the parser as well as
    // the checks on the entries.
    const LevelLoadResult r = ParseLevel(SmallLevel().dump(), "small.json");
    ASSERT_TRUE(r.level) << r.error;
    const LevelDefinition& d = *r.level;
    EXPECT_EQ(d.level, 0);
    EXPECT_FLOAT_EQ(d.timeLimit, 200);
    ASSERT_EQ(d.fields.size(), 1u);
    // Both sides are 4, so this shows that the size was read but could not tell across from along
    // if the two were swapped.
    EXPECT_EQ(d.fields[0].tilesX, 4);
    EXPECT_EQ(d.fields[0].status, CropStatus::Cultivated);
    // The small level does not write this entry, so the check holds the default used when it is
    // left out.
    EXPECT_FALSE(d.fields[0].showOnStart);
    EXPECT_FLOAT_EQ(d.cornHarvester.yaw, 90);
    ASSERT_EQ(d.zones.size(), 1u);
    EXPECT_EQ(d.zones[0].machineType, MachineType::Trolly);
    EXPECT_EQ(d.mission.machineType, MachineType::Plaining_Machine);
    // An assertion, not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(d.mission.wheat);
    EXPECT_TRUE(d.mission.wheat->check);
    EXPECT_EQ(d.mission.activities, std::vector<std::string>{"Bay"});
}

// Each case breaks the small level one way; the message names the file, the entry and why.
TEST(LevelFileTest, ABrokenFileNamesTheFileTheEntryAndTheReason) {
    using J = nlohmann::json;
    // breakIt edits a copy of the small level in place. error is the whole message, in the form
    // file: entry: reason, and is compared exactly.
    struct Case {
        const char* what;
        std::function<void(J&)> breakIt;
        std::string error;
    };
    // The messages for an unknown status and an unknown script spell out every accepted name in
    // order, so adding or reordering names means updating them here too. In the repeated-name case
    // a zone clashes with a vehicle: vehicle keys and zone names share one set of names.
    const Case cases[] = {
        {"wrong type", [](J& j) { j["timeLimit"] = "soon"; },
         "bad.json: timeLimit: must be a number, not a text"},
        {"out of range", [](J& j) { j["timeLimit"] = 0; },
         "bad.json: timeLimit: must be from 10 to 3600"},
        {"missing entry", [](J& j) { j["environment"].erase("vehicles"); },
         "bad.json: environment.vehicles: is missing"},
        {"unknown entry", [](J& j) { j["environment"]["weather"] = "rain"; },
         "bad.json: environment.weather: is not a known entry"},
        {"unknown status", [](J& j) { j["environment"]["fields"][0]["status"] = "Ripe"; },
         "bad.json: environment.fields[0].status: unknown name \"Ripe\" (expected one of "
         "Plained, Plowed, SowedSeeds, Waterd, Pesticide_Sprayed, Riped, Cultivated)"},
        {"unknown script", [](J& j) { j["mission"]["script"] = "L3_Script"; },
         "bad.json: mission.script: unknown objective script \"L3_Script\" (expected one of "
         "Default_Script, Tutorial_Script, Tractor_Tutorial_Script, L1_Script, L2_Script, "
         "L7_Script, L10_Script)"},
        {"unknown activity", [](J& j) { j["mission"]["activities"][0] = "Gate"; },
         "bad.json: mission.activities[0]: no object named \"Gate\" in the environment"},
        {"unknown field", [](J& j) { j["mission"]["wheat"]["field"] = "North"; },
         "bad.json: mission.wheat.field: no field named \"North\" in the environment"},
        {"level out of range", [](J& j) { j["level"] = 10; },
         "bad.json: level: must be from 0 to 9"},
        {"fractional level", [](J& j) { j["level"] = 2.5; },
         "bad.json: level: must be a whole number"},
        {"huge grid",
         [](J& j) {
             // The product would be 10,000,000,000, more than 32 bits hold. The expected message
             // is the one about a single side, not the one about the level's total.
             j["environment"]["fields"][0]["tiles"] = {100000, 100000};
         },
         "bad.json: environment.fields[0].tiles: each side must be from 1 to 64 tiles, not "
         "100000 x 100000"},
        {"empty grid",
         [](J& j) {
             // One bad side is enough: 4 is within the range, but the 0 still gets the grid
             // refused.
             j["environment"]["fields"][0]["tiles"] = {0, 4};
         },
         "bad.json: environment.fields[0].tiles: each side must be from 1 to 64 tiles, not 0 x 4"},
        {"grid of texts",
         [](J& j) {
             // Two entries, so the length is right and only their type is wrong.
             j["environment"]["fields"][0]["tiles"] = {"a", "b"};
         },
         "bad.json: environment.fields[0].tiles: must be two whole numbers [across, along]"},
        {"too many tiles in all",
         [](J& j) {
             // A copy of the first field, so every other entry stays valid and only the total can
             // be at fault. The original 4 x 4 field stays in the list at index 0.
             J f = j["environment"]["fields"][0];
             // 64 is the largest side allowed, so each field passes on its own with 4096 tiles.
             f["tiles"] = {64, 64};
             // The running total is 16, 4112, 8208, 12304, 16400 and then 20496 at fields[5], the
             // first past 20000, which is why the error names index 5 although the list goes on to
             // index 6. The names differ so that the repeated-name error cannot come first.
             for (char name : std::string("ABCDEF")) {
                 f["name"] = std::string(1, name);
                 j["environment"]["fields"].push_back(f);
             }
         },
         "bad.json: environment.fields[5].tiles: the level's fields would hold more than 20000 "
         "tiles"},
        {"position not a pair", [](J& j) { j["environment"]["vehicles"]["Tractor"]["at"] = {1}; },
         "bad.json: environment.vehicles.Tractor.at: must be [x, z]"},
        {"position far away",
         [](J& j) {
             // Only x is out of range, so the message carries the index [0] after the entry.
             j["environment"]["vehicles"]["Tractor"]["at"] = {1e9, 0};
         },
         "bad.json: environment.vehicles.Tractor.at[0]: must be from -2000 to 2000"},
        {"a name twice", [](J& j) { j["environment"]["zones"][0]["name"] = "Tractor"; },
         "bad.json: environment.zones[0].name: the name \"Tractor\" is used twice"},
        {"zone machine without tags", [](J& j) { j["environment"]["zones"][0].erase("tags"); },
         "bad.json: environment.zones[0].tags: a zone that asks for a machine needs the tags "
         "that may bring it"},
        {"not an object",
         [](J& j) {
             // Replaces the whole document. With no entry to blame, the message uses (file) in its
             // place.
             j = J::array({1, 2});
         },
         "bad.json: (file): must be an object, not a list"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so one break never carries over into the next.
        J j = SmallLevel();
        c.breakIt(j);
        const LevelLoadResult r = ParseLevel(j.dump(), "bad.json");
        // Expectations rather than assertions, so one failing case does not hide the ones after
        // it.
        EXPECT_FALSE(r.level) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
}

TEST(LevelFileTest, TruncatedGarbageAndMissingFilesAreRefused) {
    // Indented by two, so the text ends in a line break and the closing brace.
    const std::string whole = SmallLevel().dump(2);
    // Cut 0 is an empty text and cut 1 a lone opening brace. The last cut drops just the final
    // line break and brace, leaving a file that is complete except for its end.
    for (size_t cut :
         {size_t{0}, size_t{1}, whole.size() / 3, whole.size() / 2, whole.size() - 2}) {
        const LevelLoadResult r = ParseLevel(whole.substr(0, cut), "cut.json");
        EXPECT_FALSE(r.level) << cut;
        // rfind with position 0 tests whether the text starts with this prefix. What follows is
        // the library's own detail on the place of the fault, so it is not compared.
        EXPECT_EQ(r.error.rfind("cut.json: (file): not valid JSON: parse error", 0), 0u) << r.error;
    }
    // The length is given because the bytes end in two nulls; without it the string would stop at
    // the first one and hold 8 bytes instead of 10.
    const LevelLoadResult binary = ParseLevel(std::string("\x89PNG\r\n\x1a\n\0\0", 10), "x.json");
    EXPECT_FALSE(binary.level);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "furrow-levels";
    // Also creates the parent folder that the missing-file check below uses. On some platforms a
    // folder can be opened as a stream and only the read fails, so a successful open is not enough
    // to go on.
    std::filesystem::create_directories(dir / "level03.json");  // a folder where a file should be
    const LevelLoadResult folder = LoadLevelFile(dir / "level03.json");
    EXPECT_FALSE(folder.level);
    EXPECT_NE(folder.error.find("level03.json: (file): "), std::string::npos) << folder.error;
    // Nothing creates this name, so here the file itself is absent while its folder exists.
    const LevelLoadResult missing = LoadLevelFile(dir / "level04.json");
    EXPECT_FALSE(missing.level);
    // The message must start with the bare file name, without the folders that lead to it.
    EXPECT_EQ(missing.error.rfind("level04.json: (file): ", 0), 0u) << missing.error;
    std::filesystem::remove_all(dir);
}

// Numbers a double cannot hold: the JSON library throws something other than a parse error
// for them, and the reader still turns it into a refused file, wherever the number stands.
TEST(LevelFileTest, ANumberBeyondADoubleIsABrokenFileNotACrash) {
    // A 1 and 399 zeros is 1e399, while a double ends near 1.8e308. It overflows without an
    // exponent being written.
    const std::string digits400 = "1" + std::string(399, '0');
    std::string inTimeLimit = SmallLevel().dump();
    // In the dumped text the first 200 is the time limit. Should the small level lose that value,
    // find returns npos and replace throws, so the test fails instead of passing on an unchanged
    // text.
    inTimeLimit.replace(inTimeLimit.find("200"), 3, "1e400");
    std::string inAPosition = SmallLevel().dump();
    // The dump is compact, with no space after the comma, so the pattern is exactly these 7
    // characters. This is the wheat harvester's place.
    inAPosition.replace(inAPosition.find("[-30,8]"), 7, "[-" + digits400 + ",8]");
    struct Case {
        const char* what;
        std::string text;
        std::string number;
    };
    // Most of these are not level objects at all, yet the overflow must be reported and not the
    // wrong type: the number fails while the text is still being parsed. The message repeats the
    // number as written, so 1E+400 keeps its capital and its sign.
    const Case cases[] = {
        {"only the number", "1e400", "1e400"},
        {"negative", "-1e400", "-1e400"},
        {"capital exponent", "1E+400", "1E+400"},
        {"400 digits", digits400, digits400},
        {"in a list", "[1, 2, 1e400]", "1e400"},
        {"as the time limit", inTimeLimit, "1e400"},
        {"in a vehicle's place", inAPosition, "-" + digits400},
    };
    for (const Case& c : cases) {
        const LevelLoadResult r = ParseLevel(c.text, "huge.json");
        EXPECT_FALSE(r.level) << c.what;
        EXPECT_EQ(r.error,
                  "huge.json: (file): not valid JSON: number overflow parsing '" + c.number + "'")
            << c.what;
    }
    // The other side of the range reads as zero, as the library has it: not a fault.
    std::string tiny = SmallLevel().dump();
    // Only the tractor stands at [0,0], so this changes its x. 1e-400 is below the smallest
    // positive double, about 4.9e-324, and becomes 0.
    tiny.replace(tiny.find("[0,0]"), 5, "[1e-400,0]");
    const LevelLoadResult r = ParseLevel(tiny, "tiny.json");
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_FLOAT_EQ(r.level->tractor.position.x, 0);
}

// Every file the game ships reads, says which level it is, and builds into a scene whose
// objective script, zones and fields are all wired.
TEST(LevelFileTest, EveryShippedLevelReadsAndBuilds) {
    // Bounded by the game's own level count, so raising that count without adding a file fails
    // here.
    for (int level = 0; level < Level_Manager::Total_Levels; ++level) {
        const LevelLoadResult r = LoadLevelFile(LevelFilePath(kLevels, level));
        ASSERT_TRUE(r.level) << r.error;
        // The number inside the file must match the one in its name, which catches a file copied
        // to a new level and not renumbered.
        EXPECT_EQ(r.level->level, level);
        Scene scene("Level" + std::to_string(level));
        const LevelScene built = BuildLevelScene(scene, *r.level, level);
        EXPECT_TRUE(built.script.IsAlive()) << level;
        EXPECT_EQ(built.farm.fields.size(), r.level->fields.size());
        for (const auto& f : built.farm.fields) {
            // Each tile is a child of its field, so 64 is the size of an 8 x 8 grid.
            EXPECT_GE(f->transform().childCount(), 64) << "fields take real driving";
        }
        // The limit must end up in the level manager's slot for this level, not merely in the
        // definition that was read.
        EXPECT_FLOAT_EQ(built.farm.levelManager->env_Objects[static_cast<size_t>(level)].levelTime,
                        r.level->timeLimit);
    }
    // The city level has a file name of its own outside the numbered ones, so the loop does not
    // reach it. It is read here but not built.
    const LevelLoadResult city = LoadLevelFile(kLevels / kCityLevelFile);
    ASSERT_TRUE(city.level) << city.error;
    EXPECT_EQ(city.level->mission.script, "L2_Script");
}

// A suite name of its own, because GoogleTest does not let TEST and TEST_F share one and
// LevelFileTest is already used with TEST.
class BrokenLevelTest : public FarmTest {};

// A broken level opens a screen that says what is wrong, logs it once, and leaves the other
// levels playable: a file cut short, and a number the JSON library cannot hold.
TEST_F(BrokenLevelTest, ShowsTheErrorAndTheOtherLevelsStillOpen) {
    struct Case {
        const char* what;
        const char* file;
        const char* shownStart;
    };
    const Case cases[] = {
        {"cut short", R"({"level": 1, "timeLimit": 300, "environment": {"fields": [)",
         "level01.json: (file): not valid JSON"},
        {"a number beyond a double", R"({"level": 1, "timeLimit": 1e400})",
         "level01.json: (file): not valid JSON: number overflow parsing '1e400'"},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "furrow-broken";
    std::filesystem::create_directories(dir);
    // The good level 0 sits beside the broken level 1 in the same folder, so both are opened
    // through one registration.
    std::filesystem::copy_file(LevelFilePath(kLevels, 0), dir / LevelFileName(0),
                               std::filesystem::copy_options::overwrite_existing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block closes the stream, which writes the text out before the game reads
            // the file. Truncating lets the second case replace the first.
            std::ofstream broken(dir / LevelFileName(1), std::ios::trunc);
            broken << c.file;
        }
        RegisterScenes(engine.scenes(), {}, dir);

        // A new capture for each case, so the count of one below covers this case alone.
        LogCapture log;
        // Selects the level that the gameplay scene opens, so it has to be set before the load.
        Level_Manager::levels = 1;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        Step(2);
        // No level manager exists, so no part of the broken level was left running.
        EXPECT_EQ(Level_Manager::instance(), nullptr);
        EXPECT_GT(Time::timeScale, 0) << "nothing holds the game behind a panel that is not there";
        SceneObject* text = engine.scenes().active().Find("ErrorCanvas/ErrorPanel/ErrorText");
        ASSERT_NE(text, nullptr);
        const std::string shown = text->GetComponent<Text>()->text;
        EXPECT_EQ(shown.rfind(c.shownStart, 0), 0u) << shown;
        // The log line must carry exactly the text on the screen, and appear once even after two
        // steps.
        EXPECT_EQ(log.Count("[level] level 1 cannot be played: " + shown), 1);

        // Opened straight from the error screen, without registering the scenes again, as a player
        // would go on to another level.
        Level_Manager::levels = 0;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        Step(2);
        EXPECT_NE(Level_Manager::instance(), nullptr);
    }
    std::filesystem::remove_all(dir);
}

// A level file may write the game's own spellings or plain names; both read the same.
TEST(LevelFileTest, PlainNamesReadAsTheGamesOwnSpellings) {
    using J = nlohmann::json;
    // put writes a name into the document and read takes the result back out of the definition.
    // Everything is compared as an int, so statuses, machines and a position fit one table.
    struct Case {
        const char* what;
        std::function<void(J&, const char*)> put;
        std::function<int(const LevelDefinition&)> read;
        const char* ownName;
        const char* plainName;
        int value;
    };
    const auto fieldStatus = [](J& j, const char* n) {
        j["environment"]["fields"][0]["status"] = n;
    };
    const auto readFieldStatus = [](const LevelDefinition& d) {
        return static_cast<int>(d.fields[0].status);
    };
    const auto missionMachine = [](J& j, const char* n) { j["mission"]["machine"] = n; };
    const auto readMissionMachine = [](const LevelDefinition& d) {
        // A machine that was not read counts as Tractor, which no case expects, so a lost entry
        // fails the comparison.
        return static_cast<int>(d.mission.machineType.value_or(MachineType::Tractor));
    };
    const Case cases[] = {
        {"cleared field", fieldStatus, readFieldStatus, "Plained", "Plain",
         int(CropStatus::Plained)},
        {"sown field", fieldStatus, readFieldStatus, "SowedSeeds", "Sown",
         int(CropStatus::SowedSeeds)},
        {"watered field", fieldStatus, readFieldStatus, "Waterd", "Watered",
         int(CropStatus::Waterd)},
        {"sprayed field", fieldStatus, readFieldStatus, "Pesticide_Sprayed", "Sprayed",
         int(CropStatus::Pesticide_Sprayed)},
        {"ripe field", fieldStatus, readFieldStatus, "Riped", "Ripened", int(CropStatus::Riped)},
        {"harvested field", fieldStatus, readFieldStatus, "Cultivated", "Harvested",
         int(CropStatus::Cultivated)},
        {"the wheat check's status",
         [](J& j, const char* n) { j["mission"]["wheat"]["status"] = n; },
         [](const LevelDefinition& d) { return static_cast<int>(d.mission.wheat->status); },
         "Waterd", "Watered", int(CropStatus::Waterd)},
        {"a zone's machine",
         [](J& j, const char* n) { j["environment"]["zones"][0]["machine"] = n; },
         [](const LevelDefinition& d) {
             return static_cast<int>(d.zones[0].machineType.value_or(MachineType::Tractor));
         },
         "Trolly", "Trolley", int(MachineType::Trolly)},
        {"clearer", missionMachine, readMissionMachine, "Plaining_Machine", "Clearer",
         int(MachineType::Plaining_Machine)},
        {"plough", missionMachine, readMissionMachine, "Plowing_Machine", "Plough",
         int(MachineType::Plowing_Machine)},
        {"seeder", missionMachine, readMissionMachine, "Seeding_Machine", "Seeder",
         int(MachineType::Seeding_Machine)},
        {"waterer", missionMachine, readMissionMachine, "Watering_Machine", "Waterer",
         int(MachineType::Watering_Machine)},
        {"sprayer", missionMachine, readMissionMachine, "Spraying_Machine", "Sprayer",
         int(MachineType::Spraying_Machine)},
        {"wheat harvester", missionMachine, readMissionMachine, "Harvestor_Wheat", "WheatHarvester",
         int(MachineType::Harvestor_Wheat)},
        {"corn harvester", missionMachine, readMissionMachine, "Harvestor_Corn", "CornHarvester",
         int(MachineType::Harvestor_Corn)},
        {"a parked machine",
         [](J& j, const char* n) {
             // Here the name is a key and not a value. The small level has no parked entry, so
             // indexing creates it.
             j["environment"]["parked"][n] = {{"at", {12, 34}}};
         },
         [](const LevelDefinition& d) {
             // Both spellings must fill the same slot. The z of 34 shows that the pose came along,
             // and -1 stands for an empty slot.
             const auto& pose = d.parked[static_cast<size_t>(ToolIndex(MachineType::Trolly))];
             return pose ? static_cast<int>(pose->position.z) : -1;
         },
         "Trolly", "Trolley", 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        J own = SmallLevel();
        c.put(own, c.ownName);
        J plain = SmallLevel();
        c.put(plain, c.plainName);
        const LevelLoadResult a = ParseLevel(own.dump(), "own.json");
        const LevelLoadResult b = ParseLevel(plain.dump(), "plain.json");
        ASSERT_TRUE(a.level) << a.error;
        ASSERT_TRUE(b.level) << b.error;
        // Each spelling is checked against the expected value, not against the other, so two names
        // misread in the same way still fail.
        EXPECT_EQ(c.read(*a.level), c.value);
        EXPECT_EQ(c.read(*b.level), c.value);
    }
}

// The two keys differ as text, so the JSON itself is valid and the clash shows only once both
// names lead to one machine. The error lands on the plain name and quotes the game's own, although
// Trolley sorts before Trolly.
TEST(LevelFileTest, AParkedMachineGivenUnderBothItsNamesIsRefused) {
    nlohmann::json j = SmallLevel();
    j["environment"]["parked"]["Trolly"] = {{"at", {1, 2}}};
    j["environment"]["parked"]["Trolley"] = {{"at", {3, 4}}};
    const LevelLoadResult r = ParseLevel(j.dump(), "twice.json");
    EXPECT_FALSE(r.level);
    EXPECT_EQ(r.error, "twice.json: environment.parked.Trolley: the same machine as \"Trolly\"");
}

// Every objective script a level file may name is added, wired and counted as its registry
// entry says, by the same builder the game uses.
TEST(LevelFileTest, EachObjectiveScriptIsBuiltAsItsRegistryEntrySays) {
    // Runs over the registry itself, so a new entry is covered without touching this test. The
    // rest of the small level stays the same and only the script changes.
    for (const MissionEntry& mission : kMissions) {
        SCOPED_TRACE(std::string(mission.name));
        nlohmann::json j = SmallLevel();
        j["mission"]["script"] = mission.name;
        const LevelLoadResult r = ParseLevel(j.dump(), "small.json");
        ASSERT_TRUE(r.level) << r.error;
        Scene scene("Small");
        const LevelScene built = BuildLevelScene(scene, *r.level, 0);

        auto* script = dynamic_cast<ObjectiveScript*>(built.script.Get());
        ASSERT_NE(script, nullptr);
        // One flag for each objective, all unset: an entry that counts 4 must give four false
        // values.
        EXPECT_EQ(script->Objectives,
                  std::vector<bool>(static_cast<size_t>(mission.objectiveCount), false));
        ASSERT_EQ(script->Activities.size(), 1u);
        // The activity is written as a name in the file and must now point at the very object
        // built for the zone Bay.
        EXPECT_EQ(script->Activities[0].Get(), built.objects.at("Bay").Get());
        EXPECT_EQ(script->Objectives_Text, (std::vector<std::string>{"Hitch", "Clear"}));
        EXPECT_EQ(script->parent.Get(), built.farm.levelManager.Get());
        EXPECT_NE(script->Calls().Find("Delayed_Objective"), nullptr);
        // Only scripts derived from FieldScript carry the field checks; for the others the cast
        // gives null and this block is skipped. The small level asks for wheat alone, so the corn
        // check must stay off.
        if (auto* fields = dynamic_cast<FieldScript*>(script)) {
            EXPECT_TRUE(fields->checkWheat);
            EXPECT_EQ(fields->_wheatCropStatus, CropStatus::Cultivated);
            EXPECT_EQ(fields->_wheatField.Get(), built.farm.Field("WheatField"));
            EXPECT_FALSE(fields->checkCorn);
        }

        Transform* counter = built.environment->transform().Find("FieldCounter");
        ASSERT_NE(counter, nullptr);
        EXPECT_FLOAT_EQ(counter->object().GetComponent<FieldProgressCounter>()->threshold,
                        mission.fieldThreshold);

        // The small level lists no parked machines, yet the one its mission asks for must be there
        // with a live highlight.
        const auto& clearer =
            built.farm.parked[static_cast<size_t>(ToolIndex(MachineType::Plaining_Machine))];
        ASSERT_TRUE(clearer && clearer->_particle.IsAlive());
        // activeSelf must be true exactly when the registry says the level lights the machine, so
        // a highlight left on for any other script fails as well.
        EXPECT_EQ(clearer->_particle->activeSelf(), mission.highlight == MachineHighlight::ByLevel)
            << "lit by the level before any script starts";
    }
}

// What the seven scripts the levels use have always had: their flags, the share of a field
// their task asks for, the machine the level lights for them, and the delayed call of the
// ones that set their fields up. The reader lists them in this order.
TEST(LevelFileTest, TheShippedScriptsKeepTheirFacts) {
    struct Expected {
        std::string_view name;
        int objectives;
        float threshold;
        bool levelLightsMachine;
        bool setsUpFields;  // answers "InitializeFields"
    };
    // Compared by position with the start of the registry, so the order matters. Entries added
    // after these seven pass here, while one inserted among them does not.
    const Expected expected[] = {
        {"Default_Script", 1, 71.2f, false, true},
        {"Tutorial_Script", 5, 71.2f, false, true},
        {"Tractor_Tutorial_Script", 2, 100.0f, true, true},
        {"L1_Script", 2, 71.2f, false, true},
        {"L2_Script", 2, 71.2f, false, false},
        {"L7_Script", 4, 71.2f, false, true},
        {"L10_Script", 3, 71.2f, false, false},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(std::string(e.name));
        // Stops before the index on the next line can run past a registry that has become shorter.
        ASSERT_LT(i, kMissions.size());
        const MissionEntry& mission = kMissions[i];
        EXPECT_EQ(mission.name, e.name);
        EXPECT_EQ(mission.objectiveCount, e.objectives);
        EXPECT_FLOAT_EQ(mission.fieldThreshold, e.threshold);
        EXPECT_EQ(mission.highlight == MachineHighlight::ByLevel, e.levelLightsMachine);
        // Compares addresses: the lookup must return the registry's own entry, not an equal one.
        EXPECT_EQ(FindMission(e.name), &mission);

        Scene scene("Facts");
        // Added to a bare object with empty settings, so the delayed call checked next must be
        // registered by adding the script, without a built level around it.
        ObjectiveScript& script = mission.add(scene.CreateObject("Objectives"), {});
        EXPECT_EQ(script.Calls().Find("InitializeFields") != nullptr, e.setsUpFields);
    }
    // A name outside the registry gives null, which the caller must check before using the result.
    EXPECT_EQ(FindMission("L3_Script"), nullptr);
}

}  // namespace
}  // namespace furrow::content::test
