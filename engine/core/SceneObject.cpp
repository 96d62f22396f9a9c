/*
 * Applies changes to an object's tag, parent, components and active flag, and turns them into
 * component hook calls. SetActive and SetParentInternal both end in RefreshActivity, which works
 * out the effective state, walks down the tree and passes each component to ActivateComponent or
 * DeactivateComponent; Attach activates a new component directly. Those two keep the scene's live
 * list and start queue in step with the component's own flags. The active flags change even while
 * hooks are held back, but component hooks run only when HooksLive allows it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace furrow {

namespace {

// Every tag ever set, for the life of the process; the set's nodes never move.
struct TagTable {
    // The transparent hash and comparison let find take a string_view without building a
    // std::string first.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::mutex mutex;
    std::unordered_set<std::string, Hash, std::equal_to<>> names;

    // Equal tags yield the same pointer. The lock spans lookup and insertion, so two threads
    // cannot interleave between them.
    const std::string* Intern(std::string_view tag) {
        std::lock_guard lock(mutex);
        auto it = names.find(tag);
        if (it == names.end()) {
            it = names.emplace(tag).first;
        }
        return &*it;
    }
};

TagTable& Tags() {
    // Never destroyed: objects owned by statics may still read their tag at exit.
    static TagTable* table = new TagTable;
    return *table;
}

const std::string* UntaggedTag() {
    static const std::string* untagged = Tags().Intern("Untagged");
    return untagged;
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name)
    : _scene(&scene),
      _name(std::move(name)),
      _tag(UntaggedTag()),
      _transform(*this),
      _life(LifePtr::Make(static_cast<SceneObject*>(this))) {}

SceneObject::~SceneObject() {
    // Cleared before the members are destroyed, so component destructors already see this object
    // as dead.
    _life->alive = false;
}

void SceneObject::SetTag(std::string_view tag) {
    _tag = Tags().Intern(tag);
}

bool SceneObject::HooksLive() const {
    return _scene->_awake && _scene->_hookHold == 0;
}

// Under an inactive parent only the object's own flag changes: SetActive(true) there still
// computes false, so no hook runs until the parent becomes active.
void SceneObject::SetActive(bool value) {
    if (_activeSelf == value) {
        return;
    }
    _activeSelf = value;
    Transform* p = _transform.parent();
    RefreshActivity(p ? p->object()._activeInHierarchy : true, false);
}

void SceneObject::RefreshActivity(bool parentActive, bool force) {
    bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy && !force) {
        return;
    }
    Scene::NoteHierarchyChange();
    // Hooks may add components or children: walk by index over what exists now.
    if (now) {
        _activeInHierarchy = true;
        if (HooksLive()) {
            // The size is read again on each pass, so components added by a hook are included; the
            // loop stops if a hook deactivates this object.
            for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
                ActivateComponent(*_components[i]);
            }
            for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
                _components[i]->OnHierarchyActiveChanged();
            }
        }
        // A copy, because hooks below may add or move children while the loop runs.
        std::vector<Transform*> kids = _transform.children();
        for (Transform* k : kids) {
            // Passes the current flag rather than true, since a hook may have deactivated this
            // object meanwhile.
            k->object().RefreshActivity(_activeInHierarchy, force);
        }
    } else {
        _activeInHierarchy = false;
        std::vector<Transform*> kids = _transform.children();
        for (Transform* k : kids) {
            k->object().RefreshActivity(false, force);
        }
        if (HooksLive()) {
            for (size_t i = 0; i < _components.size(); ++i) {
                DeactivateComponent(*_components[i]);
            }
            for (size_t i = 0; i < _components.size() && !_activeInHierarchy; ++i) {
                _components[i]->OnHierarchyActiveChanged();
            }
        }
    }
}

void SceneObject::ActivateComponent(Component& c) {
    if (!c._created) {
        // Set before the call so that a nested activation cannot run OnCreate twice. A disabled
        // component still gets OnCreate, but not OnEnable.
        c._created = true;
        c.OnCreate();
    }
    // Tested after OnCreate, which may itself have disabled the component or deactivated the
    // object.
    if (c._enabled && !c._live && _activeInHierarchy && !_destroyPending) {
        c._live = true;
        _scene->RegisterLive(c);
        c.OnEnable();
        // OnEnable may have switched the component off again, in which case no start is queued.
        if (c._live && !c._started) {
            _scene->QueueStart(c);
        }
    }
}

void SceneObject::DeactivateComponent(Component& c) {
    if (!c._live) {
        return;
    }
    // Cleared before OnDisable, so a nested deactivation returns early and the hook runs once.
    c._live = false;
    _scene->UnregisterLive(c);
    if (Engine* e = Engine::CurrentOrNull()) {
        e->scheduler().StopAll(c);
    }
    c.OnDisable();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    // Both counters grow before any hook runs, so a lookup made from OnCreate does not trust a
    // stale result.
    ++Scene::_componentVersion;
    Scene::NoteHierarchyChange();
    _components.push_back(std::move(component));
    if (_activeInHierarchy && HooksLive()) {
        ActivateComponent(c);
    }
}

void SceneObject::SetParentInternal(Transform* newParent, bool worldPositionStays) {
    if (newParent == _transform.parent()) {
        return;
    }
    if (newParent && newParent->IsChildOf(_transform)) {
        Log::Error("[core] cannot parent \"" + _name + "\" under its own descendant");
        return;
    }
    if (newParent && &newParent->object().scene() != _scene) {
        Log::Error("[core] cannot parent \"" + _name + "\" under an object of another scene");
        return;
    }
    // The world pose must be read before detaching, while it still reflects the old parent.
    Vec3 wp = _transform.position();
    Quat wr = _transform.rotation();
    Vec3 ws = _transform.lossyScale();
    if (Transform* old = _transform.parent()) {
        old->DetachChild(&_transform);
    } else {
        _scene->RemoveRoot(&_transform);
    }
    if (newParent) {
        newParent->AttachChild(&_transform);
    } else {
        _scene->AddRoot(&_transform);
    }
    if (worldPositionStays) {
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        // World scale 6 under a parent of scale 2 gives local scale 3; a parent scale near zero
        // leaves the value undivided.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        _transform._localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        _transform.SetPositionAndRotation(wp, wr);
    } else {
        _transform._worldDirty = false;
        _transform.MarkDirty();
    }
    // Runs once the new links are in place; a root counts as having an active parent, so moving an
    // object out from under an inactive one can activate it.
    RefreshActivity(newParent ? newParent->object()._activeInHierarchy : true, false);
}

// Meaningful only for a root: for any other object the search reaches the end and the result
// equals the number of roots.
int SceneObject::SiblingIndexAtRoot() const {
    const auto& r = _scene->_roots;
    auto it = std::find(r.begin(), r.end(), &_transform);
    return static_cast<int>(it - r.begin());
}

}  // namespace furrow
