#pragma once

#include <cstdint>

namespace furrow {

// The attachable machines (2 to 7) are also indices + 2 into Level_Manager::playerTools.
enum class MachineType : int32_t {
    Harvestor_Wheat = 0,
    Harvestor_Corn = 1,
    Watering_Machine = 2,
    Spraying_Machine = 3,
    Plowing_Machine = 4,
    Plaining_Machine = 5,
    Seeding_Machine = 6,
    Trolly = 7,
    Tractor = 8,
};

// The tractor-mounted machines: those with an equipment record and a parked counterpart.
constexpr bool IsAttachable(MachineType type) {
    return type >= MachineType::Watering_Machine && type <= MachineType::Trolly;
}

// An attachable machine's place in Level_Manager::playerTools and in the parked row.
constexpr int ToolIndex(MachineType type) {
    return static_cast<int>(type) - static_cast<int>(MachineType::Watering_Machine);
}

}  // namespace furrow
