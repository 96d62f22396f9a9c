/*
 * Ties a collider's life to the physics world: the component hooks add and remove it, and setting
 * changes are forwarded while it belongs to a world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace furrow {

Collider::Collider() : _id(_nextId++) {}

// The body is left at its defaults, so a copy of a joined collider starts outside any world.
Collider::Collider(const Collider& other)
    : Component(other),
      movesFromStart(other.movesFromStart),
      _id(_nextId++),
      _isTrigger(other._isTrigger) {}

Collider::~Collider() {
    // Normally OnDisable has left the world already; this covers an object torn down
    // without its hooks.
    if (_body.world) {
        _body.world->Remove(*this, true);
    }
}

void Collider::SetTrigger(bool value) {
    if (value == _isTrigger) {
        return;
    }
    _isTrigger = value;
    if (_body.world) {
        // The box is unchanged, so a recomputation of the pairs has to be asked for explicitly.
        _body.world->ShapeChanged(*this, true);
    }
}

void Collider::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        // The flag is shared by all colliders, so the warning appears once.
        if (!_warnedNoWorld) {
            _warnedNoWorld = true;
            Log::Warning("[physics] no physics world: colliders take no part in contacts");
        }
        return;
    }
    world->Add(*this);
}

void Collider::OnDisable() {
    if (_body.world) {
        _body.world->Remove(*this, false);
    }
}

void Collider::OnDestroy() {
    if (_body.world) {
        _body.world->Remove(*this, false);
    }
}

void Collider::ShapeChanged() {
    if (_body.world) {
        _body.world->ShapeChanged(*this, false);
    }
}

}  // namespace furrow
