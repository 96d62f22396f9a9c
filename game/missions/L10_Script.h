#pragma once
// L10_Script: fetch the highlighted trolley, then deliver through two zones in turn. Pays 100
// coins for each step and at the end. The field settings are declared for the scene but
// this level has no field task.

#include <cstdint>
#include <string_view>

#include "game/missions/ObjectiveScript.h"

namespace furrow {

class L10_Script : public FieldScript {
public:
    static constexpr std::string_view kName = "L10_Script";
    static constexpr int kObjectiveCount = 3;
    static constexpr MachineHighlight kHighlight = MachineHighlight::ByScript;

    L10_Script() : FieldScript(kName) {}

private:
    int32_t _score = 0;

public:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace furrow
