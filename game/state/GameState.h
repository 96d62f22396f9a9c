#pragma once
// GameState: everything that lives from one scene to the next without being saved, in one
// object. The menu writes what the level scene reads (which level, which vehicle), the front
// end remembers whether its first visit is over, the program says whether the device senses
// tilt, which outside pages the build names and how the window takes the player's settings.
// A scene load never touches it.
//
// The game's code keeps the names it has always used: `Level_Manager::levels`,
// `MainMenu::mainmenufirst`, `UI_Handler::tiltSensorAvailable` and the others are references
// into this one object, so a fresh start (a new run, or every test) is one Reset().

#include <functional>
#include <string>

namespace furrow {

struct PlayerSettings;

struct GameState {
    // Level_Manager's: the menu's selection for the level scene, and the level's end.
    int levels = 0;
    int vehicle = 0;
    int character = 0;
    int weapons = 0;
    bool LevelComplete = true;
    int currentPlayer = 0;
    float time = 0;
    bool levelslection = false;

    // MainMenu's: the legacy title menu's advert turns and whether it has shown yet.
    bool ads = false;
    bool mainmenufirst = true;
    bool adsalternative = true;

    // Level_Manager1's: whether the legacy race's ten-second warning has shown, and whether
    // its time-up panel is still to show.
    bool Timecheck = false;
    bool Add = true;

    // Whether the platform has something that senses tilt; the program sets it once its
    // devices are open. Without one, tilt steering falls back to drag.
    bool tiltSensorAvailable = false;

    // The player's accessibility choices as the open scene follows them (PlayerSettings
    // writes them): short captions for the sounds that carry meaning, and no camera sway or
    // pulsing guides.
    bool captions = false;
    bool reducedMotion = false;

    // The outside pages, settings of the build the program hands the scenes; an empty
    // address opens nothing. UI_Handler's three and Level_Changer's review page.
    std::string moreAppsURL;
    std::string privacyPolicyURL;
    std::string storePageURL;
    std::string reviewPageURL;

    // Set by the program that owns the window: applies the graphics settings (quality,
    // fullscreen, frame cap) to it. Empty in headless runs and tests.
    std::function<void(const PlayerSettings&)> applyToDesktop;

    // Set by the program that keeps the run for replays: saves what it keeps (the pause
    // panel's button, shown only when this is set). Empty in tests and while a replay plays.
    std::function<void()> saveReplay;

    // Back to how a new run starts.
    void Reset();
};

// The one instance, alive for the whole run: the names above are bound to it when the
// program loads, before any scene exists.
extern GameState gameState;

}  // namespace furrow
