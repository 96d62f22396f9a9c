/*
 * Registers and drops live renderers without searching: each one stores its own index in the list,
 * a negative index meaning absent, so a repeated Add or Remove does nothing. A removal moves the
 * last entry into the gap, so the order of the lists can change.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/InstanceRenderer.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

RenderWorld& RenderWorld::Instance() {
    static RenderWorld world;
    return world;
}

void RenderWorld::Add(MeshRenderer& r) {
    if (r._worldSlot >= 0) {
        return;
    }
    r._worldSlot = static_cast<int>(_renderers.size());
    _renderers.push_back(&r);
    _poses.emplace_back();
}

void RenderWorld::Remove(MeshRenderer& r) {
    if (r._worldSlot < 0) {
        return;
    }
    auto slot = static_cast<size_t>(r._worldSlot);
    MeshRenderer* last = _renderers.back();
    _renderers[slot] = last;
    _poses[slot] = _poses.back();
    last->_worldSlot = r._worldSlot;
    _renderers.pop_back();
    _poses.pop_back();
    // This comes last because, when r is itself the last entry, the move above has just written
    // its old slot back.
    r._worldSlot = -1;
}

void RenderWorld::Add(InstanceRenderer& set) {
    if (set._worldSlot >= 0) {
        return;
    }
    set._worldSlot = static_cast<int>(_sets.size());
    _sets.push_back(&set);
}

void RenderWorld::Remove(InstanceRenderer& set) {
    if (set._worldSlot < 0) {
        return;
    }
    InstanceRenderer* last = _sets.back();
    _sets[static_cast<size_t>(set._worldSlot)] = last;
    last->_worldSlot = set._worldSlot;
    _sets.pop_back();
    set._worldSlot = -1;
}

}  // namespace furrow
