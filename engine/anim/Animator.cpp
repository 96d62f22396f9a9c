/*
 * Runs a controller's layered state machine and writes the blended result onto scene objects. Each
 * step first makes the runtime data match the current controller, binds clip tracks to object
 * properties if that is still to be done, advances the layers, and only then samples and writes
 * the pose. Layers, parameters and track bindings are indexed like the controller's own lists,
 * while sampled values are indexed by binding. Calls that play, fade or set parameters change only
 * this runtime data, so their effect shows on the objects at the next step; Rebind alone writes
 * bound values back at once.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimPropertyAccess.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace furrow {
namespace {

// Floor in seconds for state lengths used as a divisor or as the modulus of a loop, so a state of
// length 0 does not divide by zero.
constexpr float kMinLength = 1e-4f;

}  // namespace

// Const because the getters need it too: whichever call comes first after a controller change does
// the rebuild. The check compares controllers by pointer, so editing the same one in place does
// not start a rebuild.
void Animator::EnsureReady() const {
    if (_readyFor == controller) {
        return;
    }
    // The runtime follows the controller like a cache; a new controller starts afresh.
    auto* self = const_cast<Animator*>(this);
    // Set before the reset, which builds layers and parameters from _readyFor.
    self->_readyFor = controller;
    self->_bound = false;
    self->_bindings.clear();
    self->_trackBinding.clear();
    self->ResetStateMachine();
}

// Puts layers and parameters back to the controller's defaults. It leaves the bindings alone, so
// the values captured by Bind outlive a reset on disable.
void Animator::ResetStateMachine() {
    _layers.clear();
    _params.clear();
    if (!_readyFor) {
        return;
    }
    for (const AnimLayer& l : _readyFor->layers) {
        LayerRun run;
        // A layer without states gets -1, which StepLayer skips and StateOf answers with null. The
        // test also keeps clamp from being called with an upper bound of -1, below its lower
        // bound.
        run.state = l.states.empty()
                        ? -1
                        : std::clamp(l.defaultState, 0, static_cast<int>(l.states.size()) - 1);
        run.weight = l.defaultWeight;
        _layers.push_back(std::move(run));
    }
    for (const AnimParameter& p : _readyFor->parameters) {
        _params.push_back(p.defaultValue);
    }
}

// Resolves each clip track to a slot in _bindings and records the property's present value as its
// default. Runs before the pose is first written, so the defaults are the values the objects had
// without animation.
void Animator::Bind() {
    _bindings.clear();
    _trackBinding.clear();
    _bound = true;
    if (!_readyFor) {
        return;
    }
    auto bindingFor = [&](const AnimTrack& track) -> int {
        Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!t) {
            WarnOnce("path:" + track.path, "[anim] \"" + name() + "\": no object at \"" +
                                               track.path + "\" for a clip track");
            // The -1 is still stored for the track, which keeps the later tracks of the clip at
            // their own indices; SampleState skips it.
            return -1;
        }
        SceneObject& target = t->object();
        if (!AnimPropertyAccess::Supports(target, track.property)) {
            WarnOnce("prop:" + track.path + ":" + AnimPropertyName(track.property),
                     "[anim] \"" + name() + "\": \"" + target.name() + "\" has nothing for " +
                         AnimPropertyName(track.property));
            return -1;
        }
        // Tracks that drive the same property of the same object share one slot, whatever their
        // state or layer. That is what lets states blend and layers override each other by index,
        // and it keeps one default per property.
        for (size_t i = 0; i < _bindings.size(); ++i) {
            if (_bindings[i].target.Get() == &target && _bindings[i].property == track.property) {
                return static_cast<int>(i);
            }
        }
        _bindings.push_back(
            {&target, track.property, AnimPropertyAccess::Read(target, track.property)});
        return static_cast<int>(_bindings.size()) - 1;
    };
    for (const AnimLayer& layer : _readyFor->layers) {
        auto& perState = _trackBinding.emplace_back();
        for (const AnimState& state : layer.states) {
            // Added even for a state without a clip, so that the list stays indexed by state.
            auto& perTrack = perState.emplace_back();
            if (state.clip) {
                for (const AnimTrack& track : state.clip->tracks) {
                    perTrack.push_back(bindingFor(track));
                }
            }
        }
    }
    // A frozen pose is indexed by binding slot, so it means nothing once the slots have been
    // rebuilt.
    for (LayerRun& l : _layers) {
        l.fromPose = false;
    }
}

// Writes the defaults back before dropping the bindings. In the other order the defaults would be
// lost, and the next Bind would capture animated values as the new defaults.
void Animator::Rebind() {
    EnsureReady();
    if (_bound) {
        for (const Binding& b : _bindings) {
            if (SceneObject* o = b.target.Get()) {
                AnimPropertyAccess::Write(*o, b.property, b.defaultValue);
            }
        }
    }
    _bound = false;
    _bindings.clear();
    _trackBinding.clear();
    ResetStateMachine();
}

// Resets the state machine but writes no property: objects keep the last pose until something else
// writes them or the animator steps again.
void Animator::OnDisable() {
    if (!keepStateOnDisable) {
        EnsureReady();
        ResetStateMachine();
    }
}

const AnimState* Animator::StateOf(int layer, int state) const {
    if (!_readyFor || layer < 0 || layer >= static_cast<int>(_readyFor->layers.size())) {
        return nullptr;
    }
    const auto& states = _readyFor->layers[static_cast<size_t>(layer)].states;
    if (state < 0 || state >= static_cast<int>(states.size())) {
        return nullptr;
    }
    return &states[static_cast<size_t>(state)];
}

// Not wrapped or clamped: 3 seconds into a 2-second state gives 1.5, for looping states as well.
// Exit times are compared with this value.
float Animator::NormalizedTime(int layer, int state, float time) const {
    const AnimState* s = StateOf(layer, state);
    return s ? time / std::max(s->length, kMinLength) : 0.0f;
}

int Animator::layerCount() const {
    EnsureReady();
    return static_cast<int>(_layers.size());
}

std::string Animator::GetLayerName(int layer) const {
    EnsureReady();
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    return _readyFor->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    EnsureReady();
    return _readyFor ? _readyFor->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    EnsureReady();
    if (layer < 0 || layer >= layerCount()) {
        return 0;
    }
    // The first layer counts in full whatever weight is stored for it, so its states replace the
    // bound values instead of mixing with them.
    return layer == 0 ? 1.0f : _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureReady();
    if (layer >= 0 && layer < layerCount()) {
        _layers[static_cast<size_t>(layer)].weight = Clamp01(weight);
    }
}

AnimStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return StateInfo(layer, false);
}

AnimStateInfo Animator::GetNextStateInfo(int layer) const {
    return StateInfo(layer, true);
}

AnimStateInfo Animator::StateInfo(int layer, bool next) const {
    EnsureReady();
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    const LayerRun& l = _layers[static_cast<size_t>(layer)];
    const int state = next ? l.next : l.state;
    const AnimState* s = StateOf(layer, state);
    if (!s) {
        return {};
    }
    return {s->name, s->length, NormalizedTime(layer, state, next ? l.nextTime : l.time), s->loop};
}

bool Animator::IsInState(int layer, std::string_view state) const {
    AnimStateInfo info = GetCurrentStateInfo(layer);
    return !info.name.empty() && info.name == state;
}

bool Animator::IsInTransition(int layer) const {
    EnsureReady();
    return layer >= 0 && layer < layerCount() && _layers[static_cast<size_t>(layer)].next >= 0;
}

// The key starts with the kind of problem, so a parameter and a state of the same name each get
// their warning. Rebind and a change of controller do not clear the set.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (_warned.insert(key).second) {
        Log::Warning(message);
    }
}

// Returns the parameter's index, which is also its index in _params, or -1 after a warning when
// the name is unknown or the type does not fit. No conversion is made between Int and Float:
// reading an Int through GetFloat warns and gives 0.
int Animator::ParamIndex(std::string_view paramName, AnimParamType type, bool anyType) const {
    EnsureReady();
    int i = _readyFor ? _readyFor->FindParameter(paramName) : -1;
    std::string n(paramName);
    if (i < 0) {
        WarnOnce("param:" + n, "[anim] \"" + name() + "\": no parameter \"" + n + "\"");
        return -1;
    }
    AnimParamType actual = _readyFor->parameters[static_cast<size_t>(i)].type;
    bool boolish = [](AnimParamType t) {
        return t == AnimParamType::Bool || t == AnimParamType::Trigger;
    }(actual);
    // The allowance goes one way: SetBool and GetBool accept a trigger, but SetTrigger does not
    // accept a Bool.
    bool fits = anyType || actual == type ||
                (type == AnimParamType::Bool && boolish);  // a trigger reads as a bool
    if (!fits) {
        WarnOnce("type:" + n,
                 "[anim] \"" + name() + "\": parameter \"" + n + "\" is of another type");
        return -1;
    }
    return i;
}

bool Animator::HasParameter(std::string_view paramName) const {
    EnsureReady();
    return _readyFor && _readyFor->FindParameter(paramName) >= 0;
}

void Animator::SetBool(std::string_view n, bool value) {
    int i = ParamIndex(n, AnimParamType::Bool, false);
    if (i >= 0) {
        _params[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(std::string_view n) const {
    int i = ParamIndex(n, AnimParamType::Bool, false);
    return i >= 0 && _params[static_cast<size_t>(i)] != 0;
}

void Animator::SetFloat(std::string_view n, float value) {
    int i = ParamIndex(n, AnimParamType::Float, false);
    if (i >= 0) {
        _params[static_cast<size_t>(i)] = value;
    }
}

float Animator::GetFloat(std::string_view n) const {
    int i = ParamIndex(n, AnimParamType::Float, false);
    return i >= 0 ? _params[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetInteger(std::string_view n, int value) {
    int i = ParamIndex(n, AnimParamType::Int, false);
    if (i >= 0) {
        // All parameter types are kept as floats in one array, so ConditionsMet can compare them
        // without looking at the type.
        _params[static_cast<size_t>(i)] = static_cast<float>(value);
    }
}

int Animator::GetInteger(std::string_view n) const {
    int i = ParamIndex(n, AnimParamType::Int, false);
    return i >= 0 ? static_cast<int>(_params[static_cast<size_t>(i)]) : 0;
}

void Animator::SetTrigger(std::string_view n) {
    int i = ParamIndex(n, AnimParamType::Trigger, false);
    if (i >= 0) {
        _params[static_cast<size_t>(i)] = 1;
    }
}

void Animator::ResetTrigger(std::string_view n) {
    int i = ParamIndex(n, AnimParamType::Trigger, false);
    if (i >= 0) {
        _params[static_cast<size_t>(i)] = 0;
    }
}

// On entry a negative layer means any layer, searched from the first up; on success both
// references hold the match. When it fails they are left as they were.
bool Animator::Resolve(std::string_view state, int& layer, int& index) const {
    EnsureReady();
    auto findIn = [&](int l) {
        const AnimLayer& def = _readyFor->layers[static_cast<size_t>(l)];
        int i = def.FindState(state);
        // The plain name is tried first, so a state whose own name contains a dot is still found.
        // Otherwise, for a layer called Base, "Base.Idle" is looked up as "Idle"; the size test
        // requires at least one character after the dot.
        if (i < 0 && state.size() > def.name.size() + 1 && state.starts_with(def.name) &&
            state[def.name.size()] == '.') {
            i = def.FindState(state.substr(def.name.size() + 1));
        }
        return i;
    };
    int count = layerCount();
    if (layer >= count) {
        WarnOnce("layer:" + std::to_string(layer),
                 "[anim] \"" + name() + "\": no layer " + std::to_string(layer));
        return false;
    }
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? count : layer + 1); ++l) {
        int i = findIn(l);
        if (i >= 0) {
            layer = l;
            index = i;
            return true;
        }
    }
    std::string s(state);
    WarnOnce("state:" + s, "[anim] \"" + name() + "\": no state \"" + s + "\"");
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int index = -1;
    if (!Resolve(state, layer, index)) {
        return;
    }
    LayerRun& l = _layers[static_cast<size_t>(layer)];
    // A layer in the middle of a blend does not count as playing, so Play on the state it is
    // leaving ends the blend and restarts that state.
    bool playing = l.state == index && l.next < 0;
    if (normalizedTime < 0 && playing) {
        return;
    }
    float length = std::max(StateOf(layer, index)->length, kMinLength);
    l.state = index;
    // Times past the end are kept: 1.5 in a 2-second state gives 3 seconds, which SampleState
    // wraps for a looping state and holds at the end for others.
    l.time = std::max(normalizedTime, 0.0f) * length;
    l.next = -1;
    l.fromPose = false;
}

bool Animator::FadeTarget(std::string_view state, int& layer, int& index) const {
    if (!Resolve(state, layer, index)) {
        return false;
    }
    const LayerRun& l = _layers[static_cast<size_t>(layer)];
    return l.state != index && l.next != index;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedOffset) {
    int index = -1;
    if (!FadeTarget(state, layer, index)) {
        return;
    }
    const LayerRun& l = _layers[static_cast<size_t>(layer)];
    // During a blend the incoming state is the source, because StartTransition is about to make it
    // the current one. A normalized duration of 0.25 from a 2-second state becomes 0.5 seconds;
    // with no source the duration is 0 and the change is immediate.
    const AnimState* source = StateOf(layer, l.next >= 0 ? l.next : l.state);
    float seconds = normalizedDuration * (source ? source->length : 0.0f);
    StartTransition(layer, index, seconds, normalizedOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedOffset) {
    int index = -1;
    if (FadeTarget(state, layer, index)) {
        StartTransition(layer, index, seconds, normalizedOffset);
    }
}

// Shared by the cross-fade calls and the controller's own transitions. The target must be a valid
// state index of the layer, since its length is read without a null check.
void Animator::StartTransition(int layer, int to, float seconds, float normalizedOffset) {
    LayerRun& l = _layers[static_cast<size_t>(layer)];
    float start = Clamp01(normalizedOffset) * std::max(StateOf(layer, to)->length, kMinLength);
    if (l.next >= 0) {
        // Interrupted: freeze the blend as it stands and go on from there.
        if (!_bound) {
            // A pose is stored per binding slot, so the slots must exist first. Bind also clears
            // fromPose, which is why the flag is set after it.
            Bind();
        }
        SampleLayer(layer, l.pose, l.poseHas);
        l.fromPose = true;
        // Moved on only after the sampling above, which needs the old pair of states and their
        // times.
        l.state = l.next;
        l.time = l.nextTime;
    } else {
        l.fromPose = false;
    }
    // No blend to run: the layer is put straight into the target, and any blend in progress ends
    // here.
    if (seconds <= 0) {
        l.state = to;
        l.time = start;
        l.next = -1;
        l.fromPose = false;
        return;
    }
    l.next = to;
    l.nextTime = start;
    l.elapsed = 0;
    l.duration = seconds;
}

// All conditions must hold, and an empty list passes, which lets a transition depend on its exit
// time alone. An unknown parameter fails the whole transition after one warning.
bool Animator::ConditionsMet(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        int i = ParamIndex(c.parameter, AnimParamType::Bool, true);
        if (i < 0) {
            return false;
        }
        float v = _params[static_cast<size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Clears the triggers a transition names, so that one SetTrigger starts one transition. Layers
// share the parameters and step in ascending order, so a trigger used by a lower layer is already
// off when a higher one checks it in the same step.
void Animator::ConsumeTriggers(const AnimTransition& t) {
    for (const AnimCondition& c : t.conditions) {
        int i = _readyFor->FindParameter(c.parameter);
        if (i >= 0 &&
            _readyFor->parameters[static_cast<size_t>(i)].type == AnimParamType::Trigger) {
            _params[static_cast<size_t>(i)] = 0;
        }
    }
}

// Returns the first transition that may start, or null. Those from any state come before the
// current state's own, and within each list the controller's order decides.
const AnimTransition* Animator::FindTransition(int layer) const {
    const AnimLayer& def = _readyFor->layers[static_cast<size_t>(layer)];
    const LayerRun& l = _layers[static_cast<size_t>(layer)];
    auto ready = [&](const AnimTransition& t) {
        // With neither a condition nor an exit time there is nothing to wait for, so such a
        // transition is treated as never ready rather than firing at once.
        if (t.conditions.empty() && !t.hasExitTime) {
            return false;
        }
        // Normalized time keeps counting over loops, so with forward playback an exit time of 0.75
        // stays passed in later loops and the transition can start as soon as its conditions hold.
        if (t.hasExitTime && NormalizedTime(layer, l.state, l.time) < t.exitTime) {
            return false;
        }
        return ConditionsMet(t);
    };
    for (const AnimTransition& t : def.anyStateTransitions) {
        // Without this test, an any-state transition whose condition stays true would restart its
        // own target again and again.
        if ((t.toIndex != l.state || t.canTransitionToSelf) && ready(t)) {
            return &t;
        }
    }
    if (const AnimState* s = StateOf(layer, l.state)) {
        for (const AnimTransition& t : s->transitions) {
            if (ready(t)) {
                return &t;
            }
        }
    }
    return nullptr;
}

void Animator::StepLayer(int layer, float dt) {
    LayerRun& l = _layers[static_cast<size_t>(layer)];
    if (l.state < 0) {
        return;
    }
    l.time += dt * StateOf(layer, l.state)->speed;
    if (l.next >= 0) {
        l.nextTime += dt * StateOf(layer, l.next)->speed;
        // The blend advances by the animator's time step, without either state's speed. At
        // animator speed 2, a 0.5-second blend takes 0.25 seconds, however fast its states play.
        l.elapsed += dt;
        if (l.elapsed >= l.duration) {
            l.state = l.next;
            l.time = l.nextTime;
            l.next = -1;
            l.fromPose = false;
        }
    }
    // The controller's transitions are not checked during a blend, so triggers set meanwhile stay
    // set until it ends. A blend that finished just above falls through and may start the next
    // transition in this same step.
    if (l.next >= 0) {
        return;
    }
    if (const AnimTransition* t = FindTransition(layer)) {
        const AnimState* source = StateOf(layer, l.state);
        // A duration of 0.25 is 0.25 seconds when fixed, and otherwise a quarter of the state
        // being left: 0.5 seconds for a 2-second state.
        float seconds = t->fixedDuration ? t->duration : t->duration * source->length;
        ConsumeTriggers(*t);
        StartTransition(layer, t->toIndex, seconds, t->offset);
    }
}

// Writes only the slots that the state's clip drives and marks them in has; the rest stay as the
// caller prepared them. A state without a clip drives nothing.
void Animator::SampleState(int layer, int state, float time, std::vector<float>& values,
                           std::vector<char>& has) const {
    const AnimState* s = StateOf(layer, state);
    if (!s || !s->clip) {
        return;
    }
    float length = std::max(s->length, kMinLength);
    // At 5 seconds, a looping 2-second state samples its clip at 1 second, while one that does not
    // loop holds at 2.
    float t = s->loop ? std::fmod(std::max(time, 0.0f), length) : std::clamp(time, 0.0f, length);
    // States or tracks added to the controller after binding wait for the next Rebind.
    if (static_cast<size_t>(layer) >= _trackBinding.size() ||
        static_cast<size_t>(state) >= _trackBinding[static_cast<size_t>(layer)].size()) {
        return;
    }
    const auto& bindings = _trackBinding[static_cast<size_t>(layer)][static_cast<size_t>(state)];
    // The clip may have gained or lost tracks since binding; the smaller count keeps both lists
    // within range.
    size_t tracks = std::min(bindings.size(), s->clip->tracks.size());
    for (size_t k = 0; k < tracks; ++k) {
        int b = bindings[k];
        if (b >= 0) {
            values[static_cast<size_t>(b)] = s->clip->tracks[k].Sample(t);
            has[static_cast<size_t>(b)] = 1;
        }
    }
}

// Gives one layer's values, blended between its two states during a transition, with has telling
// which slots the layer drives. Weights are left to ApplyPose.
void Animator::SampleLayer(int layer, std::vector<float>& values, std::vector<char>& has) const {
    size_t n = _bindings.size();
    values.assign(n, 0);
    has.assign(n, 0);
    const LayerRun& l = _layers[static_cast<size_t>(layer)];
    if (l.next < 0) {
        SampleState(layer, l.state, l.time, values, has);
        return;
    }
    std::vector<float> from(n, 0), to(n, 0);
    std::vector<char> fromHas(n, 0), toHas(n, 0);
    if (l.fromPose && l.pose.size() == n) {
        from = l.pose;
        fromHas = l.poseHas;
    } else {
        SampleState(layer, l.state, l.time, from, fromHas);
    }
    SampleState(layer, l.next, l.nextTime, to, toHas);
    float w = l.duration > 0 ? Clamp01(l.elapsed / l.duration) : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        if (!fromHas[i] && !toHas[i]) {
            continue;
        }
        // A property only one side animates blends with its bound value.
        float a = fromHas[i] ? from[i] : _bindings[i].defaultValue;
        float b = toHas[i] ? to[i] : _bindings[i].defaultValue;
        values[i] = Lerp(a, b, w);
        has[i] = 1;
    }
}

// Starts from the bound defaults, so a property that no playing state drives goes back to the
// value it had at binding. Layers are then laid over it in ascending order and the result is
// written once per property.
void Animator::ApplyPose() {
    size_t n = _bindings.size();
    if (n == 0) {
        return;
    }
    _values.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _values[i] = _bindings[i].defaultValue;
    }
    for (int layer = 0; layer < layerCount(); ++layer) {
        SampleLayer(layer, _scratch, _scratchHas);
        float w = GetLayerWeight(layer);
        for (size_t i = 0; i < n; ++i) {
            if (_scratchHas[i]) {
                // From a default of 10, a first layer at 20 gives 20, and a second layer at 40
                // with weight 0.25 then gives 25. Slots a layer does not drive keep the result
                // from below.
                _values[i] = Lerp(_values[i], _scratch[i], w);
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // The target may be gone since binding; its slot is then skipped, and the other indices
        // stay valid.
        if (SceneObject* o = _bindings[i].target.Get()) {
            AnimPropertyAccess::Write(*o, _bindings[i].property, _values[i]);
        }
    }
}

void Animator::Step(float dt) {
    EnsureReady();
    if (!_readyFor) {
        return;
    }
    // Binding waits for the first step that needs it, so objects added below the animator before
    // then are found by their paths.
    if (!_bound) {
        Bind();
    }
    // Layers advance before anything is sampled, so the pose shows the states that this step's
    // transitions led to.
    for (int layer = 0; layer < layerCount(); ++layer) {
        StepLayer(layer, dt);
    }
    ApplyPose();
}

void Animator::OnAfterUpdate() {
    const bool real = updateMode == AnimatorUpdateMode::UnscaledTime;
    Step((real ? Time::unscaledDeltaTime : Time::deltaTime) * speed);
}

}  // namespace furrow
