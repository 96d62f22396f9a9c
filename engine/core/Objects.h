#pragma once
// What game code uses to reach the open scenes: create, clone, find and destroy objects,
// keep them across loads, and call operations by name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace furrow {

// A new object in the active scene (or in its parent's scene).
SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

// Clones a template with its whole hierarchy and components. Refs inside the hierarchy
// point at the clones; Refs to anything outside keep their targets. The clone lands in
// the parent's scene, or the active scene; a clone of an inactive template is inactive.
// Without a pose the clone keeps the template's world pose (or, under a parent, its
// local one).
SceneObject& Clone(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Clone(const SceneObject& original, Vec3 position, Quat rotation,
                   Transform* parent = nullptr);

// Deferred to the end of the frame (or `delaySeconds` of game time later).
void Destroy(SceneObject& obj, float delaySeconds = 0);
void Destroy(Component& component, float delaySeconds = 0);

void KeepAcrossLoads(SceneObject& obj);

// Finds in the open scenes: objects kept across loads first, then the active scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    SceneManager& sm = Engine::Current().scenes();
    if (T* t = sm.persistent().FindObjectOfType<T>(includeInactive)) {
        return t;
    }
    return sm.active().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    SceneManager& sm = Engine::Current().scenes();
    std::vector<T*> out;
    sm.persistent().FindObjectsOfType<T>(out, includeInactive);
    sm.active().FindObjectsOfType<T>(out, includeInactive);
    return out;
}
SceneObject* FindObject(std::string_view nameOrPath);
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

// Calls `name` on every component of `target` that answers it (active objects only).
// With Receiver::Required, no answer writes one error line to the developer log. Returns
// whether any component answered. A routine answering it is started.
bool SendCall(SceneObject& target, std::string_view name, const CallArg& arg = {},
              Receiver receiver = Receiver::Required);
// The same for `target` and all its active descendants, parents first.
bool BroadcastCall(SceneObject& target, std::string_view name, const CallArg& arg = {},
                   Receiver receiver = Receiver::Required);
// Calls the operation `name` of `component` after `delaySeconds` of game time.
void Invoke(Component& component, std::string_view name, float delaySeconds);

// A cached lookup for singletons: finds the component again once its scene has gone.
// While its scene is being unloaded it is no longer there: hooks that run during the
// teardown get nothing, whichever of them goes first.
//   static Level_Manager* instance() { return _instance.Get(); }
//   static inline SingletonCache<Level_Manager> _instance;
template <class T>
class SingletonCache {
public:
    T* Get() {
        if (T* cached = _ref.Get()) {
            return cached->object().scene().unloading() ? nullptr : cached;
        }
        // A miss is searched again only once components have been added or a scene woke.
        if (_searched && _missVersion == Scene::componentVersion()) {
            return nullptr;
        }
        _ref = FindObjectOfType<T>(true);
        _searched = !_ref.IsAlive();
        _missVersion = Scene::componentVersion();
        return _ref.Get();
    }
    void Set(T* value) { _ref = value; }

private:
    Ref<T> _ref;
    bool _searched = false;
    uint64_t _missVersion = 0;
};

}  // namespace furrow
