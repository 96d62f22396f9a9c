#pragma once
// Tutorial_Script: the first level. Opens a gate, drives vehicle 1, starts its machine and
// reaches a zone, one step at a time with guidance on each; beside that chain the field
// task can end the level at any moment. Every step and the end pay 100 coins.

#include <cstdint>
#include <string_view>

#include "game/missions/ObjectiveScript.h"

namespace furrow {

class Tutorial_Script : public FieldScript {
public:
    static constexpr std::string_view kName = "Tutorial_Script";
    // The four steps of the chain and the field task beside it.
    static constexpr int kObjectiveCount = 5;

    Tutorial_Script() : FieldScript(kName) {}

private:
    int32_t _score = 0;

public:
    void OnStart() override;
    void OnUpdate() override;

private:
    // False when a missing reference stopped the frame.
    bool StepChain(ObjectiveScene& scene);

    FURROW_CALLS_EXTEND(Tutorial_Script, FieldScript, FURROW_CALL(InitializeFields))
};

}  // namespace furrow
