#pragma once
// MissionDescription: the objective line and the completion reward of each level, fixed in
// the program and selected by Level_Manager::levels. The component shows the current row:
// the objective and what the level pays in all.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class Text;

class MissionDescription : public Component {
public:
    // One objective per level, in the words the level's own banners use for its steps.
    static inline const std::array<std::string, 10> Objective_Text = {
        "Clear the wheat field with the land clearer",
        "Plough the field to prepare it for sowing",
        "It's time to sow the wheat field",
        "Water the wheat and corn fields",
        "Spray the wheat field against pests",
        "Harvest the wheat field with the wheat harvester",
        "Sell the grain at the market in town",
        "Clear the corn field",
        "Harvest both the wheat and the corn",
        "Harvest the corn field and deliver the corn to the market in town",
    };
    // Coins paid on completion, on top of the level's end score.
    static inline const std::array<std::int32_t, 10> rewards = {200, 300, 400, 500, 500,
                                                                600, 700, 700, 800, 900};
    // What completing each level pays in all: the coins its objectives pay on the way, its
    // end score and its reward. The level cards show this; a level's file and script decide
    // it, and the autoplay of every level checks that the two agree.
    static inline const std::array<std::int32_t, 10> paysInAll = {900,  1000, 1100, 1200, 1200,
                                                                  1600, 1200, 900,  1000, 2100};

    Ref<Text> ObjectiveTextFields;
    Ref<Text> reward;

    void OnUpdate() override;
};

}  // namespace furrow
