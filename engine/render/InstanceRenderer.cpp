/*
 * Stores instances as compact matrices plus one look index per layer, and turns them into
 * per-batch matrix lists on demand. Changes only set flags and move the set's revision: SetLook
 * and SetMatrix mark the batches of the looks involved, and Batches() later recounts and gives the
 * marked ones new revisions. Instances() runs Batches() first and then gathers one batch's
 * matrices if they are out of date. Bounds follow the same lazy path, from mesh to look to the
 * whole set, and are worked out in WorldBounds(). Looks, instances and batches are only ever
 * appended, so the indices held between them stay valid.
 */
#include "engine/render/InstanceRenderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/RenderWorld.h"

namespace furrow {
namespace {

Vec3 Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

}  // namespace

// The bounds, the dirty flags and _worldSlot are left at their defaults, so the copy works out its
// own bounds and does not take over the source's slot. Copied batches get new revisions because a
// revision must be unique across all sets.
InstanceRenderer::InstanceRenderer(const InstanceRenderer& other)
    : Component(other),
      _looks(other._looks),
      _places(other._places),
      _lookOf(other._lookOf),
      _layers(other._layers),
      _batches(other._batches),
      _shown(other._shown) {
    for (Batch& b : _batches) {
        b.revision = NextRevision();
    }
}

InstanceRenderer::~InstanceRenderer() {
    RenderWorld::Instance().Remove(*this);
}

// Pieces share a batch when they point to the same mesh and material objects; equal contents are
// not enough. If look 0 has pieces (A, X) and (B, X), they make batches 0 and 1; a look 1 with (B,
// X) and (C, X) then gets batchOf {1, 2}.
int InstanceRenderer::AddLook(std::vector<Piece> pieces) {
    Look look;
    look.pieces = std::move(pieces);
    for (const Piece& p : look.pieces) {
        auto same = [&](const Batch& b) { return b.mesh == p.mesh && b.material == p.material; };
        auto it = std::find_if(_batches.begin(), _batches.end(), same);
        if (it == _batches.end()) {
            Batch batch;
            batch.mesh = p.mesh;
            batch.material = p.material;
            batch.revision = NextRevision();
            _batches.push_back(std::move(batch));
            // push_back may have moved the list, so the iterator is taken anew.
            it = _batches.end() - 1;
        }
        look.batchOf.push_back(static_cast<size_t>(it - _batches.begin()));
        // Only a placeholder: _boundsDirty, set below, makes RefreshLookBounds() compute this look
        // whatever its meshes' revisions are.
        look.meshRevisions.push_back(0);
    }
    _looks.push_back(std::move(look));
    _boundsDirty = true;
    return static_cast<int>(_looks.size()) - 1;
}

const std::vector<InstanceRenderer::Piece>& InstanceRenderer::Pieces(int look) const {
    return _looks.at(static_cast<size_t>(look)).pieces;
}

// The layer count is the stride of _lookOf, so changing it with instances present would assign
// their looks to other slots.
bool InstanceRenderer::SetLayers(int layers) {
    if (!_places.empty() || layers < 1) {
        return false;
    }
    _layers = layers;
    return true;
}

// Row r of column c goes to m[c * 3 + r], which puts the translation in m[9] to m[11].
InstanceRenderer::Place InstanceRenderer::PlaceOf(const Mat4& world) {
    Place p;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            p.m[c * 3 + r] = world.At(r, c);
        }
    }
    return p;
}

// The last row is not written here, so a default Mat4 has to supply 0 0 0 1.
Mat4 InstanceRenderer::MatrixAt(const Place& place) {
    Mat4 m;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            m.At(r, c) = place.m[c * 3 + r];
        }
    }
    return m;
}

int InstanceRenderer::AddInstance(const Mat4& world, int look) {
    _places.push_back(PlaceOf(world));
    // The new slots start as kNoLook so that SetLook() sees a real change and counts the look in
    // _shown. An instance added without a look leaves the revision alone.
    _lookOf.resize(_lookOf.size() + static_cast<size_t>(_layers), kNoLook);
    const int index = static_cast<int>(_places.size()) - 1;
    SetLook(index, look);
    return index;
}

