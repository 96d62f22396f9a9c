/*
 * Implements what components share: a life token, the enabled switch, a per-class table of copy
 * functions, and forwarding to the owning object and the engine's scheduler. Routine and
 * delayed-call methods pass this component along, so the scheduler knows whose work to start, stop
 * or query. They need a current engine, since Engine::Current aborts without one.
 */
#include "engine/core/Component.h"

#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace furrow {

Component::Component() : _life(LifePtr::Make(this)) {}

// The copy makes its own life token, so destroying the original doesn't mark it dead. Members not
// listed take their defaults: no object, not created or started, and no slot in the update lists.
Component::Component(const Component& other)
    : _life(LifePtr::Make(this)),
      _enabled(other._enabled),
      _wantsUpdate(other._wantsUpdate),
      _wantsAfterUpdate(other._wantsAfterUpdate),
      _kindTag(other._kindTag),
      _classId(other._classId) {}

Component::~Component() {
    // A base destructor runs after the derived ones, so this line marks the token dead only once
    // they have finished.
    _life->alive = false;
}

namespace {

struct ClassTable {
    std::mutex mutex;
    std::vector<Component::ClonerFn> cloners{nullptr};  // index 0 stands for no class
};

ClassTable& Classes() {
    // Never destroyed: components owned by statics may be cloned until exit.
    static ClassTable* table = new ClassTable;
    return *table;
}

}  // namespace

uint16_t Component::AddClass(ClonerFn cloner) {
    ClassTable& t = Classes();
    // Adding a cloner may move the vector's storage, so ClonerOf takes the same lock to read it.
    std::lock_guard lock(t.mutex);
    t.cloners.push_back(cloner);
    return static_cast<uint16_t>(t.cloners.size() - 1);
}

Component::ClonerFn Component::ClonerOf(uint16_t classId) {
    ClassTable& t = Classes();
    std::lock_guard lock(t.mutex);
    // Both id 0 and an id that was not handed out give nullptr, so callers must check.
    return classId < t.cloners.size() ? t.cloners[classId] : nullptr;
}

void Component::SetEnabled(bool value) {
    if (_enabled == value) {
        return;
    }
    // The flag changes before the object is told, so hooks that ask see the new state. Without an
    // object, or before its hooks are live, nothing more than the flag and the hierarchy note
    // happens.
    _enabled = value;
    Scene::NoteHierarchyChange();
    if (!_object || !_object->HooksLive()) {
        return;
    }
    if (value) {
        if (_object->activeInHierarchy()) {
            _object->ActivateComponent(*this);
        }
    } else {
        _object->DeactivateComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _object && _object->activeInHierarchy();
}

Transform& Component::transform() const {
    // This and the two accessors below dereference the owner unchecked, so the component must
    // already be attached.
    return _object->transform();
}
const std::string& Component::name() const {
    return _object->name();
}
bool Component::CompareTag(std::string_view tag) const {
    return _object->CompareTag(tag);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().scheduler().Start(*this, std::move(routine), {});
}

RoutineHandle Component::StartRoutine(std::string_view name) {
    const CallEntry* entry = Calls().Find(name);
    if (!entry || !entry->isRoutine) {
        Log::Error("[core] \"" + std::string(name) + "\" is not a routine of \"" + _object->name() +
                   "\"");
        return {};
    }
    Routine r;
    // The call stores its routine in `r`, which is then started under its name, the same key
    // StopRoutine by name hands to the scheduler.
    entry->invoke(*this, CallArg{}, &r);
    return Engine::Current().scheduler().Start(*this, std::move(r), std::string(name));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().scheduler().Stop(handle);
}
void Component::StopRoutine(std::string_view name) {
    Engine::Current().scheduler().Stop(*this, name);
}
void Component::StopAllRoutines() {
    Engine::Current().scheduler().StopAll(*this);
}

void Component::Invoke(std::string_view name, float delay) {
    // The interval of -1 stands where InvokeRepeating passes a real one.
    Engine::Current().scheduler().Invoke(*this, name, delay, -1);
}
void Component::InvokeRepeating(std::string_view name, float delay, float interval) {
    Engine::Current().scheduler().Invoke(*this, name, delay, interval);
}
void Component::CancelInvoke(std::string_view name) {
    Engine::Current().scheduler().CancelInvoke(*this, name);
}
void Component::CancelInvoke() {
    Engine::Current().scheduler().CancelInvoke(*this, {});
}
bool Component::IsInvoking(std::string_view name) const {
    return Engine::Current().scheduler().IsInvoking(*this, name);
}

}  // namespace furrow
