// The names the game has always used for its cross-scene state are views of one object:
// writing through a name lands in that object's own field, and one Reset brings every name
// back to how a new run starts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/controls/PlayerSettings.h"
#include "game/frontend/Level_Manager1.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/state/GameState.h"

namespace furrow {
namespace {

// Checks, row by row, that names such as Level_Manager::levels and the fields of gameState are the
// same storage. A row bundles three closures: one assigns through the name, one looks at gameState
// directly, and one reads back through the name. Both tests walk the same table, the first writing
// a single row after each Reset, the second writing all rows before one Reset. They share the
// process-wide gameState, so neither may assume what state it finds on entry.
struct Name {
    const char* name;
    // Writes a value no new run starts with, through the game's name.
    std::function<void()> write;
    // Whether the one object's own field holds what `write` wrote.
    std::function<bool()> landed;
    // Whether the game's name reads as a new run starts.
    std::function<bool()> fresh;
};

// The table is built on the first call and the same vector is returned each time, so a row keeps
// its address, which the first test relies on to tell rows apart. A new row is picked up by both
// tests. Its write must use a value that its own fresh rejects: levels starts at 0 and gets 7,
// while a flag that starts true, such as LevelComplete, gets false. Otherwise the Reset test would
// pass without Reset doing anything.
const std::vector<Name>& Names() {
    static const std::vector<Name> names = {
        {"Level_Manager::levels", [] { Level_Manager::levels = 7; },
         [] { return gameState.levels == 7; }, [] { return Level_Manager::levels == 0; }},
        {"Level_Manager::vehicle", [] { Level_Manager::vehicle = 2; },
         [] { return gameState.vehicle == 2; }, [] { return Level_Manager::vehicle == 0; }},
        {"Level_Manager::character", [] { Level_Manager::character = 3; },
         [] { return gameState.character == 3; }, [] { return Level_Manager::character == 0; }},
        {"Level_Manager::weapons", [] { Level_Manager::weapons = 1; },
         [] { return gameState.weapons == 1; }, [] { return Level_Manager::weapons == 0; }},
        {"Level_Manager::LevelComplete", [] { Level_Manager::LevelComplete = false; },
         [] { return !gameState.LevelComplete; }, [] { return Level_Manager::LevelComplete; }},
        {"Level_Manager::currentPlayer", [] { Level_Manager::currentPlayer = 4; },
         [] { return gameState.currentPlayer == 4; },
         [] { return Level_Manager::currentPlayer == 0; }},
        {"Level_Manager::time", [] { Level_Manager::time = 42.5f; },
         [] { return gameState.time == 42.5f; }, [] { return Level_Manager::time == 0; }},
        {"Level_Manager::levelslection", [] { Level_Manager::levelslection = true; },
         [] { return gameState.levelslection; }, [] { return !Level_Manager::levelslection; }},
        {"MainMenu::ads", [] { MainMenu::ads = true; }, [] { return gameState.ads; },
         [] { return !MainMenu::ads; }},
        {"MainMenu::mainmenufirst", [] { MainMenu::mainmenufirst = false; },
         [] { return !gameState.mainmenufirst; }, [] { return MainMenu::mainmenufirst; }},
        {"MainMenu::adsalternative", [] { MainMenu::adsalternative = false; },
         [] { return !gameState.adsalternative; }, [] { return MainMenu::adsalternative; }},
        {"Level_Manager1::Timecheck", [] { Level_Manager1::Timecheck = true; },
         [] { return gameState.Timecheck; }, [] { return !Level_Manager1::Timecheck; }},
        {"Level_Manager1::Add", [] { Level_Manager1::Add = false; }, [] { return !gameState.Add; },
         [] { return Level_Manager1::Add; }},
        {"UI_Handler::tiltSensorAvailable", [] { UI_Handler::tiltSensorAvailable = true; },
         [] { return gameState.tiltSensorAvailable; },
         [] { return !UI_Handler::tiltSensorAvailable; }},
        {"UI_Handler::moreAppsURL", [] { UI_Handler::moreAppsURL = "https://example.org/dev"; },
         [] { return gameState.moreAppsURL == "https://example.org/dev"; },
         [] { return UI_Handler::moreAppsURL.empty(); }},
        {"UI_Handler::privacyPolicyURL",
         [] { UI_Handler::privacyPolicyURL = "https://example.org/privacy"; },
         [] { return gameState.privacyPolicyURL == "https://example.org/privacy"; },
         [] { return UI_Handler::privacyPolicyURL.empty(); }},
        {"UI_Handler::storePageURL", [] { UI_Handler::storePageURL = "https://example.org/app"; },
         [] { return gameState.storePageURL == "https://example.org/app"; },
         [] { return UI_Handler::storePageURL.empty(); }},
        {"Level_Changer::reviewPageURL",
         [] { Level_Changer::reviewPageURL = "https://example.org/review"; },
         [] { return gameState.reviewPageURL == "https://example.org/review"; },
         [] { return Level_Changer::reviewPageURL.empty(); }},
        {"PlayerSettings::applyToDesktop",
         [] { PlayerSettings::applyToDesktop = [](const PlayerSettings&) {}; },
         [] { return static_cast<bool>(gameState.applyToDesktop); },
         [] { return !PlayerSettings::applyToDesktop; }},
    };
    return names;
}

// Each name reaches its own field and no other: after writing one name, only that name's
// field differs from a new run.
TEST(GameStateTest, EachNameWritesItsOwnFieldOfTheOneObject) {
    for (const Name& written : Names()) {
        SCOPED_TRACE(written.name);
        // Undoes the previous pass. Without it, levels would still be 7 while the vehicle row is
        // tested, and would be reported as moved by a write that never touched it.
        gameState.Reset();
        written.write();
        EXPECT_TRUE(written.landed());
        for (const Name& other : Names()) {
            // Compares addresses, not names: both loops take references into the one static
            // vector, so the written row is skipped and the other 18 of the 19 are checked.
            if (&other != &written) {
                // EXPECT lets the loop go on, so a write that disturbs several fields lists them
                // all, with the trace naming the row written.
                EXPECT_TRUE(other.fresh()) << other.name << " moved too";
            }
        }
    }
}

TEST(GameStateTest, OneResetBringsEveryNameBackToANewRun) {
    // All rows are written before the Reset, so a field that Reset leaves out still holds its
    // written value and fails below. Whether the writes land is left to the test above.
    for (const Name& n : Names()) {
        n.write();
    }
    gameState.Reset();
    for (const Name& n : Names()) {
        EXPECT_TRUE(n.fresh()) << n.name;
    }
}

}  // namespace
}  // namespace furrow