// With 2 layers, layer 1 of instance 3 is slot 3 * 2 + 1 = 7. Dividing a slot by the layer count
// gives the instance back, as WorldBounds() and Instances() do.
size_t InstanceRenderer::Slot(int instance, int layer) const {
    if (instance < 0 || instance >= instanceCount() || layer < 0 || layer >= _layers) {
        throw std::out_of_range("instance or layer out of range");
    }
    return static_cast<size_t>(instance) * static_cast<size_t>(_layers) +
           static_cast<size_t>(layer);
}

void InstanceRenderer::Reserve(int count) {
    const auto n = static_cast<size_t>(std::max(count, 0));
    _places.reserve(n);
    _lookOf.reserve(n * static_cast<size_t>(_layers));
}

void InstanceRenderer::SetLook(int instance, int look, int layer) {
    if (look < 0 || look >= lookCount()) {
        look = kNoLook;
    }
    int16_t& slot = _lookOf[Slot(instance, layer)];
    if (slot == look) {
        return;
    }
    // Adds 1 when an empty slot gets a look, subtracts 1 when a look is taken away, and adds 0
    // when one look replaces another.
    _shown += (look != kNoLook) - (slot != kNoLook);
    // The old look's batches lose matrices and the new look's gain them, so both are marked;
    // kNoLook is ignored there.
    DirtyBatchesOf(slot);
    DirtyBatchesOf(look);
    slot = static_cast<int16_t>(look);
    Changed(true);
}

int InstanceRenderer::LookOf(int instance, int layer) const {
    return _lookOf[Slot(instance, layer)];
}

void InstanceRenderer::SetMatrix(int instance, const Mat4& world) {
    Place& place = _places.at(static_cast<size_t>(instance));
    const Place moved = PlaceOf(world);
    // Setting the same matrix again keeps the revisions, so nothing is gathered anew.
    if (std::equal(std::begin(place.m), std::end(place.m), std::begin(moved.m))) {
        return;
    }
    place = moved;
    // Where nothing is shown, nothing drawn moved.
    for (int layer = 0; layer < _layers; ++layer) {
        if (const int look = _lookOf[Slot(instance, layer)]; look != kNoLook) {
            DirtyBatchesOf(look);
            Changed(true);
        }
    }
}

Mat4 InstanceRenderer::MatrixOf(int instance) const {
    return MatrixAt(_places.at(static_cast<size_t>(instance)));
}

void InstanceRenderer::DirtyBatchesOf(int look) {
    if (look < 0 || look >= lookCount()) {
        return;
    }
    for (const size_t batch : _looks[static_cast<size_t>(look)].batchOf) {
        _batches[batch].dirty = true;
    }
}

void InstanceRenderer::Changed(bool bounds) {
    _batchesDirty = true;
    _boundsDirty = _boundsDirty || bounds;
    ++_revision;
}

// Recomputes a look's local box when one of its meshes has a new revision or the set's bounds are
// already dirty. The piece loop has no early exit because each mesh's revision must be recorded;
// otherwise the look would count as stale again next time.
void InstanceRenderer::RefreshLookBounds() {
    for (Look& look : _looks) {
        bool stale = false;
        for (size_t i = 0; i < look.pieces.size(); ++i) {
            const Mesh* mesh = look.pieces[i].mesh.get();
            const uint64_t rev = mesh ? mesh->revision() : 0;
            stale = stale || look.meshRevisions[i] != rev;
            look.meshRevisions[i] = rev;
        }
        if (!stale && !_boundsDirty) {
            continue;
        }
        // Passes the change on, so WorldBounds() rebuilds the set's box too.
        _boundsDirty = true;
        look.hasBounds = false;
        Vec3 lo, hi;
        for (const Piece& p : look.pieces) {
            if (!p.mesh || !p.material) {
                continue;
            }
            const Bounds b = p.mesh->bounds().Transformed(p.offset);
            lo = look.hasBounds ? Min(lo, b.min()) : b.min();
            hi = look.hasBounds ? Max(hi, b.max()) : b.max();
            look.hasBounds = true;
        }
        look.local = Bounds::FromMinMax(lo, hi);
    }
}

