#pragma once
// Animator: runs an AnimatorController on its object. Each layer is in one state at a
// time and moves to another by a transition (its conditions on the parameters met) or by
// CrossFade/Play; a transition blends the two states' clips over its duration. Layers
// above the first override the ones below by their weight.
//
// Steps after all frame updates (and routines), so parameters set during the frame act in
// the same frame; in game time, or in real time when its update mode says so. Properties
// that clips of the controller animate are written every step: by the playing states, or
// back to the value they had when the animator first bound them.
//
// A name that no parameter or state has logs one warning per animator and name, and the
// call does nothing.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class SceneObject;

struct AnimStateInfo {
    std::string name;  // empty when the layer does not exist
    float length = 0;
    float normalizedTime = 0;  // 0 at the start; counts on past 1 (whole loops for looping states)
    bool loop = false;
};

// Normal animators stand still with the game at time scale 0. What has to move while the
// game is held (fades, panels) runs on UnscaledTime, by choice of the component that owns it.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    AnimatorControllerPtr controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;
    // By default disabling the animator (or its object) puts every layer back in its
    // default state and the parameters back to their defaults.
    bool keepStateOnDisable = false;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    bool HasParameter(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Set until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to a state at `normalizedTime`. A negative time keeps the state playing as it
    // is when it already plays, and starts it from the beginning otherwise. `layer` -1
    // picks the first layer with that state; "Layer.State" names a layer's state too.
    void Play(std::string_view state, int layer = -1, float normalizedTime = -1);
    // Blends to a state over `normalizedDuration` × the current state's length, starting
    // it at `normalizedOffset`. To the state already playing (or being blended to) on that
    // layer: nothing changes, it keeps playing from its current time.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedOffset = 0);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedOffset = 0);

    // The state a layer is in; during a transition, the state it leaves.
    AnimStateInfo GetCurrentStateInfo(int layer) const;
    // The state a transition goes to (empty name when there is no transition).
    AnimStateInfo GetNextStateInfo(int layer) const;
    std::string GetCurrentStateName(int layer) const { return GetCurrentStateInfo(layer).name; }
    bool IsInState(int layer, std::string_view state) const;
    bool IsInTransition(int layer) const;

    // Animated properties back to their bound values, every layer to its default state
    // at time 0, parameters and weights to their defaults; the next step binds afresh.
    void Rebind();

    void OnAfterUpdate() override;
    void OnDisable() override;

private:
    struct LayerRun {
        int state = 0;
        float time = 0;  // seconds into the state
        int next = -1;
        float nextTime = 0;
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
        // An interrupted transition blends on from where it had got to.
        bool fromPose = false;
        std::vector<float> pose;
        std::vector<char> poseHas;
    };
    struct Binding {
        Ref<SceneObject> target;
        AnimProperty property = AnimProperty::LocalPositionX;
        float defaultValue = 0;
    };

    void EnsureReady() const;
    void ResetStateMachine();
    void Bind();
    void Step(float dt);
    void StepLayer(int layer, float dt);
    void StartTransition(int layer, int to, float seconds, float normalizedOffset);
    const AnimTransition* FindTransition(int layer) const;
    bool ConditionsMet(const AnimTransition& t) const;
    void ConsumeTriggers(const AnimTransition& t);
    AnimStateInfo StateInfo(int layer, bool next) const;
    void SampleState(int layer, int state, float time, std::vector<float>& values,
                     std::vector<char>& has) const;
    void SampleLayer(int layer, std::vector<float>& values, std::vector<char>& has) const;
    void ApplyPose();

    const AnimState* StateOf(int layer, int state) const;
    float NormalizedTime(int layer, int state, float time) const;
    // Finds (layer, state) for a name as Play and CrossFade take it; false after warning.
    bool Resolve(std::string_view state, int& layer, int& index) const;
    // Resolve, and false as well when the layer already plays or fades to the state, so a
    // repeated cross-fade does not restart its blend.
    bool FadeTarget(std::string_view state, int& layer, int& index) const;
    int ParamIndex(std::string_view name, AnimParamType type, bool anyType) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    // Runtime state, made for `_readyFor`; rebuilt when `controller` changes.
    mutable AnimatorControllerPtr _readyFor;
    mutable std::vector<LayerRun> _layers;
    mutable std::vector<float> _params;
    bool _bound = false;
    std::vector<Binding> _bindings;
    std::vector<std::vector<std::vector<int>>> _trackBinding;  // [layer][state][track]
    std::vector<float> _values, _scratch;
    std::vector<char> _has, _scratchHas;
    mutable std::set<std::string> _warned;
};

}  // namespace furrow
