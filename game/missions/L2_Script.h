#pragma once
// L2_Script: hitch the trolley, then drive it into a zone. Ends the level, or hands over to
// NextCheck when the scene gives one. No field task and no coins during play.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/hud/MobileControlsUI.h"
#include "game/level/Level_Manager.h"
#include "game/missions/ObjectiveScene.h"

namespace furrow {

class L2_Script : public Component {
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
    Ref<SceneObject> NextCheck;

private:
    ObjectiveScene::Reported _reported;

public:
    void OnStart() override;
    void OnUpdate() override;

private:
    ObjectiveScene Scene();
    Routine Delayed_Objective(float time);

    FURROW_CALLS(L2_Script, FURROW_ROUTINE(Delayed_Objective))
};

}  // namespace furrow
