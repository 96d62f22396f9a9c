#include "engine/core/LifeToken.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace furrow {

namespace {

// Tokens are carved from blocks that are never given back: a field of a hundred thousand
// tiles costs one small allocation per block instead of one per object and component.
class TokenPool {
public:
    LifeToken* Take(void* target) {
        LifeToken* t;
        {
            std::lock_guard lock(_mutex);
            if (!_free) {
                Grow();
            }
            t = _free;
            _free = static_cast<LifeToken*>(t->target);
        }
        t->target = target;
        t->holders.store(1, std::memory_order_relaxed);
        t->alive = true;
        return t;
    }

    void Give(LifeToken* t) {
        std::lock_guard lock(_mutex);
        t->target = _free;  // a free token's target links the free list
        _free = t;
    }

private:
    static constexpr size_t kBlock = 1024;

    void Grow() {
        auto& block = _blocks.emplace_back(std::make_unique<LifeToken[]>(kBlock));
        for (size_t i = 0; i < kBlock; ++i) {
            block[i].target = i + 1 < kBlock ? &block[i + 1] : nullptr;
        }
        _free = &block[0];
    }

    std::mutex _mutex;
    LifeToken* _free = nullptr;
    std::vector<std::unique_ptr<LifeToken[]>> _blocks;
};

TokenPool& Pool() {
    // Never destroyed: Refs held by statics may still let go of their tokens at exit.
    static TokenPool* pool = new TokenPool;
    return *pool;
}

}  // namespace

LifePtr LifePtr::Make(void* target) {
    LifePtr p;
    p._token = Pool().Take(target);
    return p;
}

void LifePtr::Release(LifeToken* token) noexcept {
    Pool().Give(token);
}

}  // namespace furrow
