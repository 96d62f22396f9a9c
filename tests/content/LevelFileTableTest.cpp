// The reader against the table of broken level files that the level schema is also checked
// against (level_schema_test.py): every case is refused with the error the table gives. And
// the guide's worked example reads and builds, and the schema names the same objective
// scripts as the registry.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/levels/LevelFile.h"
#include "content/scenes/LevelScene.h"
#include "engine/core/Scene.h"
#include "game/missions/MissionRegistry.h"

namespace furrow::content::test {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kSource = FURROW_SOURCE_DIR;

Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// One case of the table as the file text it stands for.
std::string CaseText(const Json& base, const Json& c) {
    if (c.contains("text")) {
        return c["text"].get<std::string>();
    }
    if (c.contains("replace")) {
        std::string compact = base.dump();
        const auto from = c["replace"][0].get<std::string>();
        const size_t at = compact.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos
                   ? compact
                   : compact.replace(at, from.size(), c["replace"][1].get<std::string>());
    }
    Json doc = base;
    if (c.contains("set")) {
        // Object keys come sorted, so a list grows one index at a time.
        for (const auto& [pointer, value] : c["set"].items()) {
            doc[Json::json_pointer(pointer)] = value;
        }
    }
    for (const Json& pointer : c.value("remove", Json::array())) {
        const Json::json_pointer at(pointer.get<std::string>());
        Json& parent = doc[at.parent_pointer()];
        if (parent.is_array()) {
            parent.erase(static_cast<size_t>(std::stoul(at.back())));
        } else {
            parent.erase(at.back());
        }
    }
    return doc.dump();
}

TEST(LevelFileTableTest, TheReaderRefusesEveryBrokenFileOfTheTable) {
    const Json table = ReadJson(kSource / "tests/content/levels/broken_levels.json");
    const Json& base = table["base"];
    const LevelLoadResult whole = ParseLevel(base.dump(), "bad.json");
    ASSERT_TRUE(whole.level) << "the base itself must read: " << whole.error;
    for (const Json& c : table["cases"]) {
        const std::string what = c["what"].get<std::string>();
        const LevelLoadResult r = ParseLevel(CaseText(base, c), "bad.json");
        EXPECT_FALSE(r.level) << what;
        EXPECT_EQ(r.error, c["error"].get<std::string>()) << what;
    }
}

TEST(LevelFileTableTest, TheGuidesWorkedExampleReadsAndBuilds) {
    const LevelLoadResult r = LoadLevelFile(kSource / "docs/examples/level-example.json");
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->level, 2);
    EXPECT_EQ(r.level->mission.machineType, MachineType::Seeding_Machine);
    ASSERT_TRUE(r.level->parked[static_cast<size_t>(ToolIndex(MachineType::Seeding_Machine))]);
    Scene scene("Example");
    const LevelScene built = BuildLevelScene(scene, *r.level, 2);
    EXPECT_TRUE(built.script.IsAlive());
    ASSERT_EQ(built.farm.fields.size(), 1u);
    EXPECT_EQ(built.farm.fields[0]->transform().childCount(), 64) << "an 8 x 8 field";
}

// The schema lists the scripts by hand; it must list the registry's, no more, no fewer.
TEST(LevelFileTableTest, TheSchemaNamesTheRegistrysScripts) {
    const Json schema = ReadJson(kSource / "content/levels/level.schema.json");
    const auto listed =
        schema["$defs"]["mission"]["properties"]["script"]["enum"].get<std::vector<std::string>>();
    const std::vector<std::string> registry(kMissionNames.begin(), kMissionNames.end());
    EXPECT_EQ(listed, registry);
}

}  // namespace
}  // namespace furrow::content::test
