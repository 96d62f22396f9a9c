/*
 * Tracks which colliders overlap, reports the changes as trigger enter and exit calls, and casts
 * rays. Joining colliders wait in one queue and changed ones in another; Sync moves them into a
 * static or a moving tree and marks them for recomputation. A step then queries the trees for the
 * marked colliders, compares the result with the sorted pair list and delivers the differences. A
 * collider's body stores its index in the queues, so entries of leaving colliders are set to null
 * and not erased.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace furrow {

namespace {

using detail::BodyState;
using detail::ColliderBody;

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Leaves per bucket below which the top-down build switches to bottom-up merging, which is
// quadratic in the bucket: small buckets build a large tree several times faster, and the
// tree answers queries as well.
constexpr int kTreeBucket = 8;

// So many colliders waiting at the end of a frame means a scene has just loaded.
constexpr size_t kBulkJoin = 256;

btDbvtVolume VolumeOf(const OrientedBox& box) {
    const Bounds b = box.AxisAlignedBounds();
    return btDbvtVolume::FromMM(ToBt(b.min()), ToBt(b.max()));
}

// The result is used as an array index and a shift count, so a layer out of range is treated as
// layer 0.
int LayerIndex(const Collider& c) {
    const int layer = c.object().layer();
    return layer >= 0 && layer < PhysicsWorld::kLayerCount ? layer : 0;
}

// Pairs are kept sorted by this key: lower id in the high half, so the order of events is
// the order in which the colliders were created.
struct Pair {
    uint64_t key;
    Collider* a;  // the lower id
    Collider* b;
};

// Ids 7 and 3 give the key (3 << 32) | 7 whichever comes first, so a pair found from both sides
// can be recognised as one.
Pair MakePair(Collider* c, Collider* d) {
    if (c->id() > d->id()) {
        std::swap(c, d);
    }
    return {(static_cast<uint64_t>(c->id()) << 32) | d->id(), c, d};
}

bool KeyLess(const Pair& x, const Pair& y) {
    return x.key < y.key;
}

// A contact change waiting for delivery. The life tokens tell whether the raw pointers may still
// be followed, and the epochs whether the colliders have left the world since.
struct TriggerEvent {
    Collider* a;
    Collider* b;
    LifePtr lifeA;
    LifePtr lifeB;
    uint32_t epochA;
    uint32_t epochB;
    bool enter;
};

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& w) : world(w) {}

    PhysicsWorld& world;
    // Two trees, so that static tiles never take part in the moving tree's re-insertions and
    // a step that moves nothing touches neither.
    btDbvt staticTree;
    btDbvt movingTree;
    std::vector<Collider*> pending;  // enabled, not yet in a tree; null where one left again
    std::vector<Collider*> moved;    // transform or shape changed since the last sync
    std::vector<Collider*> changed;  // synced; their pairs are recomputed at the next step
    std::vector<Pair> pairs;         // sorted by key
    // Working lists of ComparePairs, kept as members so that their storage is reused from step to
    // step.
    std::vector<Pair> found;
    std::vector<Pair> next;
    std::vector<Pair> involved;
    std::vector<Pair> exits;
    std::vector<Pair> enters;
    std::vector<TriggerEvent> events;
    btNodeStack queryStack;
    btAlignedObjectArray<const btDbvtNode*> rayStack;
    // Bit b of row a is set when the two layers ignore each other; both rows are kept in step, so
    // either order of lookup gives the same answer.
    uint32_t ignoreLayers[kLayerCount] = {};
    int staticInsertsSinceBuild = 0;
    std::vector<Collider*> provisionals;  // joined early and not stepped yet; null once gone

    static ColliderBody& Body(Collider& c) { return PhysicsWorld::BodyOf(c); }

    // A level load queues every tile once; that much capacity is not worth keeping.
    static void ReleaseIfLarge(std::vector<Collider*>& list) {
        // Assigning an empty vector gives the storage up, while clear keeps it for the next step.
        if (list.capacity() > 4096) {
            list = {};
        } else {
            list.clear();
        }
    }

    btDbvt& TreeOf(BodyState s) { return s == BodyState::Moving ? movingTree : staticTree; }

    bool LayersCollide(int a, int b) const { return (ignoreLayers[a] & (1u << b)) == 0; }

    // A pair needs at least one trigger, layers that meet, and objects of which neither is the
    // other or its ancestor.
    bool Accepts(const Collider& c, const Collider& d) const {
        return (c.isTrigger() || d.isTrigger()) && LayersCollide(LayerIndex(c), LayerIndex(d)) &&
               !OneHolds(c.transform(), d.transform()) && !OneHolds(d.transform(), c.transform());
    }

    // Also true for the same object. A vehicle's zones must not report its own body.
    static bool OneHolds(const Transform& holder, const Transform& t) {
        for (const Transform* p = &t; p; p = p->parent()) {
            if (p == &holder) {
                return true;
            }
        }
        return false;
    }

    // The slot doubles as the "already listed" mark, so a collider is queried once a step however
    // often it is marked.
    void MarkChanged(Collider& c) {
        ColliderBody& b = Body(c);
        if (b.changedSlot < 0) {
            b.changedSlot = static_cast<int32_t>(changed.size());
            changed.push_back(&c);
        }
    }

    // queueSlot also serves the pending list; the body's state tells which list it indexes.
    // Callers must keep pending colliders out of here.
    void QueueMoved(Collider& c) {
        ColliderBody& b = Body(c);
        if (b.queueSlot < 0) {
            b.queueSlot = static_cast<int32_t>(moved.size());
            moved.push_back(&c);
        }
    }

    // A zone switched on under a vehicle that is driving must meet the tiles it sits on.
    bool JoinsMoving(Collider& c) {
        // everMoved survives leaving the world, so a collider that moved once rejoins as moving.
        if (Body(c).everMoved || c.movesFromStart) {
            return true;
        }
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            // Add makes the world the listener of a collider's transform, so ancestors without it
            // are passed over before the costlier component scan.
            if (t->changeListener() != &world) {
                continue;
            }
            for (const auto& comp : t->object().components()) {
                auto* other = dynamic_cast<Collider*>(comp.get());
                // movesFromStart counts even while the other collider is still pending, so the
                // result does not hinge on which of them joins first in this pass.
                if (other && other != &c && Body(*other).world == &world &&
                    (Body(*other).state == BodyState::Moving || other->movesFromStart)) {
                    return true;
                }
            }
        }
        return false;
    }

    // `provisional`: joined ahead of the step, see ColliderBody::provisional.
    void Sync(PhysicsStepStats* stats, bool provisional = false) {
        for (Collider* c : pending) {
            if (!c) {
                continue;
            }
            ColliderBody& b = Body(*c);
            // The slot must be free again, or QueueMoved would take the collider for listed and
            // ignore its later moves.
            b.queueSlot = -1;
            b.box = c->ComputeWorldBox();
            b.state = JoinsMoving(*c) ? BodyState::Moving : BodyState::Static;
            // The collider pointer becomes the leaf's data, which the tree callbacks cast back.
            b.leaf = TreeOf(b.state).insert(VolumeOf(b.box), c);
            if (b.state == BodyState::Static) {
                ++staticInsertsSinceBuild;
                // Only static leaves need the mark: a moving one already meets static colliders,
                // so a new pose changes nothing about its tree.
                if (provisional) {
                    b.provisional = true;
                    provisionals.push_back(c);
                }
            }
            MarkChanged(*c);
            if (stats) {
                ++stats->synced;
            }
        }
        ReleaseIfLarge(pending);

        for (Collider* c : moved) {
            if (!c) {
                continue;
            }
            ColliderBody& b = Body(*c);
            b.queueSlot = -1;
            // The comparison is exact and made once per sync, so a static collider moved away and
            // back in between stays static.
            const OrientedBox box = c->ComputeWorldBox();
            const bool shapeChanged = !(box == b.box);
            if (!shapeChanged && !b.requery) {
                continue;  // written again with the same pose
            }
            b.requery = false;
            if (shapeChanged) {
                b.box = box;
                btDbvtVolume volume = VolumeOf(box);
                // The leaf is updated in place, so adjusting the pose after an early join does not
                // turn a tile into a moving collider.
                if (b.state == BodyState::Static && b.provisional) {
                    staticTree.update(b.leaf, volume);
                } else if (b.state == BodyState::Static) {
                    // The first real move changes trees for good: nothing here returns a moving
                    // collider to the static tree.
                    staticTree.remove(b.leaf);
                    b.state = BodyState::Moving;
                    b.everMoved = true;
                    b.leaf = movingTree.insert(volume, c);
                } else {
                    movingTree.update(b.leaf, volume);
                }
            }
            // Reached with an unchanged box too when a recomputation was asked for, as after a
            // trigger flag change.
            MarkChanged(*c);
            if (stats) {
                ++stats->synced;
            }
        }
        moved.clear();
        // This has to follow the moved loop, which still needs the marks to treat the queued poses
        // as joining poses.
        if (!provisional) {
            // From its first step on, a collider that joined early is like any other.
            for (Collider* c : provisionals) {
                if (c) {
                    Body(*c).provisional = false;
                }
            }
            ReleaseIfLarge(provisionals);
        }

        // Tiles arrive in bulk when a level loads; inserted one by one they make a deep tree.
        // Rebuilding once most of the tree is new keeps queries logarithmic, and a tree that
        // only loses leaves stays balanced enough.
        if (staticInsertsSinceBuild > 64 && staticInsertsSinceBuild * 4 > staticTree.m_leaves) {
            // With 1000 leaves the rebuild needs at least 251 inserts, since 251 * 4 exceeds 1000;
            // small trees wait for 65.
            staticTree.optimizeTopDown(kTreeBucket);
            staticInsertsSinceBuild = 0;
        }
    }

    size_t pendingCount() const {
        return static_cast<size_t>(std::count_if(pending.begin(), pending.end(),
                                                 [](const Collider* c) { return c != nullptr; }));
    }

    // Receives the leaves whose bounding volumes meet that of `self`. The cheap filters run first,
    // then the exact box test decides whether a pair is recorded.
    struct Query final : btDbvt::ICollide {
        Impl& impl;
        Collider* self;
        PhysicsStepStats& stats;
        Query(Impl& i, Collider* c, PhysicsStepStats& s) : impl(i), self(c), stats(s) {}
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<Collider*>(leaf->data);
            // A moving collider is in the tree it queries, so it comes across its own leaf.
            if (other == self || !impl.Accepts(*self, *other)) {
                return;
            }
            ++stats.candidates;
            // Uses the boxes stored by the last sync, so both sides are judged at the same moment.
            if (Body(*self).box.Overlaps(Body(*other).box)) {
                impl.found.push_back(MakePair(self, other));
            }
        }
    };

    bool IsChanged(Collider* c) { return Body(*c).changedSlot >= 0; }

    void ComparePairs(PhysicsStepStats& stats) {
        found.clear();
        for (Collider* c : changed) {
            if (!c) {
                continue;
            }
            ++stats.queried;
            ColliderBody& b = Body(*c);
            Query query(*this, c, stats);
            const btDbvtVolume volume = b.leaf->volume;
            // Static colliders look only in the moving tree, so two static ones never form a pair;
            // a moving one looks in both.
            if (b.state == BodyState::Moving) {
                staticTree.collideTVNoStackAlloc(staticTree.m_root, volume, queryStack, query);
            }
            movingTree.collideTVNoStackAlloc(movingTree.m_root, volume, queryStack, query);
        }
        // Two changed colliders find each other twice. Sorting puts the equal keys side by side,
        // as unique needs, and gives the order the set operations below rely on.
        std::sort(found.begin(), found.end(), KeyLess);
        found.erase(std::unique(found.begin(), found.end(),
                                [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    found.end());

        // Pairs of colliders that did not change stand as they were, unless their flags or
        // layers no longer allow them.
        next.clear();
        involved.clear();
        exits.clear();
        enters.clear();
        // Pairs with a changed collider are set aside, to be confirmed by `found` or dropped. The
        // walk keeps key order, so `next` and `involved` come out sorted.
        for (const Pair& p : pairs) {
            if (IsChanged(p.a) || IsChanged(p.b)) {
                involved.push_back(p);
            } else if (Accepts(*p.a, *p.b)) {
                next.push_back(p);
            } else {
                exits.push_back(p);
            }
        }
        // With involved {1-2, 1-3} and found {1-3, 1-4}, the exit is 1-2 and the enter is 1-4,
        // while 1-3 carries on without an event.
        std::set_difference(involved.begin(), involved.end(), found.begin(), found.end(),
                            std::back_inserter(exits), KeyLess);
        std::set_difference(found.begin(), found.end(), involved.begin(), involved.end(),
                            std::back_inserter(enters), KeyLess);
        // The list holds two sorted runs, the pairs no longer accepted and then the vanished ones,
        // so it is sorted again as a whole.
        std::sort(exits.begin(), exits.end(), KeyLess);

        pairs.clear();
        // The two inputs share no pair: those in `next` have no changed collider, those in `found`
        // have at least one.
        std::merge(next.begin(), next.end(), found.begin(), found.end(), std::back_inserter(pairs),
                   KeyLess);

        // Cleared only now, because IsChanged reads the slots while the old pairs are sorted out
        // above.
        for (Collider* c : changed) {
            if (c) {
                Body(*c).changedSlot = -1;
            }
        }
        ReleaseIfLarge(changed);

        // Exits are queued ahead of enters, so a step reports the contacts that ended before those
        // that began.
        for (const Pair& p : exits) {
            --Body(*p.a).pairCount;
            --Body(*p.b).pairCount;
            events.push_back(MakeEvent(p, false));
        }
        for (const Pair& p : enters) {
            ++Body(*p.a).pairCount;
            ++Body(*p.b).pairCount;
            events.push_back(MakeEvent(p, true));
        }
        stats.exits = static_cast<int>(exits.size());
        stats.enters = static_cast<int>(enters.size());
    }

    // The epochs are taken when the change is found; a later departure of either collider makes
    // them differ.
    static TriggerEvent MakeEvent(const Pair& p, bool enter) {
        return {.a = p.a,
                .b = p.b,
                .lifeA = p.a->lifeToken(),
                .lifeB = p.b->lifeToken(),
                .epochA = Body(*p.a).epoch,
                .epochB = Body(*p.b).epoch,
                .enter = enter};
    }

    bool StillValid(const TriggerEvent& e) {
        // The tokens must be checked first: the collider pointers may be followed only if both are
        // alive.
        if (!e.lifeA->alive || !e.lifeB->alive) {
            return false;
        }
        const ColliderBody& a = Body(*e.a);
        const ColliderBody& b = Body(*e.b);
        // Being in this world is not enough: a collider disabled and enabled again by a callback
        // is back in it, but with a higher epoch.
        return a.world == &world && b.world == &world && a.epoch == e.epochA &&
               b.epoch == e.epochB && !e.a->object().destroyPending() &&
               !e.b->object().destroyPending();
    }

    // Tells the active components of both objects about the contact, the side with the lower id
    // first.
    void Deliver(const TriggerEvent& e) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a : e.b;
            Collider* other = side == 0 ? e.b : e.a;
            if (other->_contactsByCell) {
                continue;  // the grid tells its cells' contacts to `self` itself
            }
            // By index: a callback may add components to the object.
            for (size_t i = 0;; ++i) {
                // Checked before each receiver, because the callback just made may have destroyed
                // or disabled either side; the rest of the event is then dropped.
                if (!StillValid(e)) {
                    return;
                }
                // Fetched again on each pass, since a callback that adds a component may move the
                // list's storage.
                const auto& components = self->object().components();
                if (i >= components.size()) {
                    break;
                }
                Component* receiver = components[i].get();
                if (!receiver->isActiveAndEnabled()) {
                    continue;
                }
                if (e.enter) {
                    receiver->OnTriggerEnter(*other);
                } else {
                    receiver->OnTriggerExit(*other);
                }
            }
        }
    }

    void Dispatch() {
        // Over a snapshot: whatever the callbacks change shows in the next step's events.
        std::vector<TriggerEvent> batch;
        batch.swap(events);
        for (const TriggerEvent& e : batch) {
            Deliver(e);
        }
        // Releases the life tokens but keeps the capacity, which the swap hands back for the next
        // step.
        batch.clear();
        if (events.empty()) {
            events.swap(batch);
        }
    }

    // Calls `fn` for colliders in either tree, not for pending ones. The trees are being walked,
    // so `fn` must not insert or remove leaves.
    void ForEachInTrees(void (*fn)(Impl&, Collider&)) {
        struct Each final : btDbvt::ICollide {
            Impl& impl;
            void (*fn)(Impl&, Collider&);
            Each(Impl& i, void (*f)(Impl&, Collider&)) : impl(i), fn(f) {}
            void Process(const btDbvtNode* leaf) override {
                fn(impl, *static_cast<Collider*>(leaf->data));
            }
        } each(*this, fn);
        // enumLeaves reads the node it is given, so an empty tree has to be skipped.
        if (staticTree.m_root) {
            btDbvt::enumLeaves(staticTree.m_root, each);
        }
        if (movingTree.m_root) {
            btDbvt::enumLeaves(movingTree.m_root, each);
        }
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(*this)) {
    if (_current) {
        Log::Warning("[physics] a second physics world was created; colliders join the new one");
    }
    _current = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Resets a collider that outlives the world, so that its hooks and destructor find no world to
    // call. It captures nothing, which lets it convert to the function pointer ForEachInTrees
    // takes.
    auto detach = [](Impl& impl, Collider& c) {
        ColliderBody& b = Impl::Body(c);
        b.world = nullptr;
        b.leaf = nullptr;
        b.state = BodyState::Off;
        b.queueSlot = b.changedSlot = -1;
        b.pairCount = 0;
        b.provisional = false;
        ++b.epoch;
        if (c.transform().changeListener() == &impl.world) {
            c.transform().SetChangeListener(nullptr);
        }
    };
    // Pending colliders have no leaf yet, so the walk over the trees would miss them.
    for (Collider* c : _impl->pending) {
        if (c) {
            detach(*_impl, *c);
        }
    }
    _impl->ForEachInTrees(detach);
    // A newer world may have taken over as current and must stay so.
    if (_current == this) {
        _current = nullptr;
    }
}

// Only queues the collider: its pose, its tree and its pairs are settled by the next Sync. A
// collider that already belongs to a world is left alone.
void PhysicsWorld::Add(Collider& c) {
    ColliderBody& b = c._body;
    if (b.world) {
        return;
    }
    b.world = this;
    b.state = BodyState::Pending;
    b.queueSlot = static_cast<int32_t>(_impl->pending.size());
    _impl->pending.push_back(&c);
    Transform& t = c.transform();
    if (TransformListener* l = t.changeListener(); l && l != this) {
        Log::Warning("[physics] \"" + c.object().name() +
                     "\" had another transform listener; its collider takes it over");
    }
    // A transform has one listener, shared by the colliders of its object; OnTransformChanged
    // finds them through the component list.
    t.SetChangeListener(this);
}

// Takes the collider out of whichever queues, tree and pairs hold it. Its pairs vanish without
// exit events being queued here, and events already waiting for it become invalid.
void PhysicsWorld::Remove(Collider& c, bool objectDying) {
    ColliderBody& b = c._body;
    if (b.world != this) {
        return;
    }
    Impl& impl = *_impl;
    if (b.state == BodyState::Pending) {
        // Erasing would shift the later entries and make the slots stored in their colliders
        // wrong.
        impl.pending[static_cast<size_t>(b.queueSlot)] = nullptr;
    } else {
        if (b.queueSlot >= 0) {
            impl.moved[static_cast<size_t>(b.queueSlot)] = nullptr;
        }
        impl.TreeOf(b.state).remove(b.leaf);
    }
    if (b.changedSlot >= 0) {
        impl.changed[static_cast<size_t>(b.changedSlot)] = nullptr;
    }
    if (b.provisional) {
        // No slot is kept for this list, so the entry has to be searched for.
        std::replace(impl.provisionals.begin(), impl.provisionals.end(), &c,
                     static_cast<Collider*>(nullptr));
        b.provisional = false;
    }
    // The count spares colliders without contacts a scan of the whole pair list.
    if (b.pairCount > 0) {
        std::erase_if(impl.pairs, [&](const Pair& p) {
            if (p.a != &c && p.b != &c) {
                return false;
            }
            // The partner stays in the world, so its count must go down with the erased pair.
            --Impl::Body(p.a == &c ? *p.b : *p.a).pairCount;
            return true;
        });
    }
    b.world = nullptr;
    b.leaf = nullptr;
    b.state = BodyState::Off;
    b.queueSlot = b.changedSlot = -1;
    b.pairCount = 0;
    b.requery = false;
    // Makes StillValid refuse events recorded before this departure, even if the collider joins
    // again.
    ++b.epoch;

    Transform& t = c.transform();
    if (t.changeListener() != this) {
        return;
    }
    // When the object is being torn down its component list is not read, and the listener is
    // dropped straight away.
    if (!objectDying) {
        for (const auto& comp : c.object().components()) {
            auto* other = dynamic_cast<Collider*>(comp.get());
            if (other && other != &c && other->_body.world == this) {
                return;  // the object's other collider still follows the transform
            }
        }
    }
    t.SetChangeListener(nullptr);
}

// A pending collider needs no entry, since its shape and flags are read when it joins.
void PhysicsWorld::ShapeChanged(Collider& c, bool requery) {
    ColliderBody& b = c._body;
    if (b.world != this || b.state == BodyState::Pending) {
        return;
    }
    // Combined with the earlier value, so a plain shape change does not cancel a recomputation
    // already asked for.
    b.requery = b.requery || requery;
    _impl->QueueMoved(c);
}

// Only queues the colliders; several writes to a transform between two syncs cost a single box
// computation.
void PhysicsWorld::OnTransformChanged(Transform& transform) {
    for (const auto& comp : transform.object().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->_body.world != this || c->_body.state == BodyState::Pending) {
            continue;  // a pending collider reads its pose when it joins
        }
        _impl->QueueMoved(*c);
    }
}

void PhysicsWorld::SyncTransforms() {
    _impl->Sync(nullptr);
}

void PhysicsWorld::OnFrameEnd() {
    // The list size includes null entries, so it serves as a cheap first test before the real
    // count.
    if (_impl->pending.size() >= kBulkJoin && _impl->pendingCount() >= kBulkJoin) {
        _impl->Sync(nullptr, true);
    }
}

// Runs one step in a fixed order: the trees are brought up to date, pairs are compared against
// them, callbacks run, and step listeners hear of it last.
void PhysicsWorld::OnFixedStep(float /*dt*/) {
    // A nested step would rework the pair lists in the middle of delivery, so it is refused.
    if (_stepping) {
        Log::Error("[physics] a physics step was started from inside a trigger callback");
        return;
    }
    _stepping = true;
    ++_stepCount;
    _lastStep = {};
    _impl->Sync(&_lastStep);
    _impl->ComparePairs(_lastStep);
    _impl->Dispatch();
    // A listener may add or remove listeners. The copy keeps the loop valid, the search skips
    // those removed meanwhile, and added ones wait for the next step.
    const std::vector<PhysicsStepListener*> listeners = _stepListeners;
    for (PhysicsStepListener* l : listeners) {
        if (std::find(_stepListeners.begin(), _stepListeners.end(), l) != _stepListeners.end()) {
            l->AfterPhysicsStep();
        }
    }
    _stepping = false;
}

