#pragma once
// UiEvent<Args...>: the listener list behind a button's click, a slider's change and a
// link tap.
//
// Two kinds of listener. A plain function is called as it is. A component method
// (AddListener(owner, &T::Method)) holds its owner by Ref: cloning the hierarchy points it
// at the clone, and a destroyed owner is skipped. Prefer the second for listeners that
// live in cloned content: a lambda capturing `this` would keep calling the original.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

using ListenerId = std::uint32_t;

template <class... Args>
class UiEvent {
public:
    using Function = std::function<void(Args...)>;

    ListenerId AddListener(Function fn) {
        Entry e;
        e.id = ++_lastId;
        e.fn = std::move(fn);
        _entries.push_back(std::move(e));
        return _lastId;
    }
    template <class T>
    ListenerId AddListener(T& owner, void (T::*method)(Args...)) {
        Entry e;
        e.id = ++_lastId;
        e.owner = static_cast<Component*>(&owner);
        e.method = [method](Component& c, Args... args) { (static_cast<T&>(c).*method)(args...); };
        _entries.push_back(std::move(e));
        return _lastId;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    // Every method listener of `owner`.
    void RemoveListeners(const Component& owner) {
        std::erase_if(_entries, [&owner](const Entry& e) { return e.owner.Get() == &owner; });
    }
    void RemoveAllListeners() { _entries.clear(); }
    int listenerCount() const { return static_cast<int>(_entries.size()); }

    // A listener added during Invoke is first called by the next one; one removed during
    // Invoke is not called any more.
    void Invoke(Args... args) const {
        std::vector<ListenerId> ids;
        ids.reserve(_entries.size());
        for (const Entry& e : _entries) {
            ids.push_back(e.id);
        }
        for (ListenerId id : ids) {
            const Entry* e = Find(id);
            if (!e) {
                continue;
            }
            if (e->fn) {
                Function fn = e->fn;  // the listener may change the list
                fn(args...);
            } else if (Component* c = e->owner.Get()) {
                auto method = e->method;
                method(*c, args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Function fn;
        Ref<Component> owner;
        std::function<void(Component&, Args...)> method;
    };
    const Entry* Find(ListenerId id) const {
        for (const Entry& e : _entries) {
            if (e.id == id) {
                return &e;
            }
        }
        return nullptr;
    }

    std::vector<Entry> _entries;
    ListenerId _lastId = 0;
};

}  // namespace furrow
