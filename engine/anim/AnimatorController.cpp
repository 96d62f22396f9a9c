/*
 * Builds the layers, named states, transitions and parameters of an animation graph and looks them
 * up by name. States have to be added before the transitions that name them, because AddTransition
 * and AddAnyStateTransition turn the destination name into an index at once and refuse a name they
 * cannot find. Lookups scan in order of adding and return the first match or -1, so a second entry
 * with the same name is accepted but cannot be found by name.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace furrow {

AnimTransition AnimTransition::When(std::string to, std::vector<AnimCondition> conditions,
                                    float seconds) {
    AnimTransition t;
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.duration = seconds;
    return t;
}

AnimTransition AnimTransition::AtExit(std::string to, float exitTime, float seconds) {
    AnimTransition t;
    t.to = std::move(to);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    t.duration = seconds;
    return t;
}

AnimState& AnimLayer::AddState(std::string stateName, float length, bool loop) {
    AnimState s;
    s.name = std::move(stateName);
    s.length = length;
    s.loop = loop;
    states.push_back(std::move(s));
    return states.back();
}

AnimState& AnimLayer::AddState(std::string stateName, AnimationClipPtr clip) {
    // Without a clip the state lasts one second and does not loop.
    float length = clip ? clip->length : 1.0f;
    bool loop = clip && clip->loop;
    AnimState& s = AddState(std::move(stateName), length, loop);
    s.clip = std::move(clip);
    return s;
}

int AnimLayer::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AnimLayer::AddTransition(std::string_view from, AnimTransition t) {
    int source = FindState(from);
    // The index stays right as long as states are only appended; removing or reordering them would
    // leave it pointing at another state.
    t.toIndex = FindState(t.to);
    if (source < 0 || t.toIndex < 0) {
        // When both names are missing, the message gives the source state only.
        Log::Error("[anim] layer \"" + name + "\": no state \"" +
                   std::string(source < 0 ? from : std::string_view(t.to)) + "\" for a transition");
        return false;
    }
    states[static_cast<size_t>(source)].transitions.push_back(std::move(t));
    return true;
}

bool AnimLayer::AddAnyStateTransition(AnimTransition t) {
    t.toIndex = FindState(t.to);
    if (t.toIndex < 0) {
        Log::Error("[anim] layer \"" + name + "\": no state \"" + t.to + "\" for a transition");
        return false;
    }
    anyStateTransitions.push_back(std::move(t));
    return true;
}

bool AnimLayer::SetDefaultState(std::string_view state) {
    int i = FindState(state);
    if (i < 0) {
        Log::Error("[anim] layer \"" + name + "\": no state \"" + std::string(state) + "\"");
        return false;
    }
    // Reached only for a known state, so a failed call leaves the earlier default in place.
    defaultState = i;
    return true;
}

AnimLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    AnimLayer l;
    l.name = std::move(layerName);
    l.defaultWeight = defaultWeight;
    layers.push_back(std::move(l));
    return layers.back();
}

void AnimatorController::AddBool(std::string n, bool v) {
    parameters.push_back({std::move(n), AnimParamType::Bool, v ? 1.0f : 0.0f});
}
void AnimatorController::AddFloat(std::string n, float v) {
    parameters.push_back({std::move(n), AnimParamType::Float, v});
}
void AnimatorController::AddInt(std::string n, int v) {
    // Defaults of every type share one float field, which holds whole numbers exactly up to
    // 16777216; 16777217 would be stored as 16777216.
    parameters.push_back({std::move(n), AnimParamType::Int, static_cast<float>(v)});
}
void AnimatorController::AddTrigger(std::string n) {
    // A trigger takes no default from the caller and starts unset.
    parameters.push_back({std::move(n), AnimParamType::Trigger, 0});
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == n) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == n) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace furrow
