#pragma once
// Collider: the shape of a scene object for trigger contacts and ray casts. A collider takes
// part in the current PhysicsWorld while it is enabled on an object that is active in the
// hierarchy; it joins at the next physics step (or ray cast) with its object's world pose
// of that moment, and from then on follows every change of that pose: position, rotation and
// lossy scale, also when an ancestor moves. See PhysicsWorld.h for when contacts begin and
// end.
//
// Cloning copies the settings only (trigger flag and shape); the copy joins the world
// through its own hooks, with an id of its own.

#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/OrientedBox.h"

struct btDbvtNode;

namespace furrow {

class PhysicsWorld;

namespace detail {

enum class BodyState : uint8_t {
    Off,      // not in a world
    Pending,  // enabled, joins the trees at the next sync
    Static,   // in the static tree: has not moved since it joined
    Moving,   // in the moving tree
};

// What the world keeps on a collider; the component owns it so a tile costs no lookup.
struct ColliderBody {
    PhysicsWorld* world = nullptr;
    btDbvtNode* leaf = nullptr;
    OrientedBox box;     // world shape as last synced
    uint32_t epoch = 0;  // bumped on each leave, so queued events of an old pair are dropped
    uint32_t pairCount = 0;
    int32_t queueSlot = -1;    // index in the world's pending or moved list
    int32_t changedSlot = -1;  // index in the list of colliders whose pairs are recomputed
    BodyState state = BodyState::Off;
    bool requery = false;    // pairs need recomputing although the shape stayed
    bool everMoved = false;  // comes back as moving after being disabled
    // Joined at the end of a load frame, before its first step: until then a new pose is
    // still the pose it joins with, not a move.
    bool provisional = false;
};

}  // namespace detail

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    // Set on colliders the game moves (vehicles): they count as moving from the moment they
    // join, so they meet what they already overlap in the very first step instead of only
    // once they have moved. Colliders under them follow.
    bool movesFromStart = false;

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool value);

    // Creation order: contact events of one step are delivered in the order of these ids.
    uint32_t id() const { return _id; }

    // The world-space shape and its axis-aligned box, as the object stands now.
    OrientedBox worldBox() const { return ComputeWorldBox(); }
    Bounds bounds() const { return ComputeWorldBox().AxisAlignedBounds(); }

    // The object a contact with this collider stands for: its own, or for a collider made
    // of cells (TriggerGrid) the cell's during that cell's contact calls.
    virtual SceneObject& contactObject() const { return object(); }

    // In a physics world (pending or joined).
    bool inWorld() const { return _body.world != nullptr; }
    // Has moved since it joined, so it meets static colliders too.
    bool isMoving() const { return _body.state == detail::BodyState::Moving; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    virtual OrientedBox ComputeWorldBox() const = 0;
    // A shape setting changed: the world takes the new shape at its next sync.
    void ShapeChanged();
    // Set by a collider made of cells: its contacts as a whole reach only its own object,
    // and it tells the other side of each cell's contact itself.
    bool _contactsByCell = false;
    // For a collider made of cells: where a ray first meets one of its cells.
    virtual bool RaycastCells(Vec3 /*origin*/, Vec3 /*direction*/, float /*maxDistance*/,
                              float& /*distance*/, Vec3& /*normal*/) const {
        return false;
    }

private:
    friend class PhysicsWorld;

    detail::ColliderBody _body;
    uint32_t _id;
    bool _isTrigger = false;

    static inline uint32_t _nextId = 1;
    static inline bool _warnedNoWorld = false;
};

}  // namespace furrow
