#pragma once
// The only scene names the game loads by name. Every scene change goes through these so a
// renamed scene breaks the build, not a level.

#include <string_view>

namespace furrow {

struct SceneNames {
    static constexpr std::string_view MainMenu = "MainMenu 1";
    static constexpr std::string_view Gameplay = "Gameplay";
    static constexpr std::string_view Gameplay_city = "Gameplay_city";
};

}  // namespace furrow
