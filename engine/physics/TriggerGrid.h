#pragma once
// TriggerGrid: many small trigger boxes (cells) under one collider, each standing for an
// object of its own. A field of crop tiles is one grid: one proxy in the physics trees for
// the whole field instead of a collider per tile.
//
// The grid meets other colliders as one box around its cells. For every collider that
// overlaps it, each physics step finds the cells whose exact boxes it overlaps and compares
// them with the step before: a cell newly met calls OnTriggerEnter, one left calls
// OnTriggerExit, on the enabled components of the cell's object (given the other collider)
// and of the other collider's object (given the grid; contactObject() names the cell's
// object during that call). Exits of a step come before its enters. The other collider's
// object hears nothing of the grid as a whole. A cell that is switched
// off, or whose object is gone, leaves its contacts with no exit, and enters afresh when it
// is switched on again; so does a collider that leaves the world.
//
// Ray casts meet the grid where they meet one of its enabled cells. Cells are boxes in the
// grid object's local space and follow it; they do not follow their
// objects' own moves. Cell contacts are computed after the step's other contacts.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace furrow {

class TriggerGrid final : public Collider, public PhysicsStepListener {
public:
    TriggerGrid();
    TriggerGrid(const TriggerGrid& other);
    ~TriggerGrid() override;

    // A cell for `object`: a box of `size` around `center`, both in `object`'s local space,
    // taken into the grid's space as the two stand now (axes assumed aligned). Returns the
    // cell's index.
    int AddCell(SceneObject& object, Vec3 center, Vec3 size);
    int cellCount() const { return static_cast<int>(_cells.size()); }
    // Room for `count` cells, so a grid of known size holds no spare.
    void Reserve(int count) { _cells.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    // Null once the cell was removed.
    SceneObject* CellObject(int cell) const;
    bool CellEnabled(int cell) const;
    void SetCellEnabled(int cell, bool enabled);
    // The object went away: the cell takes part in nothing any more.
    void RemoveCell(int cell);
    // The cell's box in world space.
    OrientedBox CellWorldBox(int cell) const;
    // The cells in contact with `other` as of the last step, in index order.
    std::vector<int> ContactsOf(const Collider& other) const;

    // During a cell's contact call, the cell's object; otherwise the grid's own.
    SceneObject& contactObject() const override;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void AfterPhysicsStep() override;

protected:
    OrientedBox ComputeWorldBox() const override;
    bool RaycastCells(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                      Vec3& normal) const override;

private:
    // A field has thousands of cells of one or two sizes: a cell names its size in a
    // table of the grid's sizes, and packs its switch beside that.
    struct Cell {
        SceneObject* object = nullptr;
        Vec3 center;  // in the grid's space
        uint32_t size : 31 = 0;
        uint32_t enabled : 1 = 1;
    };
    struct Visitor {
        Ref<Collider> collider;
        std::vector<int> cells;  // in contact, sorted
        bool leaving = false;
    };

    void Listen(bool on);
    // The enabled cells whose boxes overlap `box`, sorted.
    void CellsOverlapping(const OrientedBox& box, std::vector<int>& out) const;
    void Deliver(Collider& other, int cell, bool enter);

    // Cells by square buckets of the grid's x-z plane, so a lookup visits only the buckets
    // that a box covers: (bucket key, cell), sorted.
    Vec3 HalfSize(const Cell& cell) const { return _halfSizes[cell.size]; }
    // Cells sorted by the bucket of a square grid over them that holds their centre.
    void IndexCells() const;
    int BucketColumn(float x) const;
    int BucketRow(float z) const;

    std::vector<Cell> _cells;
    std::vector<Vec3> _halfSizes;
    mutable std::vector<uint32_t> _bucketStart;  // per bucket, its first entry in _bucketCells
    mutable std::vector<int32_t> _bucketCells;
    mutable float _bucket = 1;
    mutable int _columns = 0, _rows = 0;
    mutable bool _indexed = false;
    struct Event {
        Collider* other;
        LifePtr life;
        int cell;
        bool enter;
        uint32_t id = other->id();
    };

    std::vector<Visitor> _visitors;
    // Kept between steps so a step allocates nothing once they have grown.
    std::vector<int> _scratch, _gone, _met;
    std::vector<Event> _exits, _enters;
    Vec3 _lo, _hi;  // around every cell, in the grid's space
    PhysicsWorld* _listening = nullptr;
    int _contact = -1;
};

}  // namespace furrow
