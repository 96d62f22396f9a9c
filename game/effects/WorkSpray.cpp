/*
 * Simulates puffs in a fixed pool and mirrors each one into the renderer instance with the same
 * index. OnStart sizes both, and until it has filled the pool OnUpdate does nothing. Each update
 * turns elapsed time into owed puffs, throws the whole ones, then ages, moves and draws those in
 * the air; disabling empties the pool.
 */
#include "game/effects/WorkSpray.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace furrow {

namespace {
// Pool room beyond what the rate and life keep in the air, for the frames where a long
// step throws several at once.
constexpr int kSpare = 4;
constexpr int kMaxPool = 256;
// A long step (a hitch, a load) must not throw a whole second's puffs at once.
constexpr float kMaxOwed = 6;
}  // namespace

int WorkSpray::Capacity() const {
    // With the default style, 30 puffs a second living 0.9 s keep 27 in the air, so the pool gets
    // 31.
    const float inAir = std::max(style.rate, 0.0f) * std::max(style.life, 0.0f);
    return std::clamp(static_cast<int>(std::ceil(inAir)) + kSpare, 1, kMaxPool);
}

void WorkSpray::OnStart() {
    // Xorshift never leaves a zero state, so a zero seed is swapped for a fixed nonzero one.
    _state = seed == 0 ? 0x9e3779b9u : seed;
    InstanceRenderer* set = puffs.Get();
    if (!set || set->lookCount() == 0) {
        return;
    }
    const int capacity = Capacity();
    set->Reserve(capacity);
    while (set->instanceCount() < capacity) {
        set->AddInstance(Mat4::Identity(), InstanceRenderer::kNoLook);
    }
    _pool.assign(static_cast<size_t>(set->instanceCount()), Puff{});
}

float WorkSpray::Random() {
    // xorshift32: enough for where a puff flies, and the same on every run.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
}

void WorkSpray::Throw(const SceneObject& from) {
    auto free = std::find_if(_pool.begin(), _pool.end(), [](const Puff& p) { return !p.live; });
    // With no free slot the puff is dropped, not queued: the caller has already deducted it.
    if (free == _pool.end()) {
        return;
    }
    auto centred = [this] { return Random() * 2 - 1; };
    const Transform& t = from.transform();
    const Vec3 local{style.emitSize.x * 0.5f * centred(), style.emitSize.y * 0.5f * centred(),
                     style.emitSize.z * 0.5f * centred()};
    const Vec3 velocity{style.velocity.x + style.spread.x * centred(),
                        style.velocity.y + style.spread.y * centred(),
                        style.velocity.z + style.spread.z * centred()};
    free->position = t.TransformPoint(local);
    free->velocity = t.TransformDirection(velocity);
    free->age = 0;
    free->rotation = Quat::Euler(Random() * 90, Random() * 360, Random() * 90);
    free->live = true;
    ++_live;
    ++_thrown;
}

void WorkSpray::OnUpdate() {
    InstanceRenderer* set = puffs.Get();
    if (!set || _pool.empty()) {
        return;
    }
    const float dt = Time::deltaTime;
    const SceneObject* from = source.Get();
    if (from && from->activeInHierarchy() && dt > 0) {
        // Fractions carry over: 30 a second at 1/60 s steps adds 0.5, so a puff leaves every
        // second frame.
        _owed = std::min(_owed + style.rate * density * dt, kMaxOwed);
        while (_owed >= 1) {
            _owed -= 1;
            Throw(*from);
        }
    }
    // The floor at zero keeps a long step with strong drag from reversing the puff's velocity.
    const float keep = std::max(0.0f, 1 - style.drag * dt);
    for (size_t i = 0; i < _pool.size(); ++i) {
        Puff& p = _pool[i];
        if (!p.live) {
            continue;
        }
        p.age += dt;
        // Retiring comes before the division by life below, so a zero life never reaches it.
        if (p.age >= style.life) {
            p.live = false;
            --_live;
            set->SetLook(static_cast<int>(i), InstanceRenderer::kNoLook);
            continue;
        }
        p.velocity = p.velocity * keep;
        p.velocity.y -= style.gravity * dt;
        p.position = p.position + p.velocity * dt;
        const float f = p.age / style.life;
        // Grows as it spreads, and shrinks away over its last third instead of popping.
        const float edge = style.size * (1 + style.grow * f) * std::min(1.0f, (1 - f) * 3);
        set->SetMatrix(static_cast<int>(i), Mat4::TRS(p.position, p.rotation, {edge, edge, edge}));
        set->SetLook(static_cast<int>(i), 0);
    }
}

void WorkSpray::Clear() {
    InstanceRenderer* set = puffs.Get();
    for (size_t i = 0; i < _pool.size(); ++i) {
        if (_pool[i].live && set) {
            set->SetLook(static_cast<int>(i), InstanceRenderer::kNoLook);
        }
        _pool[i].live = false;
    }
    // The thrown total is kept, as it counts across clears.
    _live = 0;
    _owed = 0;
}

void WorkSpray::OnDisable() {
    Clear();
}

std::vector<Vec3> WorkSpray::Positions() const {
    std::vector<Vec3> out;
    for (const Puff& p : _pool) {
        if (p.live) {
            out.push_back(p.position);
        }
    }
    return out;
}

}  // namespace furrow
