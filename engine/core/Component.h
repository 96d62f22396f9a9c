#pragma once
// Component: the base of every behaviour attached to a scene object. The engine calls its
// hooks in this order: OnCreate (once, when its object is first active), OnEnable,
// OnStart (once, before its first frame), then each frame OnUpdate and, after every
// component's update, OnAfterUpdate; OnTriggerEnter/OnTriggerExit during the physics
// step; OnDisable; OnDestroy.
//
// Components are copied member-wise when their object is cloned, so scene references are
// Ref<T> members (pointed at the clones when they lie inside the cloned hierarchy).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Calls.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace furrow {

class SceneObject;
class Transform;
class Collider;
class Scene;

class Component {
public:
    Component();
    // Copies the behaviour's settings, never its identity or lifecycle state.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDisable() {}
    // The object became active or inactive in the hierarchy. Called on every component of
    // the object, disabled ones too (after the enable and disable hooks), so one that stays
    // disabled can still follow whether its object is shown.
    virtual void OnHierarchyActiveChanged() {}
    virtual void OnDestroy() {}

    // Operations reachable by name; see Calls.h.
    virtual const CallTable& Calls() const { return CallTable::Empty(); }
    static const CallTable& StaticCallTable() { return CallTable::Empty(); }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return _started; }

    SceneObject& object() const { return *_object; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines run on this component and stop when it is disabled or destroyed. The first
    // step runs at once. Starting one on an inactive object logs an error and does nothing.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string_view name);
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Calls the operation `name` of this component after `delay` seconds of game time.
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float interval);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    const LifePtr& lifeToken() const { return _life; }

    // A quick class tag, so walks over many components tell a few classes apart without
    // dynamic_cast: 1-15 belong to engine/ui (UiKind.h), 16-31 to engine/render (16 the
    // MeshRenderer), 32-63 to the game (32 a crop tile). 0 for everything else.
    std::uint8_t kindTag() const { return _kindTag; }

    // Makes a copy of a component as its own class.
    using ClonerFn = std::unique_ptr<Component> (*)(const Component&);

protected:
    void SetKindTag(std::uint8_t tag) { _kindTag = tag; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class Cloner;
    friend class Scheduler;

    SceneObject* _object = nullptr;
    LifePtr _life;
    // What each class of component shares (its copy function) is kept once per class, in a
    // process-wide table; a component carries the index of its class (0: none).
    static uint16_t AddClass(ClonerFn cloner);
    static ClonerFn ClonerOf(uint16_t classId);

    // Flags as single bits: a field of thousands of tiles carries them once per tile.
    bool _enabled : 1 = true;
    bool _created : 1 = false;
    bool _started : 1 = false;
    bool _live : 1 = false;          // OnEnable ran and OnDisable has not
    bool _pendingStart : 1 = false;  // queued for OnStart
    // Whether the class overrides the frame hooks; components that don't stay off the
    // per-frame lists, so thousands of idle tiles cost nothing.
    bool _wantsUpdate : 1 = true;
    bool _wantsAfterUpdate : 1 = true;
    std::uint8_t _kindTag = 0;  // sits in the byte beside the flags: a tile grows by nothing
    uint16_t _classId = 0;
    int _updateSlot = -1;        // index in the scene's update list
    int _afterUpdateSlot = -1;   // index in the scene's after-update list
    unsigned _routineCount = 0;  // routines started and not yet swept
};

// A field of thousands of tiles carries one of these per tile component. A change that grows it
// should be a choice, so the build stops here (64-bit only).
static_assert(sizeof(void*) != 8 || sizeof(Component) <= 40,
              "Component grew past 40 bytes; shrink it back or raise this ceiling knowingly");

}  // namespace furrow
