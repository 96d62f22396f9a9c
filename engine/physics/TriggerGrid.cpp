/*
 * Keeps many box-shaped cells in one trigger collider and works out which of them another collider
 * touches. The enter and exit calls the grid receives just maintain a list of visitors; while
 * there are any, AfterPhysicsStep compares the cells a visitor overlaps now with those it had
 * before, and passes the differences to Deliver. Cell queries go through buckets over the grid's
 * local x and z, built at the first query after a cell is added. Cells are known by their index,
 * which stays valid because a removed cell keeps its place and just loses its object.
 */
#include "engine/physics/TriggerGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/SceneObject.h"

namespace furrow {
namespace {

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
Vec3 Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
Vec3 Mul(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

}  // namespace

TriggerGrid::TriggerGrid() {
    // As a trigger itself, the grid forms pairs with solid colliders as well as with other
    // triggers.
    SetTrigger(true);
    _contactsByCell = true;
}

// A copy has the cells but none of the contacts; it listens once it meets something.
TriggerGrid::TriggerGrid(const TriggerGrid& other)
    : Collider(other),
      PhysicsStepListener(other),
      _cells(other._cells),
      _halfSizes(other._halfSizes),
      _lo(other._lo),
      _hi(other._hi) {}

TriggerGrid::~TriggerGrid() {
    // The world holds a plain pointer to its listeners, so the grid has to leave the list before
    // it is gone.
    Listen(false);
}

// Joining uses the current world, leaving uses the one that was joined. A call that changes
// nothing returns early, so callers need not track the state; joining without a world also does
// nothing.
void TriggerGrid::Listen(bool on) {
    PhysicsWorld* world = on ? PhysicsWorld::Current() : _listening;
    if (on == (_listening != nullptr) || !world) {
        return;
    }
    if (on) {
        world->AddStepListener(*this);
        _listening = world;
    } else {
        // A world that went first took its listeners with it.
        if (PhysicsWorld::Current() == world) {
            world->RemoveStepListener(*this);
        }
        _listening = nullptr;
    }
}

// Stores the cell in the grid's local space and returns its index. The pose of `obj` is read once,
// here: the cell follows later moves of the grid, not of the object. The object's rotation does
// not enter the size, so the box is aligned with the grid's axes.
int TriggerGrid::AddCell(SceneObject& obj, Vec3 center, Vec3 size) {
    const Transform& grid = transform();
    const Transform& t = obj.transform();
    const Vec3 gridScale = Abs(grid.lossyScale());
    // A grid scale of almost zero counts as 1, which keeps the division finite.
    auto safe = [](float s) { return s > 1e-9f ? s : 1.0f; };
    const Vec3 ratio = Mul(Abs(t.lossyScale()),
                           {1 / safe(gridScale.x), 1 / safe(gridScale.y), 1 / safe(gridScale.z)});
    // With an object scale of 3, a grid scale of 2 and a size of 4, the ratio is 1.5 and the half
    // size 3; CellWorldBox multiplies by the grid's 2 again and gets 6, half of the 12 units the
    // cell spans in the world.
    const Vec3 half = Mul(Abs(size), ratio) * 0.5f;
    auto same = [&](Vec3 h) { return h.x == half.x && h.y == half.y && h.z == half.z; };
    // Cells come in a few sizes, and mostly in runs of one: the newest sizes are looked up,
    // and a size met again after many others is simply kept twice.
    const auto recent = _halfSizes.end() -
                        std::min<std::ptrdiff_t>(8, static_cast<std::ptrdiff_t>(_halfSizes.size()));
    auto known = std::find_if(recent, _halfSizes.end(), same);
    if (known == _halfSizes.end()) {
        _halfSizes.push_back(half);
        // Taken anew because push_back may have moved the storage and invalidated the iterators.
        known = _halfSizes.end() - 1;
    }
    Cell cell;
    cell.object = &obj;
    cell.center = grid.InverseTransformPoint(t.TransformPoint(center));
    cell.size = static_cast<uint32_t>(known - _halfSizes.begin());
    // The first cell sets the bounds and later ones can only widen them; removing or disabling a
    // cell does not shrink them.
    _lo = _cells.empty() ? cell.center - half : Min(_lo, cell.center - half);
    _hi = _cells.empty() ? cell.center + half : Max(_hi, cell.center + half);
    _cells.push_back(cell);
    _indexed = false;
    ShapeChanged();
    return static_cast<int>(_cells.size()) - 1;
}

SceneObject* TriggerGrid::CellObject(int cell) const {
    return cell >= 0 && cell < cellCount() ? _cells[static_cast<size_t>(cell)].object : nullptr;
}

bool TriggerGrid::CellEnabled(int cell) const {
    return CellObject(cell) && _cells[static_cast<size_t>(cell)].enabled;
}

// A cell switched on again is found by the next overlap query, so a visitor still standing in it
// gets a fresh enter. The buckets hold disabled cells too, so nothing has to be rebuilt.
void TriggerGrid::SetCellEnabled(int cell, bool enabled) {
    if (!CellObject(cell)) {
        return;
    }
    _cells[static_cast<size_t>(cell)].enabled = enabled ? 1 : 0;
    if (!enabled) {
        // Left without an exit, like a collider switched off.
        for (Visitor& v : _visitors) {
            auto it = std::lower_bound(v.cells.begin(), v.cells.end(), cell);
            if (it != v.cells.end() && *it == cell) {
                // Erasing keeps the list sorted, as the binary search here and the set differences
                // in AfterPhysicsStep require.
                v.cells.erase(it);
            }
        }
    }
}

void TriggerGrid::RemoveCell(int cell) {
    // Must come before the object is cleared: SetCellEnabled ignores a cell without an object, and
    // the index would stay in the visitors' lists.
    SetCellEnabled(cell, false);
    if (cell >= 0 && cell < cellCount()) {
        _cells[static_cast<size_t>(cell)].object = nullptr;
    }
}

// An index outside the list throws std::out_of_range; a removed or disabled cell still gives its
// box.
OrientedBox TriggerGrid::CellWorldBox(int cell) const {
    const Cell& c = _cells.at(static_cast<size_t>(cell));
    const Transform& t = transform();
    return {t.TransformPoint(c.center), t.rotation(), Mul(HalfSize(c), Abs(t.lossyScale()))};
}

// One box around all the cells, turned and scaled with the grid. It also covers the gaps between
// cells, so meeting it does not yet mean meeting a cell.
OrientedBox TriggerGrid::ComputeWorldBox() const {
    const Transform& t = transform();
    const Vec3 center = (_lo + _hi) * 0.5f;
    return {t.TransformPoint(center), t.rotation(), Mul((_hi - _lo) * 0.5f, Abs(t.lossyScale()))};
}

// Without a hit, `distance` and `normal` keep the caller's values. Of cells hit at the same
// distance the lowest index wins, because the list is sorted and a later one must be strictly
// nearer.
bool TriggerGrid::RaycastCells(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                               Vec3& normal) const {
    // The cells around the ray's reach, each tested exactly.
    const Vec3 end = origin + direction * maxDistance;
    const Vec3 lo = Min(origin, end), hi = Max(origin, end);
    std::vector<int> cells;
    CellsOverlapping({(lo + hi) * 0.5f, Quat::Identity(), (hi - lo) * 0.5f}, cells);
    bool hit = false;
    for (int cell : cells) {
        float d = 0;
        Vec3 n;
        if (CellWorldBox(cell).Raycast(origin, direction, maxDistance, d, n) &&
            (!hit || d < distance)) {
            hit = true;
            distance = d;
            normal = n;
        }
    }
    return hit;
}

// While Deliver is calling a component this is the object of the cell concerned, which lets a
// receiver tell the cells of one grid apart. When `_contact` names no cell, it is the grid's own
// object.
SceneObject& TriggerGrid::contactObject() const {
    SceneObject* cell = CellObject(_contact);
    return cell ? *cell : object();
}

// The lists are updated before events are delivered, so a callback already sees the cells as they
// are after the step.
std::vector<int> TriggerGrid::ContactsOf(const Collider& other) const {
    for (const Visitor& v : _visitors) {
        if (v.collider.Get() == &other && !v.leaving) {
            return v.cells;
        }
    }
    return {};
}

namespace {

// The bucket of a coordinate `from` the grid's low edge, kept inside 0..count-1 (NaN: 0).
int BucketAt(float from, float bucket, int count) {
    // Clamping puts coordinates beyond either edge into the border buckets: with buckets 2 wide
    // and a count of 3, 7.5 gives 3 and is cut to 2, while -1 gives 0. The comparison is negated
    // so that NaN takes the first branch instead of reaching the cast.
    const float at = std::floor(from / bucket);
    if (!(at > 0)) {
        return 0;
    }
    return at >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(at);
}

}  // namespace

int TriggerGrid::BucketColumn(float x) const {
    return BucketAt(x - _lo.x, _bucket, _columns);
}

int TriggerGrid::BucketRow(float z) const {
    return BucketAt(z - _lo.z, _bucket, _rows);
}

void TriggerGrid::IndexCells() const {
    if (_indexed) {
        return;
    }
    _indexed = true;
    // A bucket is as wide as the widest cell, so a cell meets only the buckets next to the
    // one of its centre. Cells far apart would make a sparse grid of many empty buckets:
    // buckets grow until there are no more than about two per cell.
    float largest = 0;
    for (const Vec3& h : _halfSizes) {
        largest = std::max({largest, h.x * 2, h.z * 2});
    }
    _bucket = largest > 1e-6f ? largest : 1.0f;
    const double most = std::max(64.0, 2.0 * static_cast<double>(_cells.size()));
    auto count = [&](float extent) {
        // An extent of 10 with buckets 2 wide gives 6, the extra one holding the far edge. A flat
        // or non-finite extent counts as one bucket, which also lets the loop below end.
        return std::isfinite(extent) && extent > 0 ? std::floor(extent / _bucket) + 1 : 1.0;
    };
    // For 100 cells the limit is 200. Spread over 1000 by 1000 with a widest cell of 2, the width
    // doubles up to 128, where 8 by 8 buckets fit; at 64 there were still 256.
    while (count(_hi.x - _lo.x) * count(_hi.z - _lo.z) > most) {
        _bucket *= 2;
    }
    _columns = _cells.empty() ? 0 : static_cast<int>(count(_hi.x - _lo.x));
    _rows = _cells.empty() ? 0 : static_cast<int>(count(_hi.z - _lo.z));
    const auto buckets = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
    _bucketStart.assign(buckets + 1, 0);
    _bucketCells.assign(_cells.size(), 0);
    auto bucketOf = [&](const Cell& c) {
        return static_cast<size_t>(BucketRow(c.center.z)) * static_cast<size_t>(_columns) +
               static_cast<size_t>(BucketColumn(c.center.x));
    };
    for (const Cell& c : _cells) {
        // Counts go one slot further on, so that the running sum turns them into start offsets:
        // buckets of 2, 0 and 3 cells give 0, 2, 0, 3 and then 0, 2, 2, 5. Bucket b owns the
        // entries from its own start up to the next one.
        ++_bucketStart[bucketOf(c) + 1];
    }
    for (size_t b = 0; b < buckets; ++b) {
        _bucketStart[b + 1] += _bucketStart[b];
    }
    // Filled in cell order, so each bucket lists its cells sorted.
    std::vector<uint32_t> next(_bucketStart.begin(), _bucketStart.end() - 1);
    for (size_t i = 0; i < _cells.size(); ++i) {
        _bucketCells[next[bucketOf(_cells[i])]++] = static_cast<int32_t>(i);
    }
}

// Fills `out` with the enabled cells that overlap a world-space box, in ascending order. Each cell
// sits in the one bucket of its centre, so none is listed twice.
void TriggerGrid::CellsOverlapping(const OrientedBox& box, std::vector<int>& out) const {
    out.clear();
    IndexCells();
    // The box in the grid's space, as an axis-aligned range of buckets.
    const Transform& t = transform();
    Vec3 lo, hi;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p = box.center;
        for (int axis = 0; axis < 3; ++axis) {
            const float h = axis == 0   ? box.halfExtents.x
                            : axis == 1 ? box.halfExtents.y
                                        : box.halfExtents.z;
            // The bits of `corner` choose the signs: 5 is +x, -y, +z. All eight corners are needed
            // because the box may be turned against the grid.
            p = p + box.Axis(axis) * ((corner >> axis) & 1 ? h : -h);
        }
        const Vec3 local = t.InverseTransformPoint(p);
        lo = corner == 0 ? local : Min(lo, local);
        hi = corner == 0 ? local : Max(hi, local);
    }
    // Also keeps an empty grid, which has no buckets, away from the lookups below.
    if (_cells.empty() || hi.x < _lo.x || lo.x > _hi.x || hi.y < _lo.y || lo.y > _hi.y ||
        hi.z < _lo.z || lo.z > _hi.z) {
        return;
    }
    // A cell's centre lies at most half a bucket outside the box's reach.
    const float half = _bucket * 0.5f;
    // With buckets 2 wide from 0, a box from 6.5 to 7 lies in bucket 3, yet a cell centred at 5.8
    // reaches 6.8 from bucket 2. Widening by 1 starts the range at 5.5 and includes it.
    const int x0 = BucketColumn(lo.x - half), x1 = BucketColumn(hi.x + half);
    const int z0 = BucketRow(lo.z - half), z1 = BucketRow(hi.z + half);
    for (int iz = z0; iz <= z1; ++iz) {
        for (int ix = x0; ix <= x1; ++ix) {
            const size_t b =
                static_cast<size_t>(iz) * static_cast<size_t>(_columns) + static_cast<size_t>(ix);
            for (uint32_t e = _bucketStart[b]; e < _bucketStart[b + 1]; ++e) {
                const int cell = _bucketCells[e];
                const Cell& c = _cells[static_cast<size_t>(cell)];
                if (c.object && c.enabled && CellWorldBox(cell).Overlaps(box)) {
                    out.push_back(cell);
                }
            }
        }
    }
    // Buckets are visited row by row, so the indices arrive out of order, and the comparisons in
    // AfterPhysicsStep need them sorted.
    std::sort(out.begin(), out.end());
}

void TriggerGrid::OnTriggerEnter(Collider& other) {
    for (Visitor& v : _visitors) {
        if (v.collider.Get() == &other) {
            // A visitor that left and came back before its exit was handled keeps its cells, so
            // those it still touches give no second enter.
            v.leaving = false;
            return;
        }
    }
    _visitors.push_back({Ref<Collider>(&other), {}, false});
    Listen(true);
}

void TriggerGrid::OnTriggerExit(Collider& other) {
    for (Visitor& v : _visitors) {
        if (v.collider.Get() == &other) {
            // The entry stays until AfterPhysicsStep, which still needs its cell list to send the
            // exits.
            v.leaving = true;
        }
    }
}

void TriggerGrid::AfterPhysicsStep() {
    _exits.clear();
    _enters.clear();
    for (Visitor& v : _visitors) {
        Collider* other = v.collider.Get();
        // One that left the world or went away leaves its cells without exits.
        if (!other || !other->inWorld() || !other->isActiveAndEnabled() || !isActiveAndEnabled()) {
            v.cells.clear();
            v.leaving = true;
            continue;
        }
        if (v.leaving) {
            // An empty new list turns every cell the visitor still had into an exit.
            _scratch.clear();
        } else {
            CellsOverlapping(other->worldBox(), _scratch);
        }
        if (_scratch == v.cells) {
            continue;
        }
        _gone.clear();
        _met.clear();
        // A visitor going from cells 2, 5, 6 to 5, 6, 9 has 2 gone and 9 met; 5 and 6 give no
        // event.
        std::set_difference(v.cells.begin(), v.cells.end(), _scratch.begin(), _scratch.end(),
                            std::back_inserter(_gone));
        std::set_difference(_scratch.begin(), _scratch.end(), v.cells.begin(), v.cells.end(),
                            std::back_inserter(_met));
        for (int cell : _gone) {
            _exits.push_back({other, other->lifeToken(), cell, false});
        }
        for (int cell : _met) {
            _enters.push_back({other, other->lifeToken(), cell, true});
        }
        v.cells.swap(_scratch);
    }
    // Done before any callback runs; the events carry all that delivery needs, so they do not
    // depend on these entries.
    std::erase_if(_visitors, [](const Visitor& v) { return v.leaving; });

    auto byOrder = [](const Event& a, const Event& b) {
        return a.id != b.id ? a.id < b.id : a.cell < b.cell;
    };
    std::stable_sort(_exits.begin(), _exits.end(), byOrder);
    std::stable_sort(_enters.begin(), _enters.end(), byOrder);
    // Calls may switch cells and colliders off: each is checked again as its turn comes.
    for (std::vector<Event>* list : {&_exits, &_enters}) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Event e = (*list)[i];
            // The collider may have been destroyed by an earlier call, so its life token is asked
            // before the pointer is followed.
            if (e.life->alive) {
                Deliver(*e.other, e.cell, e.enter);
            }
        }
    }
    if (_visitors.empty()) {
        Listen(false);
    }
}

