#pragma once
// LifeToken: what an object or a component shares with every Ref to it. It outlives its
// owner so a Ref can tell "destroyed" from "never set". Tokens come from a process-wide
// pool and count their holders themselves, so making an object costs no allocation of its
// own and a handle to a token is one pointer.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace furrow {

struct LifeToken {
    void* target = nullptr;  // the SceneObject* or Component* (as that type) it stands for
    std::atomic<uint32_t> holders{0};
    bool alive = true;
};

// Shared ownership of a pooled LifeToken; the token goes back to the pool with its last
// holder.
class LifePtr {
public:
    LifePtr() = default;
    LifePtr(std::nullptr_t) {}
    LifePtr(const LifePtr& other) noexcept : _token(other._token) { Hold(); }
    LifePtr(LifePtr&& other) noexcept : _token(other._token) { other._token = nullptr; }
    LifePtr& operator=(const LifePtr& other) noexcept {
        if (this != &other && _token != other._token) {
            LifeToken* old = _token;
            _token = other._token;
            Hold();
            Drop(old);
        }
        return *this;
    }
    LifePtr& operator=(LifePtr&& other) noexcept {
        if (this != &other) {
            LifeToken* old = _token;
            _token = other._token;
            other._token = nullptr;
            Drop(old);
        }
        return *this;
    }
    ~LifePtr() { Drop(_token); }

    // A live token standing for `target`, held by the result alone.
    static LifePtr Make(void* target);

    void reset() noexcept {
        Drop(_token);
        _token = nullptr;
    }
    LifeToken* get() const { return _token; }
    LifeToken* operator->() const { return _token; }
    explicit operator bool() const { return _token != nullptr; }
    bool operator==(const LifePtr& o) const { return _token == o._token; }

private:
    void Hold() const noexcept {
        if (_token) {
            _token->holders.fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void Drop(LifeToken* token) noexcept {
        if (token && token->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Release(token);
        }
    }
    static void Release(LifeToken* token) noexcept;

    LifeToken* _token = nullptr;
};

}  // namespace furrow
