#pragma once
// Ref<T>: a weak handle to a scene object or a component. It tells "never set"
// (IsEmpty) from "set, but the target has been destroyed" (!IsAlive). Scene references
// held by components are Refs, so cloning a hierarchy can point them at the clones.

#include <cstdint>
#include <memory>
#include <type_traits>

namespace furrow {

// Shared by an object and every Ref to it; outlives the object so Refs can see it died.
class SceneObject;
class Component;

struct LifeToken {
    bool alive = true;
    void* target = nullptr;  // the SceneObject* or Component* (as that type) it stands for
};
using LifePtr = std::shared_ptr<LifeToken>;

namespace detail {
// Clone() points copied Refs at the clones: while a clone is being made, every Ref copy
// is recorded so it can be patched once the whole hierarchy exists.
using RefPatchFn = void (*)(void* ref, const LifePtr& newLife);
struct RefPatchSink {
    virtual void Record(void* ref, RefPatchFn patch, const LifePtr& oldLife) = 0;
    static RefPatchSink*& Current() {
        static thread_local RefPatchSink* current = nullptr;
        return current;
    }

protected:
    ~RefPatchSink() = default;
};
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other._life), _ptr(other._ptr) {
        Track();
    }
    Ref(const Ref& other) : _life(other._life), _ptr(other._ptr) { Track(); }
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) {
        if (this == &other) {
            return *this;
        }
        _life = other._life;
        _ptr = other._ptr;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        _life.reset();
        _ptr = nullptr;
        return *this;
    }

    bool IsEmpty() const { return !_life; }
    bool IsAlive() const { return _life && _life->alive; }
    explicit operator bool() const { return IsAlive(); }

    // The target, or nullptr when empty or destroyed.
    T* Get() const { return IsAlive() ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const Ref& o) const { return _life == o._life; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <class U>
    friend class Ref;

    void Assign(T* target) {
        if (target) {
            _life = target->lifeToken();
            _ptr = target;
        } else {
            _life.reset();
            _ptr = nullptr;
        }
    }
    void Track() {
        if (_life) {
            if (auto* sink = detail::RefPatchSink::Current()) {
                sink->Record(this, &Ref::Patch, _life);
            }
        }
    }
    static void Patch(void* self, const LifePtr& newLife) {
        auto* ref = static_cast<Ref*>(self);
        ref->_life = newLife;
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            ref->_ptr = static_cast<T*>(static_cast<SceneObject*>(newLife->target));
        } else {
            ref->_ptr = static_cast<T*>(static_cast<Component*>(newLife->target));
        }
    }

    LifePtr _life;
    T* _ptr = nullptr;
};

}  // namespace furrow
