#pragma once
// The front end's scenes: "Splash", first in build order, with the consent question of the
// first launch, and "MainMenu 1": home, level selection with its ten fields, the vehicle
// showroom with its stands and stats bars, settings, the privacy panel, the lock and coin
// panels, the quit dialog and the loading screen. Both are drawn in the game's theme and
// can be driven by mouse, touch, keys and pad.

#include <string>

namespace furrow {
class Scene;
}

namespace furrow::content {

inline constexpr const char* kSplashScene = "Splash";

// The outside pages of this build (empty: the button opens nothing).
struct FrontendLinks {
    std::string developerPage;
    std::string storePage;
    std::string privacyPolicy;
    std::string reviewPage;

    // The addresses the build was configured with.
    static FrontendLinks FromBuild();
    // Hands them to the components that open them.
    void Apply() const;
};

void BuildSplashScene(Scene& s);
void BuildMainMenuScene(Scene& s);

// Prices in coins of the showroom's vehicles, by vehicle index.
inline constexpr int kVehiclePrices[] = {0, 300, 600};

}  // namespace furrow::content