void TriggerGrid::Deliver(Collider& other, int cell, bool enter) {
    // Skipped when a call before it switched the cell or the other off.
    auto valid = [&] {
        // An exit is still delivered for a cell that was disabled, but not for one that was
        // removed, as there is no object left to tell.
        return other.inWorld() && other.isActiveAndEnabled() && !other.object().destroyPending() &&
               (!enter || CellEnabled(cell)) && CellObject(cell) &&
               !CellObject(cell)->destroyPending();
    };
    if (!valid()) {
        return;
    }
    // The cell's object first, then the other's, each component by index: a call may add
    // components.
    for (int side = 0; side < 2; ++side) {
        for (size_t i = 0;; ++i) {
            // Asked again before each component, since the one just called may have disabled the
            // cell or the other collider; the remaining receivers are then skipped.
            if (!valid()) {
                return;
            }
            SceneObject& target = side == 0 ? *CellObject(cell) : other.object();
            const auto& components = target.components();
            if (i >= components.size()) {
                break;
            }
            Component* receiver = components[i].get();
            if (!receiver->isActiveAndEnabled()) {
                continue;
            }
            // Saved and put back rather than cleared, so that a delivery nested inside a callback
            // leaves the outer one's cell in place.
            const int previous = _contact;
            _contact = cell;
            if (side == 0) {
                enter ? receiver->OnTriggerEnter(other) : receiver->OnTriggerExit(other);
            } else {
                enter ? receiver->OnTriggerEnter(*this) : receiver->OnTriggerExit(*this);
            }
            _contact = previous;
        }
    }
}

}  // namespace furrow
