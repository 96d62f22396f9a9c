#pragma once
// Tutorial_Script: the first level. Opens a gate, drives vehicle 1, starts its machine and
// reaches a zone, one step at a time with guidance on each; beside that chain the field
// task can end the level at any moment. Every step and the end pay 100 coins.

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

class Tutorial_Script : public Component {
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
    ObjectiveScene::Reported _reported;

public:
    void OnStart() override;
    void OnUpdate() override;
    void InitializeFields();

private:
    ObjectiveScene Scene();
    // False when a missing reference stopped the frame.
    bool StepChain(ObjectiveScene& scene);
    Routine Delayed_Objective(float time);

    FURROW_CALLS(Tutorial_Script, FURROW_CALL(InitializeFields), FURROW_ROUTINE(Delayed_Objective))
};

}  // namespace furrow
