#pragma once
// Default_Script: a level whose only task is working its fields; ends the level once every
// checked field is far enough along. Pays nothing during play.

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

class Default_Script : public Component {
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
    ObjectiveScene::Reported _reported;

public:
    void OnStart() override;
    void OnUpdate() override;
    void InitializeFields();

private:
    ObjectiveScene Scene();
    Routine Delayed_Objective(float time);

    FURROW_CALLS(Default_Script, FURROW_CALL(InitializeFields), FURROW_ROUTINE(Delayed_Objective))
};

}  // namespace furrow
