#pragma once
// AnimatorController: the shared description an Animator runs: parameters with their
// defaults, and layers of named states joined by transitions. Built once by content and
// shared read-only by every animator that uses it.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace furrow {

enum class AnimParamType { Bool, Float, Int, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0;  // bools and triggers: non-zero is true
};

enum class ConditionMode {
    If,     // bool or trigger set
    IfNot,  // bool not set
    Greater,
    Less,
    Equals,  // ints
    NotEqual,
};

struct AnimCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    std::string to;
    std::vector<AnimCondition> conditions;
    // With an exit time the transition waits until the source state's normalised time
    // reaches it; without one it needs at least one condition.
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.25f;
    bool fixedDuration = true;         // seconds; otherwise a fraction of the source state's length
    float offset = 0;                  // normalised time at which the destination starts
    bool canTransitionToSelf = false;  // for transitions from any state

    int toIndex = -1;  // set when added to a layer

    // The two common shapes: on conditions, or once the source has played to a point.
    static AnimTransition When(std::string to, std::vector<AnimCondition> conditions,
                               float seconds = 0);
    static AnimTransition AtExit(std::string to, float exitTime = 1, float seconds = 0);
};

struct AnimState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    AnimationClipPtr clip;                    // optional
    std::vector<AnimTransition> transitions;  // checked in order
};

class AnimLayer {
public:
    std::string name;
    float defaultWeight = 1;
    // A deque, so references returned by AddState stay valid as states are added.
    std::deque<AnimState> states;
    std::vector<AnimTransition> anyStateTransitions;  // checked before the state's own
    int defaultState = 0;

    // The first state added is the default one.
    AnimState& AddState(std::string name, float length = 1, bool loop = false);
    // Length and looping come from the clip.
    AnimState& AddState(std::string name, AnimationClipPtr clip);
    // False (and an error line) when a state is missing.
    bool AddTransition(std::string_view from, AnimTransition transition);
    bool AddAnyStateTransition(AnimTransition transition);
    bool SetDefaultState(std::string_view state);
    int FindState(std::string_view state) const;
};

class AnimatorController {
public:
    std::vector<AnimParameter> parameters;
    std::deque<AnimLayer> layers;  // references from AddLayer stay valid

    AnimLayer& AddLayer(std::string name, float defaultWeight = 1);
    void AddBool(std::string name, bool defaultValue = false);
    void AddFloat(std::string name, float defaultValue = 0);
    void AddInt(std::string name, int defaultValue = 0);
    void AddTrigger(std::string name);
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace furrow
