#pragma once
// Tractor_Tutorial_Script: hitch the required machine, then work the checked fields to the
// last tile. The level lights the machine to fetch; no coins during play.

#include <string_view>

#include "game/farming/MachineType.h"
#include "game/missions/ObjectiveScript.h"

namespace furrow {

class Tractor_Tutorial_Script : public FieldScript {
public:
    static constexpr std::string_view kName = "Tractor_Tutorial_Script";
    static constexpr float kFieldThreshold = FieldObjective::kEveryTile;
    static constexpr MachineHighlight kHighlight = MachineHighlight::ByLevel;

    Tractor_Tutorial_Script() : FieldScript(kName) {}

    MachineType _machineType = MachineType::Tractor;

    void OnStart() override;
    void OnUpdate() override;

    FURROW_CALLS_EXTEND(Tractor_Tutorial_Script, FieldScript, FURROW_CALL(InitializeFields))
};

}  // namespace furrow