// `out` is written even when the result is false; the box means nothing then.
bool InstanceRenderer::WorldBounds(Bounds& out) {
    RefreshLookBounds();
    if (_boundsDirty) {
        _boundsDirty = false;
        _hasBounds = false;
        Vec3 lo, hi;
        for (size_t slot = 0; slot < _lookOf.size(); ++slot) {
            const int look = _lookOf[slot];
            if (look == kNoLook || !_looks[static_cast<size_t>(look)].hasBounds) {
                continue;
            }
            const Mat4 m = MatrixAt(_places[slot / static_cast<size_t>(_layers)]);
            const Bounds b = _looks[static_cast<size_t>(look)].local.Transformed(m);
            lo = _hasBounds ? Min(lo, b.min()) : b.min();
            hi = _hasBounds ? Max(hi, b.max()) : b.max();
            _hasBounds = true;
        }
        _bounds = Bounds::FromMinMax(lo, hi);
    }
    out = _bounds;
    return _hasBounds;
}

const std::vector<InstanceRenderer::Batch>& InstanceRenderer::Batches() {
    if (!_batchesDirty) {
        return _batches;
    }
    _batchesDirty = false;
    // The counts are rebuilt from zero over all slots, so every batch is cleared, not just the
    // dirty ones.
    for (Batch& b : _batches) {
        b.count = 0;
    }
    for (const int16_t look : _lookOf) {
        if (look == kNoLook) {
            continue;
        }
        const Look& l = _looks[static_cast<size_t>(look)];
        for (size_t p = 0; p < l.pieces.size(); ++p) {
            _batches[l.batchOf[p]].count += l.pieces[p].mesh && l.pieces[p].material ? 1 : 0;
        }
    }
    // Only a batch something changed in has other matrices now.
    for (Batch& b : _batches) {
        if (b.dirty) {
            b.revision = NextRevision();
            b.dirty = false;
            b.gathered = false;
        }
    }
    return _batches;
}

// The span points into the batch's own list, so it is valid only until that list is gathered again
// or released.
std::span<const Mat4> InstanceRenderer::Instances(size_t batch) {
    Batches();
    Batch& b = _batches.at(batch);
    if (b.gathered) {
        return b.instances;
    }
    b.gathered = true;
    b.instances.clear();
    // Exactly as much room as the matrices need, and no more kept from a larger list.
    if (b.instances.capacity() < b.count || b.instances.capacity() > 2 * b.count + 16) {
        std::vector<Mat4>().swap(b.instances);
        b.instances.reserve(b.count);
    }
    for (size_t slot = 0; slot < _lookOf.size(); ++slot) {
        const int look = _lookOf[slot];
        if (look == kNoLook) {
            continue;
        }
        const Look& l = _looks[static_cast<size_t>(look)];
        // Stays null until a piece of this batch turns up, so the instance's matrix is unpacked at
        // most once per slot, and not at all for looks outside the batch.
        const Mat4* m = nullptr;
        Mat4 world;
        for (size_t p = 0; p < l.pieces.size(); ++p) {
            const Piece& piece = l.pieces[p];
            if (l.batchOf[p] != batch || !piece.mesh || !piece.material) {
                continue;
            }
            if (!m) {
                world = MatrixAt(_places[slot / static_cast<size_t>(_layers)]);
                m = &world;
            }
            b.instances.push_back(*m * piece.offset);
        }
    }
    return b.instances;
}

void InstanceRenderer::ReleaseInstances(size_t batch) {
    Batch& b = _batches.at(batch);
    // Swapping with an empty vector gives the memory back, which clear() would not. The batch's
    // revision stays, since its matrices have not changed.
    std::vector<Mat4>().swap(b.instances);
    b.gathered = false;
}

size_t InstanceRenderer::gatheredInstances() const {
    size_t n = 0;
    for (const Batch& b : _batches) {
        n += b.instances.size();
    }
    return n;
}

void InstanceRenderer::OnEnable() {
    RenderWorld::Instance().Add(*this);
}
void InstanceRenderer::OnDisable() {
    RenderWorld::Instance().Remove(*this);
}

}  // namespace furrow
