#pragma once
// PhysicsWorld: trigger contacts and ray casts for the colliders of the open scenes. Add one
// to the engine (engine.AddSystem(std::make_unique<PhysicsWorld>())); colliders find it
// through Current().
//
// Contacts. Each fixed step the world takes the poses of the colliders that moved, finds
// the pairs that overlap and compares them with the pairs of the step before: a new pair
// calls OnTriggerEnter, a pair that ended calls OnTriggerExit, on every enabled component of
// both objects (each is given the other collider). Exits of a step come before its enters,
// each in the order of the pairs' collider ids. A pair is counted when
//   - the exact boxes overlap (touching counts), not only their bounding boxes;
//   - at least one of the two is a trigger (two solid colliders give no events);
//   - the layers of the two objects collide in the layer matrix;
//   - neither collider's object is the other's or above it in the hierarchy (a vehicle's
//     zones do not meet its body);
//   - at least one of the two is moving. A collider is static until its pose changes after
//     it joined; then it is moving until it leaves the world. One that joins under an
//     ancestor (or beside a collider) that is moving, or that was moving when it left,
//     joins as moving. Static colliders never meet each other, and cost nothing while no
//     moving collider comes near them.
// A collider that is disabled, or whose object is deactivated or destroyed, leaves its pairs
// with no exit call; enabled again it enters afresh. Callbacks may disable, destroy, create
// and move colliders: an event whose colliders left (or whose objects were destroyed) before
// its turn is skipped, and everything else changed in a callback counts from the next step.
// A pair whose trigger flags or layers stop allowing it ends with an exit; a change of an
// object's layer can only add pairs once one of the two moves.
//
// Ray casts see the colliders as they stand at the call (poses are synced first). By default
// they hit triggers too, since everything that reacts in this game is a trigger.
//
// Layers of objects are 0..31; others count as layer 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace furrow {

enum class TriggerQuery { Collide, Ignore };

// Told after each physics step, once the step's contacts have been delivered.
class PhysicsStepListener {
public:
    virtual void AfterPhysicsStep() = 0;

protected:
    ~PhysicsStepListener() = default;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;  // of the face the ray entered through
    float distance = 0;
};

// What the last physics step did; the cost of a step follows these numbers.
struct PhysicsStepStats {
    int synced = 0;      // colliders whose pose was taken
    int queried = 0;     // colliders whose pairs were recomputed
    int candidates = 0;  // bounding-box hits given to the exact test
    int enters = 0;
    int exits = 0;
};

class PhysicsWorld final : public EngineSystem, public TransformListener {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world created last that still exists, or null.
    static PhysicsWorld* Current() { return _current; }

    void OnFixedStep(float dt) override;
    // A scene that loaded this frame brings its colliders in bulk: they join the trees here,
    // in the load frame, so the scene's first step does not pay for building them.
    void OnFrameEnd() override;

    // The nearest collider along `direction` from `origin` within `maxDistance` whose
    // object's layer is in `layerMask`. A ray that starts inside a box does not hit it.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, TriggerQuery triggers = TriggerQuery::Collide);

    // The 32 x 32 layer matrix; both orders of a pair are set together.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Takes the poses of colliders that joined or moved since the last step into the trees;
    // their pairs are still compared at the next step.
    void SyncTransforms();

    int staticColliderCount() const;
    int movingColliderCount() const;
    int pendingColliderCount() const;
    int pairCount() const;
    int64_t stepCount() const { return _stepCount; }
    const PhysicsStepStats& lastStep() const { return _lastStep; }

    void OnTransformChanged(Transform& transform) override;

    // Listeners are told in the order they were added; one added or removed while they are
    // told counts from the next step.
    void AddStepListener(PhysicsStepListener& listener);
    void RemoveStepListener(PhysicsStepListener& listener);

private:
    friend class Collider;
    struct Impl;

    void Add(Collider& collider);
    void Remove(Collider& collider, bool objectDying);
    void ShapeChanged(Collider& collider, bool requery);
    static detail::ColliderBody& BodyOf(Collider& c) { return c._body; }

    std::unique_ptr<Impl> _impl;
    std::vector<PhysicsStepListener*> _stepListeners;
    int64_t _stepCount = 0;
    PhysicsStepStats _lastStep;
    bool _stepping = false;

    static inline PhysicsWorld* _current = nullptr;
};

}  // namespace furrow