void PhysicsWorld::AddStepListener(PhysicsStepListener& listener) {
    // Adding a listener twice has no further effect, so it is called once a step.
    if (std::find(_stepListeners.begin(), _stepListeners.end(), &listener) ==
        _stepListeners.end()) {
        _stepListeners.push_back(&listener);
    }
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener& listener) {
    std::erase(_stepListeners, &listener);
}

// Finds the nearest hit among the colliders the mask and the trigger setting let through. The
// direction may have any usable length, and distances are in world units.
bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, TriggerQuery triggers) {
    hit = {};
    const float length = direction.Length();
    // Written as negations so that NaN fails too, as do a null direction and a negative distance.
    if (!(length > 1e-12f) || !(maxDistance >= 0)) {
        return false;
    }
    const Vec3 dir = direction / length;
    // An infinite distance is capped, which keeps the end point of the ray finite.
    const float reach = std::min(maxDistance, 1e30f);
    // Colliders that joined or moved since the last step are hit where they stand now.
    _impl->Sync(nullptr);

    struct RayQuery final : btDbvt::ICollide {
        Vec3 origin;
        Vec3 dir;
        float reach;
        uint32_t layerMask;
        TriggerQuery triggers;
        RaycastHit* best;
        // Called for leaves whose volume the ray may meet, in no order of distance, so each hit is
        // compared with the best so far.
        void Process(const btDbvtNode* leaf) override {
            auto* c = static_cast<Collider*>(leaf->data);
            if ((layerMask & (1u << LayerIndex(*c))) == 0 ||
                (triggers == TriggerQuery::Ignore && c->isTrigger())) {
                return;
            }
            float distance = 0;
            Vec3 normal;
            // A collider made of cells is hit where one of its cells is, as a collider per
            // cell would be.
            const bool hits =
                c->_contactsByCell
                    ? c->RaycastCells(origin, dir, reach, distance, normal)
                    : Impl::Body(*c).box.Raycast(origin, dir, reach, distance, normal);
            if (!hits) {
                return;
            }
            // Equal distances go to the older collider, so the answer does not depend on
            // the trees' shapes.
            if (best->collider && (distance > best->distance || (distance == best->distance &&
                                                                 c->id() > best->collider->id()))) {
                return;
            }
            *best = {c, origin + dir * distance, normal, distance};
        }
    } query;
    query.origin = origin;
    query.dir = dir;
    query.reach = reach;
    query.layerMask = layerMask;
    query.triggers = triggers;
    query.best = &hit;

    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    // A zero component takes a very large number in place of a division by zero.
    const btVector3 inverse(dir.x == 0 ? BT_LARGE_FLOAT : 1 / dir.x,
                            dir.y == 0 ? BT_LARGE_FLOAT : 1 / dir.y,
                            dir.z == 0 ? BT_LARGE_FLOAT : 1 / dir.z);
    unsigned signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
    const btVector3 zero(0, 0, 0);
    // The trees reject boxes that start exactly at the reach; the exact test decides those.
    const float treeReach = reach * (1 + 1e-5f) + 1e-5f;
    // Both trees feed the same best hit, so the nearer one wins whichever tree it is in.
    for (btDbvt* tree : {&_impl->staticTree, &_impl->movingTree}) {
        tree->rayTestInternal(tree->m_root, from, to, inverse, signs, treeReach, zero, zero,
                              _impl->rayStack, query);
    }
    return hit.collider != nullptr;
}

