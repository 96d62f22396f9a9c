#pragma once
// Ref<T>: a weak handle to a scene object or a component. It tells "never set"
// (IsEmpty) from "set, but the target has been destroyed" (!IsAlive). Scene references
// held by components are Refs, so cloning a hierarchy can point them at the clones.

#include <cstddef>
#include <type_traits>

#include "engine/core/LifeToken.h"

namespace furrow {

class SceneObject;
class Component;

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

// The target is read back from the token, so a Ref is a single pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other._life) {
        Track();
    }
    Ref(const Ref& other) : _life(other._life) { Track(); }
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) {
        if (this == &other) {
            return *this;
        }
        _life = other._life;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        _life.reset();
        return *this;
    }

    bool IsEmpty() const { return !_life; }
    bool IsAlive() const { return _life && _life->alive; }
    explicit operator bool() const { return IsAlive(); }

    // The target, or nullptr when empty or destroyed.
    T* Get() const { return IsAlive() ? Target() : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const Ref& o) const { return _life == o._life; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <class U>
    friend class Ref;

    // A Ref<T> only ever holds the token of a T, so the downcast is exact.
    T* Target() const {
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            return static_cast<T*>(static_cast<SceneObject*>(_life->target));
        } else {
            return static_cast<T*>(static_cast<Component*>(_life->target));
        }
    }
    void Assign(T* target) {
        if (target) {
            _life = target->lifeToken();
        } else {
            _life.reset();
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
        static_cast<Ref*>(self)->_life = newLife;
    }

    LifePtr _life;
};

// Every tile holds several of these: a Ref stays one pointer wide (64-bit only; the probe
// type stands in for any target, the layout never depends on it).
struct RefSizeProbe;
static_assert(sizeof(void*) != 8 || sizeof(Ref<RefSizeProbe>) <= 8,
              "Ref grew past 8 bytes; shrink it back or raise this ceiling knowingly");

}  // namespace furrow
