#pragma once
// L7_Script: work the fields, fetch the trolley, then deliver through two zones in turn.
// Each reward is 100 coins more than the one before: 100, 200, 300 and 400.

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/missions/ObjectiveScript.h"

namespace furrow {

class L7_Script : public FieldScript {
public:
    static constexpr std::string_view kName = "L7_Script";
    static constexpr int kObjectiveCount = 4;
    static constexpr MachineHighlight kHighlight = MachineHighlight::ByScript;

    L7_Script() : FieldScript(kName) {}

private:
    int32_t _score = 0;

public:
    // Declared for the scene; this level never hands over to another object.
    Ref<SceneObject> NextCheck;
    // Whether the player now drives vehicle 2 (step 1) and vehicle 0 (step 2); they only
    // switch guidance off.
    std::vector<bool> actions = {false, false};

private:
    int32_t count = 0;

public:
    void OnStart() override;
    void OnUpdate() override;

private:
    // The next reward: 100 coins more than the last one.
    bool PayRising(ObjectiveScene& scene);
    // Step 0: the fields worked, the guidance off once the player drives the field vehicle.
    void FieldsStep(ObjectiveScene& scene);
    // Step 1: the trolley hitched to the tractor.
    void TrolleyStep(ObjectiveScene& scene);

    FURROW_CALLS_EXTEND(L7_Script, FieldScript, FURROW_CALL(InitializeFields))
};

}  // namespace furrow
