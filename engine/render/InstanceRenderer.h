#pragma once
// InstanceRenderer: many copies of a few looks drawn as one set. Each instance stands at a
// world matrix and shows one look (a list of pieces: a mesh, a material and an offset from
// the instance's matrix) or nothing. The render system draws the pieces of every instance
// as one batch per mesh and material, and skips the whole set when its bounds are out of
// view. The batches are kept between frames and rebuilt only after a change, so a set that
// did not change costs no matrix and keeps its revision. A batch's matrices are gathered
// only when asked for, and can be let go once a backend holds them uploaded.
//
// A field's crop tiles use it: thousands of tiles in a few stages are a few batches, with
// no object or renderer per tile.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace furrow {

class InstanceRenderer : public Component {
public:
    static constexpr int kNoLook = -1;

    struct Piece {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        Mat4 offset;  // the piece's matrix relative to its instance's
    };
    struct Batch {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        // The pieces shown in it.
        size_t count = 0;
        // Unique among all sets' batches; moves on whenever its matrices may have changed.
        uint64_t revision = 0;
        bool dirty = true;
        // Its matrices as last gathered by Instances(); empty until then, or let go.
        std::vector<Mat4> instances;
        bool gathered = false;
    };

    InstanceRenderer() = default;
    // A copy takes the looks and instances; it draws once its own hooks register it.
    InstanceRenderer(const InstanceRenderer& other);
    ~InstanceRenderer() override;

    // Returns the new look's index. Pieces without a mesh or material are kept but not drawn.
    int AddLook(std::vector<Piece> pieces);
    int lookCount() const { return static_cast<int>(_looks.size()); }
    const std::vector<Piece>& Pieces(int look) const;

    // Each instance shows one look per layer (a tile: its plants and its ground), all at its
    // one matrix. Set before the first instance; false once there are instances.
    bool SetLayers(int layers);
    int layers() const { return _layers; }
    // Returns the new instance's index; instances are never removed (show no look instead).
    // `look` is the first layer's. The matrix is a placement (its last row 0 0 0 1); that
    // row is not kept.
    int AddInstance(const Mat4& world, int look = kNoLook);
    int instanceCount() const { return static_cast<int>(_places.size()); }
    // Room for `count` instances, so a set of known size holds no spare.
    void Reserve(int count);
    // A look out of range shows nothing.
    void SetLook(int instance, int look, int layer = 0);
    int LookOf(int instance, int layer = 0) const;
    void SetMatrix(int instance, const Mat4& world);
    Mat4 MatrixOf(int instance) const;
    // Layers of instances that show a look.
    int shownCount() const { return _shown; }

    // The world box around every piece shown; false when nothing is shown.
    bool WorldBounds(Bounds& out);
    // One batch per mesh and material of the looks, with the count of the pieces shown and
    // its revision; empty batches stay in the list.
    const std::vector<Batch>& Batches();
    // The matrices of a batch's pieces, gathered now unless they stand as they were.
    std::span<const Mat4> Instances(size_t batch);
    // Frees a batch's matrices (a backend holds them); they are gathered again when asked.
    void ReleaseInstances(size_t batch);
    // Matrices the set holds gathered, over all its batches.
    size_t gatheredInstances() const;
    // Moves on with every change of what the set draws.
    uint64_t revision() const { return _revision; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    struct Look {
        std::vector<Piece> pieces;
        std::vector<size_t> batchOf;  // per piece, its batch
        std::vector<uint64_t> meshRevisions;
        Bounds local;
        bool hasBounds = false;
    };

    // An instance's matrix without its last row, which is 0 0 0 1 for every placement
    // (position, rotation, scale): a quarter less for each of a field's thousands of tiles.
    struct Place {
        float m[12];  // column by column, three rows each
    };
    static Place PlaceOf(const Mat4& world);
    static Mat4 MatrixAt(const Place& place);

    void Changed(bool bounds);
    size_t Slot(int instance, int layer) const;
    void DirtyBatchesOf(int look);
    static uint64_t NextRevision() { return ++_lastRevision; }
    static inline uint64_t _lastRevision = 0;
    void RefreshLookBounds();

    std::vector<Look> _looks;
    std::vector<Place> _places;
    std::vector<int16_t> _lookOf;  // per instance, a look per layer
    int _layers = 1;
    std::vector<Batch> _batches;
    Bounds _bounds;
    bool _hasBounds = false;
    bool _boundsDirty = true;
    bool _batchesDirty = true;
    int _shown = 0;
    uint64_t _revision = 1;
    int _worldSlot = -1;
};

}  // namespace furrow
