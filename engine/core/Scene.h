#pragma once
// Scene: owns its scene objects and runs their components' hooks. A scene built by the
// SceneManager wakes (runs creation hooks) once its builder has finished, so builders can
// wire references freely. A Scene made by hand and never woken is an inert template
// library (clone from it into the open scene).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace furrow {

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool awake() const { return _awake; }
    // True while the scene destroys its objects on its way out; nothing in it is to be
    // found any more.
    bool unloading() const { return _unloading; }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<Transform*>& roots() const { return _roots; }
    size_t objectCount() const { return _objects.size(); }

    // Searches in hierarchy order, roots first.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* r : _roots) {
            if (auto* c = r->object().GetComponentInChildren<T>(includeInactive)) {
                return c;
            }
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Transform* r : _roots) {
            r->object().CollectInChildren<T>(out, includeInactive);
        }
    }
    // A root's name, or a path of names "Root/Child/Grandchild"; active objects only.
    SceneObject* Find(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;

    // Runs the creation hooks of every active object, parents first.
    void Wake();

    // Grows whenever a component is added anywhere or a scene wakes: a lookup that found
    // nothing need not search again until it changes.
    static uint64_t componentVersion() { return _componentVersion; }
    // Grows whenever an object gains or loses a parent or child, becomes active or inactive in
    // the hierarchy, or a component is added, removed, enabled or disabled: a cache of what a
    // walk of the tree found (the UI's layout) stands while it does not change.
    static uint64_t hierarchyVersion() { return _hierarchyVersion; }
    static void NoteHierarchyChange() { ++_hierarchyVersion; }

    // Destroyed at the end of the frame; game code calls Destroy() (Objects.h).
    void QueueDestroy(SceneObject& obj);
    void QueueDestroy(Component& c);

private:
    friend class SceneObject;
    friend class Component;
    friend class Engine;
    friend class SceneManager;
    friend class Cloner;

    void AddRoot(Transform* t, int index = -1);
    void RemoveRoot(Transform* t);
    void AdoptFrom(Scene& other, SceneObject& root);  // moves a root's hierarchy in

    void RegisterLive(Component& c);
    void UnregisterLive(Component& c);
    void QueueStart(Component& c);
    void DropPendingStart(Component& c);

    void RunStarts();
    void RunUpdates();
    void RunAfterUpdates();
    void CompactLive();
    // Destroys what was queued (and what their hooks queue); returns whether anything went.
    bool ProcessDestroyQueue();
    void DestroyNow(SceneObject& obj);
    void DestroyNow(Component& c);
    void RunDestroyHooks(SceneObject& obj);
    void Release(SceneObject& obj);
    void DestroyAll(bool keepMarked);

    std::string _name;
    int _buildIndex;
    bool _awake = false;
    bool _unloading = false;
    bool _iterating = false;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Transform*> _roots;
    // Enabled components on active objects that have frame hooks; nulls are holes.
    std::vector<Component*> _live;
    std::vector<Component*> _liveAfter;
    size_t _liveHoles = 0;
    std::vector<Component*> _pendingStarts;
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    int _hookHold = 0;
    static inline uint64_t _componentVersion =
        0;  // while cloning, new components wait for the whole hierarchy
    static inline uint64_t _hierarchyVersion = 0;
};

}  // namespace furrow
