#pragma once
// SceneObject: a named node of a scene with a tag, a layer, an active flag, a Transform
// and components. Objects are owned by their Scene; everything else holds Ref<T>.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace furrow {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return *_tag; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return *_tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Activating runs OnCreate/OnEnable (parents first); deactivating runs OnDisable on
    // this object's and its active descendants' components (children first).
    void SetActive(bool value);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }
    bool destroyPending() const { return _destroyPending; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // A class that inherits the base's empty frame hook names the base's member here.
        c->_wantsUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
        c->_wantsAfterUpdate = !std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>;
        static const uint16_t classId =
            Component::AddClass([](const Component& src) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(src));
            });
        c->_classId = classId;
        Attach(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : _transform.children()) {
            if (auto* t = child->object().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent()) {
            if (auto* c = t->object().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    const ComponentList& components() const { return _components; }

    const LifePtr& lifeToken() const { return _life; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class Cloner;
    friend class SceneManager;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        for (Transform* child : _transform.children()) {
            child->object().CollectInChildren<T>(out, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    void SetParentInternal(Transform* newParent, bool worldPositionStays);
    int SiblingIndexAtRoot() const;
    // Brings every component's hooks in line with activeInHierarchy, then the children's.
    void RefreshActivity(bool parentActive, bool force);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    bool HooksLive() const;

    Scene* _scene;
    std::string _name;
    // Tags come from a few names shared by many objects: each object points at the one copy.
    const std::string* _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _keepAcrossLoads = false;
    size_t _sceneIndex = 0;
    Transform _transform;
    ComponentList _components;
    LifePtr _life;
};

// A field has one object per tile, so their size is the field's memory. A change that grows it
// should be a choice, so the build stops here (64-bit only).
static_assert(sizeof(void*) != 8 || sizeof(SceneObject) <= 200,
              "SceneObject grew past 200 bytes; shrink it back or raise this ceiling knowingly");

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}

// Scene references may be unset or outlive their object; either way there is nothing to show
// or hide.
inline void SetActiveIfAlive(const Ref<SceneObject>& obj, bool active) {
    if (SceneObject* o = obj.Get()) {
        o->SetActive(active);
    }
}

}  // namespace furrow
