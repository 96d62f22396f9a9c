/*
 * Owns a scene's objects and drives the life of their components: waking, starting, updating and
 * destroying. Ownership lies in _objects, while the root, live and start lists hold plain pointers
 * that must be cleared before an object is freed. Each object knows its index in _objects and each
 * live component its slots, so both are removed without a search. Components pass through
 * RunStarts before the update passes call them. Destruction is queued as Refs and carried out by
 * ProcessDestroyQueue, which runs the hooks first and frees the memory last.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace furrow {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    // Set before any hook runs, so a SingletonCache lookup made during the teardown yields nothing
    // for components of this scene.
    _unloading = true;
    if (_awake) {
        DestroyAll(false);
    }
    _roots.clear();
    _live.clear();
    _liveAfter.clear();
    _pendingStarts.clear();
    // Children before parents is not needed: objects only point at each other.
    _objects.clear();
}

// A parent from another scene is refused with an error line, and the object becomes a root here
// instead. Otherwise it takes over the parent's active state, so a child made under an inactive
// parent starts inactive.
SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    if (parent && &parent->object().scene() != this) {
        Log::Error("[core] \"" + name + "\" cannot be created under an object of another scene");
        parent = nullptr;
    }
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *obj;
    // The size before the push is the index the object is about to get. AdoptFrom and Release rely
    // on it to find the owning pointer.
    o._sceneIndex = _objects.size();
    _objects.push_back(std::move(obj));
    if (parent) {
        parent->AttachChild(&o._transform);
        o._activeInHierarchy = parent->object()._activeInHierarchy;
        o._transform._worldDirty = false;
        o._transform.MarkDirty();
    } else {
        AddRoot(&o._transform);
    }
    return o;
}

// The part before the first slash must name a root; the rest is looked up below it.
// "Farm/Barn/Door" finds the root "Farm" and asks it for "Barn/Door". If that fails or the match
// is inactive, the next root of the same name is tried.
SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* r : _roots) {
        SceneObject& o = r->object();
        if (o.name() != head || !o.activeInHierarchy()) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return &o;
        }
        if (Transform* t = r->Find(path.substr(slash + 1)); t && t->object().activeInHierarchy()) {
            return &t->object();
        }
    }
    return nullptr;
}

namespace {
// Searches depth first, parents before children and in sibling order. An inactive object ends the
// search of its whole subtree.
SceneObject* FindTagIn(Transform& t, std::string_view tag) {
    SceneObject& o = t.object();
    if (!o.activeInHierarchy()) {
        return nullptr;
    }
    if (o.CompareTag(tag)) {
        return &o;
    }
    for (Transform* c : t.children()) {
        if (SceneObject* f = FindTagIn(*c, tag)) {
            return f;
        }
    }
    return nullptr;
}
void CollectTagIn(Transform& t, std::string_view tag, std::vector<SceneObject*>& out) {
    SceneObject& o = t.object();
    if (!o.activeInHierarchy()) {
        return;
    }
    if (o.CompareTag(tag)) {
        out.push_back(&o);
    }
    for (Transform* c : t.children()) {
        CollectTagIn(*c, tag, out);
    }
}
}  // namespace

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    for (Transform* r : _roots) {
        if (SceneObject* f = FindTagIn(*r, tag)) {
            return f;
        }
    }
    return nullptr;
}

// Appends to the list without clearing it, so the results of several scenes can be gathered in
// one.
void Scene::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (Transform* r : _roots) {
        CollectTagIn(*r, tag, out);
    }
}

void Scene::Wake() {
    if (_awake) {
        return;
    }
    _awake = true;
    // Its components come into reach now: a lookup that missed before must search again.
    ++_componentVersion;
    // Works on a copy because code run while objects wake may add or remove roots, which would
    // upset a loop over the list itself.
    std::vector<Transform*> roots = _roots;
    for (Transform* r : roots) {
        r->object().RefreshActivity(true, true);
    }
}

// A negative index or one at or past the end appends. With three roots, index 1 inserts before the
// second and index 3 goes last.
void Scene::AddRoot(Transform* t, int index) {
    if (index < 0 || index >= static_cast<int>(_roots.size())) {
        _roots.push_back(t);
    } else {
        _roots.insert(_roots.begin() + index, t);
    }
}

void Scene::RemoveRoot(Transform* t) {
    auto it = std::find(_roots.begin(), _roots.end(), t);
    if (it != _roots.end()) {
        _roots.erase(it);
    }
}

// Moves the root with all its descendants here. The subtree is collected before any link or index
// changes, and the root ends up as the last root of this scene.
void Scene::AdoptFrom(Scene& other, SceneObject& root) {
    // Hooks stay as they are: the object lives on, only its owner changes.
    std::vector<SceneObject*> subtree;
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->object());
        for (Transform* c : t->children()) {
            stack.push_back(c);
        }
    }
    if (Transform* p = root.transform().parent()) {
        p->DetachChild(&root.transform());
        root.transform()._worldDirty = false;
        root.transform().MarkDirty();
    } else {
        other.RemoveRoot(&root.transform());
    }
    AddRoot(&root.transform());
    for (SceneObject* o : subtree) {
        // Read afresh for each object, since an earlier removal may have moved this one. The gap
        // is filled with the last entry: taking index 1 out of five moves entry 4 to index 1 and
        // updates its stored index.
        size_t idx = o->_sceneIndex;
        std::unique_ptr<SceneObject> owned = std::move(other._objects[idx]);
        if (idx + 1 != other._objects.size()) {
            other._objects[idx] = std::move(other._objects.back());
            other._objects[idx]->_sceneIndex = idx;
        }
        other._objects.pop_back();
        for (auto& c : o->_components) {
            // The old scene must let go first: registering overwrites the slot numbers that
            // unregistering needs, and QueueStart ignores a component whose pending flag is still
            // set.
            if (c->_live) {
                other.UnregisterLive(*c);
                RegisterLive(*c);
            }
            if (c->_pendingStart) {
                other.DropPendingStart(*c);
                QueueStart(*c);
            }
        }
        o->_scene = this;
        o->_sceneIndex = _objects.size();
        _objects.push_back(std::move(owned));
    }
}

// Expects a component that is not registered yet; a second entry would take over the slot number
// and leave the first one out of reach.
void Scene::RegisterLive(Component& c) {
    if (c._wantsUpdate) {
        c._updateSlot = static_cast<int>(_live.size());
        _live.push_back(&c);
    }
    if (c._wantsAfterUpdate) {
        c._afterUpdateSlot = static_cast<int>(_liveAfter.size());
        _liveAfter.push_back(&c);
    }
}

// Leaves a null in the slot instead of erasing it, so a running pass and the slots of other
// components stay valid. The slot of -1 makes a repeated call harmless.
void Scene::UnregisterLive(Component& c) {
    if (c._updateSlot >= 0) {
        _live[static_cast<size_t>(c._updateSlot)] = nullptr;
        c._updateSlot = -1;
        ++_liveHoles;
    }
    if (c._afterUpdateSlot >= 0) {
        _liveAfter[static_cast<size_t>(c._afterUpdateSlot)] = nullptr;
        c._afterUpdateSlot = -1;
        ++_liveHoles;
    }
}

void Scene::QueueStart(Component& c) {
    if (!c._pendingStart) {
        c._pendingStart = true;
        _pendingStarts.push_back(&c);
    }
}

void Scene::DropPendingStart(Component& c) {
    if (!c._pendingStart) {
        return;
    }
    c._pendingStart = false;
    // The entry is nulled, not erased, because RunStarts may be walking this list by index.
    auto it = std::find(_pendingStarts.begin(), _pendingStarts.end(), &c);
    if (it != _pendingStarts.end()) {
        *it = nullptr;
    }
}

void Scene::RunStarts() {
    // Starts queued by other starts run in the same pass, in order.
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        Component* c = _pendingStarts[i];
        if (!c) {
            continue;
        }
        c->_pendingStart = false;
        // A component that is no longer live loses its place in the queue and must be queued
        // again. Marking it started before the call keeps OnStart from running twice.
        if (c->_live && !c->_started) {
            c->_started = true;
            c->OnStart();
        }
    }
    _pendingStarts.clear();
}

void Scene::RunUpdates() {
    // Holds off CompactLive, which would shift slots under the loop. Entries can turn null during
    // the pass, and a component that has not started yet is skipped.
    _iterating = true;
    const size_t n = _live.size();  // components enabled during the pass wait for next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = _live[i];
        if (c && c->_started) {
            c->OnUpdate();
        }
    }
    _iterating = false;
}

void Scene::RunAfterUpdates() {
    _iterating = true;
    // Counted anew, so a component that registered during RunUpdates is covered here if it has
    // already started.
    const size_t n = _liveAfter.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _liveAfter[i];
        if (c && c->_started) {
            c->OnAfterUpdate();
        }
    }
    _iterating = false;
}

void Scene::CompactLive() {
    if (_liveHoles == 0 || _iterating) {
        return;
    }
    // Closes the gaps while keeping the order: A, null, C, null, D becomes A, C, D with slots 0, 1
    // and 2. The write position never passes the read position, so no unread entry is lost.
    auto compact = [](std::vector<Component*>& list, int Component::*slot) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                c->*slot = static_cast<int>(w);
                list[w++] = c;
            }
        }
        list.resize(w);
    };
    compact(_live, &Component::_updateSlot);
    compact(_liveAfter, &Component::_afterUpdateSlot);
    _liveHoles = 0;
}

void Scene::QueueDestroy(SceneObject& obj) {
    if (!obj._destroyPending) {
        obj._destroyPending = true;
        _destroyObjects.emplace_back(&obj);
    }
}

// Needs no pending flag: if a component is queued twice, the second Ref reads as null once the
// first has been handled.
void Scene::QueueDestroy(Component& c) {
    _destroyComponents.emplace_back(&c);
}

bool Scene::ProcessDestroyQueue() {
    bool any = false;
    // Destroy hooks may queue more; keep going until nothing is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // The batch is taken out of the members first, so hooks can queue more without disturbing
        // these loops. A Ref whose target went with an earlier entry, such as a child of a
        // destroyed parent, yields null and is skipped.
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& c : components) {
            if (Component* p = c.Get()) {
                DestroyNow(*p);
                any = true;
            }
        }
        for (auto& o : objects) {
            if (SceneObject* p = o.Get()) {
                DestroyNow(*p);
                any = true;
            }
        }
    }
    return any;
}

// Runs the hooks for children before their parent, on a copy of the child list. Nothing is freed
// yet and the life tokens are still alive, so Refs into the subtree keep working inside OnDestroy.
void Scene::RunDestroyHooks(SceneObject& obj) {
    std::vector<Transform*> kids = obj.transform().children();
    for (Transform* k : kids) {
        RunDestroyHooks(k->object());
    }
    Scheduler* sched = Engine::CurrentOrNull() ? &Engine::Current().scheduler() : nullptr;
    for (size_t i = 0; i < obj._components.size(); ++i) {
        Component& c = *obj._components[i];
        if (sched) {
            sched->StopAll(c);  // delayed calls of a dead owner are dropped on their own
        }
        if (c._created) {
            c._created = false;  // OnDestroy runs once
            c.OnDestroy();
        }
    }
}

void Scene::Release(SceneObject& obj) {
    std::vector<Transform*> kids = obj.transform().children();
    for (Transform* k : kids) {
        Release(k->object());
    }
    for (auto& c : obj._components) {
        // From here on Refs to the component read as destroyed, before its memory goes.
        c->_life->alive = false;
        DropPendingStart(*c);
        if (c->_live) {
            c->_live = false;
            UnregisterLive(*c);
        }
    }
    obj._life->alive = false;
    obj._transform._children.reset();
    obj._transform._parent = nullptr;
    // Must be read after the children are released, because their removal can move this object.
    // With the parent last at index 4 and a child at index 1, releasing the child puts the parent
    // at index 1.
    size_t idx = obj._sceneIndex;
    std::unique_ptr<SceneObject> owned = std::move(_objects[idx]);
    if (idx + 1 != _objects.size()) {
        _objects[idx] = std::move(_objects.back());
        _objects[idx]->_sceneIndex = idx;
    }
    _objects.pop_back();
    // `owned` goes out of scope here and frees the object with its components.
}

void Scene::DestroyNow(SceneObject& obj) {
    obj._destroyPending = true;
    if (_awake) {
        // Leaving runs children first: OnDisable for the whole subtree, then OnDestroy.
        obj.RefreshActivity(false, false);
        RunDestroyHooks(obj);
    }
    // Unlinked before Release, so neither the parent nor the root list is left pointing at freed
    // memory.
    if (Transform* p = obj.transform().parent()) {
        p->DetachChild(&obj.transform());
    } else {
        RemoveRoot(&obj.transform());
    }
    Release(obj);
}

void Scene::DestroyNow(Component& c) {
    SceneObject& obj = c.object();
    if (_awake) {
        obj.DeactivateComponent(c);
        if (Engine* e = Engine::CurrentOrNull()) {
            e->scheduler().StopAll(c);
        }
        if (c._created) {
            c._created = false;
            c.OnDestroy();
        }
    }
    // Looked up after the hooks, since they may have changed the component list.
    auto it = std::find_if(obj._components.begin(), obj._components.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it == obj._components.end()) {
        return;
    }
    c._life->alive = false;
    DropPendingStart(c);
    // Frees the component, so `c` must not be used after this line.
    obj._components.erase(it);
    NoteHierarchyChange();
}

// Queues the roots alone, as their descendants go with them. With keepMarked, roots marked to stay
// across loads are not queued. The queue is worked off before returning, including anything that
// was already waiting in it.
void Scene::DestroyAll(bool keepMarked) {
    std::vector<Transform*> roots = _roots;
    for (Transform* r : roots) {
        SceneObject& o = r->object();
        if (!(keepMarked && o._keepAcrossLoads) && o._life->alive) {
            QueueDestroy(o);
        }
    }
    ProcessDestroyQueue();
}

}  // namespace furrow
