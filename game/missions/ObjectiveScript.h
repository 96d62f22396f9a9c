#pragma once
// ObjectiveScript: what every objective script shares: its level manager, its objective flags,
// activity objects and lines, the single level end, and the scene it reaches while it runs.
// FieldScript adds the wheat and corn fields of the scripts with a field task.
//
// Each script also states the facts the level builder and the autoplay read from the mission
// registry (MissionRegistry.h): kName, kObjectiveCount, kFieldThreshold and kHighlight.
// A script that differs from the defaults below declares its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/farming/CropStatus.h"
#include "game/farming/Field_Manager.h"
#include "game/hud/MobileControlsUI.h"
#include "game/level/Level_Manager.h"
#include "game/missions/FieldObjective.h"
#include "game/missions/ObjectiveScene.h"

namespace furrow {

// Who lights the highlight of the parked machine the player must fetch.
enum class MachineHighlight {
    None,      // the script asks for no machine to be fetched, or guides without a highlight
    ByScript,  // the script calls "EnableParticle" itself when it starts
    ByLevel,   // the level lights the machine named by the script's _machineType
};

class ObjectiveScript : public Component {
public:
    static constexpr int kObjectiveCount = 2;
    // What the field counter on the HUD counts towards.
    static constexpr float kFieldThreshold = FieldObjective::kThreshold;
    static constexpr MachineHighlight kHighlight = MachineHighlight::None;

    Ref<Level_Manager> parent;

    // After the script's frame: an objective it has just marked met gets its moment.
    void OnAfterUpdate() override;

protected:
    bool levelComplete = false;

public:
    std::vector<bool> Objectives;
    std::vector<Ref<SceneObject>> Activities;
    std::vector<std::string> Objectives_Text;
    std::vector<std::string> Messages;

protected:
    bool delayedRunning = false;
    bool delayedDone = false;
    Ref<MobileControlsUI> mobileControls;

    // `name` is the script's kName: its diagnostic lines start with it.
    explicit ObjectiveScript(std::string_view name) : _name(name) {}

    ObjectiveScene Scene();
    // The level end, once: logs the line, ends the level with `score`; false when the scene
    // could not end it, so a later frame tries again.
    bool EndOnce(ObjectiveScene& scene, int score);
    Routine Delayed_Objective(float time);

private:
    std::string_view _name;
    ObjectiveScene::Reported _reported;
    // Objectives whose moment has come, so each has one; empty before the first frame.
    std::vector<bool> _cued;
    bool _watching = false;

    FURROW_CALLS(ObjectiveScript, FURROW_ROUTINE(Delayed_Objective))
};

class FieldScript : public ObjectiveScript {
public:
    bool checkWheat = false;
    CropStatus _wheatCropStatus = CropStatus::Plained;
    Ref<Field_Manager> _wheatField;
    bool checkCorn = false;
    CropStatus _cornCropStatus = CropStatus::Plained;
    Ref<Field_Manager> _cornField;

    // Puts both fields into the status the task needs (the delayed call "InitializeFields"
    // of the scripts that set their fields up).
    void InitializeFields();

protected:
    using ObjectiveScript::ObjectiveScript;

    // Asks for "InitializeFields" half a second of running game time from now.
    void InitializeFieldsSoon();

    std::optional<bool> FieldsMet(ObjectiveScene& scene, float threshold);
    bool ShowFieldLines(ObjectiveScene& scene, int firstLine);
};

}  // namespace furrow
