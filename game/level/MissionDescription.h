#pragma once
// MissionDescription: the objective line and the completion reward of each level, fixed in
// the program and selected by Level_Manager::levels. The component shows the current row.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class Text;

class MissionDescription : public Component {
public:
    static inline const std::array<std::string, 10> Objective_Text = {
        "Clear The Feild using Plaining Machine",
        "Plow The feild to prepare it for Seeding",
        "Its time for Seeding the Fields",
        "Water The Fields",
        "Spray Pesticides",
        "Harvest The Wheat Farm Using Wheat Harvestor",
        "Sell The Grains to Market in City",
        "Clear The Corn Field",
        "Harvest Both Corn And Wheat Crops",
        "Harvest The Corn Field and Deliver sell some Animals in City",
    };
    // Coins paid on completion, on top of the level's end score.
    static inline const std::array<std::int32_t, 10> rewards = {200, 300, 400, 500, 500,
                                                                600, 700, 700, 800, 900};

    Ref<Text> ObjectiveTextFields;
    Ref<Text> reward;

    void OnUpdate() override;
};

}  // namespace furrow
