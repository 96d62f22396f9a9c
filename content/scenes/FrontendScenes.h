#pragma once
// The front end's scenes: "Splash", first in build order, with the consent question of the
// first launch, and "MainMenu 1": home, level selection with its ten fields, the vehicle
// showroom with its stands and stats bars, settings, the privacy panel, the lock and coin
// panels, the quit dialog and the loading screen. Both are drawn in the game's theme and
// can be driven by mouse, touch, keys and pad.

#include <filesystem>
#include <string>

namespace furrow {
class Scene;
}

namespace furrow::content {

struct FarmSounds;

inline constexpr const char* kSplashScene = "Splash";

// The outside pages of this build (empty: the page is not offered, its button not shown).
struct FrontendLinks {
    std::string developerPage;
    std::string storePage;
    std::string privacyPolicy;
    std::string reviewPage;

    // The addresses the build was configured with. Without a privacy policy address of its
    // own the game opens the policy it ships, pages/privacy-policy.html under `assetDir`,
    // when that page is there.
    static FrontendLinks FromBuild(const std::filesystem::path& assetDir = {});
    // Hands them to the components that open them.
    void Apply() const;
};

// Both click on every button and the menu plays the music, through the levels' AudioManager
// and its sound setting; missing clips fall back to the placeholders.
void BuildSplashScene(Scene& s, const FarmSounds& sounds);
void BuildMainMenuScene(Scene& s, const FarmSounds& sounds);

// Prices in coins of the showroom's vehicles, by vehicle index.
inline constexpr int kVehiclePrices[] = {0, 300, 600};

}  // namespace furrow::content