// Pairs that become forbidden need no work here: the next step's Accepts test turns them into
// exits.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::Error("[physics] IgnoreLayerCollision: layers must be 0..31, got " +
                   std::to_string(layerA) + " and " + std::to_string(layerB));
        return;
    }
    uint32_t* m = _impl->ignoreLayers;
    if (ignore) {
        // For layers 2 and 5, row 2 gets bit 5 and row 5 gets bit 2.
        m[layerA] |= 1u << layerB;
        m[layerB] |= 1u << layerA;
    } else {
        m[layerA] &= ~(1u << layerB);
        m[layerB] &= ~(1u << layerA);
    }
    // Pairs that the matrix now allows form at the next step; static ones never pair with
    // each other, so recomputing the moving colliders covers every pair.
    struct Requery final : btDbvt::ICollide {
        Impl& impl;
        explicit Requery(Impl& i) : impl(i) {}
        void Process(const btDbvtNode* leaf) override {
            auto* c = static_cast<Collider*>(leaf->data);
            // Without the flag Sync would skip these colliders, as their boxes have not changed.
            Impl::Body(*c).requery = true;
            impl.QueueMoved(*c);
        }
    } requery(*_impl);
    if (_impl->movingTree.m_root) {
        btDbvt::enumLeaves(_impl->movingTree.m_root, requery);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        // Layers out of range are reported as not ignored.
        return false;
    }
    return !_impl->LayersCollide(layerA, layerB);
}

// Counts the leaves as of the last sync, so pending colliders appear in neither tree's count.
int PhysicsWorld::staticColliderCount() const {
    return _impl->staticTree.m_leaves;
}
int PhysicsWorld::movingColliderCount() const {
    return _impl->movingTree.m_leaves;
}

int PhysicsWorld::pendingColliderCount() const {
    // Null entries stand for colliders that left while waiting.
    return static_cast<int>(std::count_if(_impl->pending.begin(), _impl->pending.end(),
                                          [](const Collider* c) { return c != nullptr; }));
}

// The pairs found by the last step, less those dropped since by colliders that left.
int PhysicsWorld::pairCount() const {
    return static_cast<int>(_impl->pairs.size());
}

}  // namespace furrow
