#pragma once
// L1_Script: fetch the highlighted machine, then work the checked fields. Pays 100 coins for
// the hitch and 100 at the end.

#include <cstdint>
#include <string_view>

#include "game/farming/MachineType.h"
#include "game/missions/ObjectiveScript.h"

namespace furrow {

class L1_Script : public FieldScript {
public:
    static constexpr std::string_view kName = "L1_Script";
    static constexpr MachineHighlight kHighlight = MachineHighlight::ByScript;

    L1_Script() : FieldScript(kName) {}

private:
    int32_t _score = 0;

public:
    MachineType _machineType = MachineType::Tractor;

    void OnStart() override;
    void OnUpdate() override;

    FURROW_CALLS_EXTEND(L1_Script, FieldScript, FURROW_CALL(InitializeFields))
};

}  // namespace furrow
