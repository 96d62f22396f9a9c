/*
 * Serves the scripts with a scene over their own fields, a cue for objectives newly met, and the
 * level end. The field methods pass a script's wheat and corn settings on to FieldObjective.
 */
#include "game/missions/ObjectiveScript.h"

#include "engine/core/Log.h"
#include "game/hud/ObjectiveDoneCue.h"

namespace furrow {

ObjectiveScene ObjectiveScript::Scene() {
    return {_name, parent, Activities, Objectives_Text, _reported};
}

void ObjectiveScript::OnAfterUpdate() {
    // What stood met before the first frame was never done by the player.
    if (!_watching) {
        _watching = true;
        _cued = Objectives;
        return;
    }
    // Flags added later start as not cued, so one that is already true still gets its cue.
    if (_cued.size() < Objectives.size()) {
        _cued.resize(Objectives.size(), false);
    }
    for (size_t i = 0; i < Objectives.size(); ++i) {
        if (Objectives[i] && !_cued[i]) {
            // Marked even when no cue object exists, and never cleared, so an objective that drops
            // back and is met again stays silent.
            _cued[i] = true;
            if (ObjectiveDoneCue* cue = ObjectiveDoneCue::instance()) {
                cue->Play();
            }
        }
    }
}

// Does not test levelComplete itself: the caller must do so first. The log line is written on each
// attempt, the flag set only after success.
bool ObjectiveScript::EndOnce(ObjectiveScene& scene, int score) {
    Log::Info(ObjectiveScene::kLevelCompleteLine);
    if (!scene.EndLevel(score)) {
        return false;
    }
    levelComplete = true;
    return true;
}

Routine ObjectiveScript::Delayed_Objective(float time) {
    return ObjectiveScene::WaitThenMark(time, delayedRunning, delayedDone);
}

void FieldScript::InitializeFields() {
    ObjectiveScene scene = Scene();
    FieldObjective::SetUp(scene, _wheatField, _wheatCropStatus, _cornField, _cornCropStatus);
}

void FieldScript::InitializeFieldsSoon() {
    Invoke("InitializeFields", 0.5f);
}

std::optional<bool> FieldScript::FieldsMet(ObjectiveScene& scene, float threshold) {
    return FieldObjective::Met(scene, checkWheat, _wheatField, checkCorn, _cornField, threshold);
}

bool FieldScript::ShowFieldLines(ObjectiveScene& scene, int firstLine) {
    return FieldObjective::ShowLines(scene, checkWheat, checkCorn, firstLine);
}

}  // namespace furrow
