#pragma once
// L7_Script: work the fields, fetch the trolley, then deliver through two zones in turn.
// Each reward is 100 coins more than the one before: 100, 200, 300 and 400.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/farming/CropStatus.h"
#include "game/farming/Field_Manager.h"
#include "game/hud/MobileControlsUI.h"
#include "game/level/Level_Manager.h"
#include "game/missions/ObjectiveScene.h"

namespace furrow {

class L7_Script : public Component {
public:
    Ref<Level_Manager> parent;

private:
    bool levelComplete = false;

public:
    std::vector<bool> Objectives;
    std::vector<Ref<SceneObject>> Activities;
    std::vector<std::string> Objectives_Text;
    std::vector<std::string> Messages;

private:
    bool delayedRunning = false;
    bool delayedDone = false;
    Ref<MobileControlsUI> mobileControls;

public:
    bool checkWheat = false;
    CropStatus _wheatCropStatus = CropStatus::Plained;
    Ref<Field_Manager> _wheatField;
    bool checkCorn = false;
    CropStatus _cornCropStatus = CropStatus::Plained;
    Ref<Field_Manager> _cornField;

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
    ObjectiveScene::Reported _reported;

public:
    void OnStart() override;
    void OnUpdate() override;
    void InitializeFields();

private:
    ObjectiveScene Scene();
    // The next reward: 100 coins more than the last one.
    bool PayRising(ObjectiveScene& scene);
    // Step 0: the fields worked, the guidance off once the player drives the field vehicle.
    void FieldsStep(ObjectiveScene& scene);
    // Step 1: the trolley hitched to the tractor.
    void TrolleyStep(ObjectiveScene& scene);
    Routine Delayed_Objective(float time);

    FURROW_CALLS(L7_Script, FURROW_CALL(InitializeFields), FURROW_ROUTINE(Delayed_Objective))
};

}  // namespace furrow
