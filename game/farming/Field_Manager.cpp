#include "game/farming/Field_Manager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/TriggerGrid.h"
#include "engine/render/MeshRenderer.h"
#include "game/farming/Crop_Entity.h"

namespace furrow {
namespace {

// Parents first, inactive ones too: activity is looked at when a tile is reached.
void CollectTiles(const SceneObject& obj, std::vector<Ref<Crop_Entity>>& out) {
    for (const auto& c : obj.components()) {
        if (c->kindTag() == Crop_Entity::kKindTag) {
            out.emplace_back(static_cast<Crop_Entity*>(c.get()));
        }
    }
    for (const Transform* child : obj.transform().children()) {
        CollectTiles(child->object(), out);
    }
}

// The pieces a clone of `obj` would draw, relative to the clone's root; false when the look
// holds anything but renderers, so a clone of it would be more than something to draw.
bool CollectPieces(const SceneObject& obj, const Mat4& relative,
                   std::vector<InstanceRenderer::Piece>& out) {
    for (const auto& c : obj.components()) {
        const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
        if (!r) {
            return false;
        }
        // A disabled renderer adds no piece but does not disqualify the look either.
        if (r->enabled()) {
            out.push_back({r->mesh, r->sharedMaterial(), relative});
        }
    }
    for (const Transform* child : obj.transform().children()) {
        const Transform& t = *child;
        // An inactive child is still walked, with its pieces thrown away, because a component
        // other than a renderer inside it must also rule out the whole look.
        std::vector<InstanceRenderer::Piece> hidden;
        const bool shows = t.object().activeSelf();
        // Matrices multiply from the root down: under a root scaled by 3, a child at local x = 2
        // is drawn at x = 6.
        if (!CollectPieces(
                t.object(),
                relative * Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale()),
                shows ? out : hidden)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Field_Manager::StartField() {
    if (OnStart) {
        ReachTiles("SetParentRefernce", false);
    }
    MakeStatusTemplates();
    MakeTileLooks();
    // Tiles whose box is a cell of this field's trigger grid switch it off once worked.
    if (const auto* grid = GetComponent<TriggerGrid>()) {
        for (int i = 0; i < grid->cellCount(); ++i) {
            SceneObject* obj = grid->CellObject(i);
            if (Crop_Entity* tile = obj ? Crop_Entity::On(*obj) : nullptr) {
                tile->_cell = i;
            }
        }
    }
    totalChild = static_cast<float>(transform().childCount());

    // Tiles that started before this field held back their first look (there was nothing
    // to clone yet); tiles still to start will see a started field and show it themselves.
    if (OnStart) {
        for (Transform* child : transform().children()) {
            Crop_Entity* tile = Crop_Entity::On(child->object());
            if (tile && tile->started() && tile->_fieldManager == this) {
                tile->ShowStartStatus();
            }
        }
    }
}

void Field_Manager::MakeStatusTemplates() {
    if (!fieldProperties) {
        Log::Error("[farming] field \"" + object().name() + "\" has no field properties");
        return;
    }
    const Field_Properties& p = *fieldProperties;
    auto make = [&](const CropProperty& record, Ref<SceneObject>& slot, const char* label) {
        // A stage without an object leaves its slot null, and the remaining stages are still made.
        const SceneObject* original = record._object.Get();
        if (!original) {
            Log::Error("[farming] field \"" + object().name() + "\": " + label + " has no object");
            return;
        }
        SceneObject& copy = Clone(*original);
        copy.SetActive(false);
        slot = &copy;
    };
    make(p.cultivatedLand, cultivatedObject_Clone, "cultivatedLand");
    make(p.ripedLand, ripedObject_Clone, "ripedLand");
    make(p.clearedLand, plainedObject_Clone, "clearedLand");
    make(p.plowedLand, plowedObject_Clone, "plowedLand");
    make(p.seededLand, seededObject_Clone, "seededLand");
    make(p.wateredLand, wateredObject_Clone, "wateredLand");
    make(p.sprayedLand, pesticideObject_Clone, "sprayedLand");
}

void Field_Manager::MakeTileLooks() {
    auto* set = GetComponent<InstanceRenderer>();
    if (set && set->lookCount() > 0) {
        _sceneGround = 0;
    } else if (!set) {
        set = &object().AddComponent<InstanceRenderer>();
    }
    _tileLooks = set;
    // One place per tile, showing its stage look and its ground.
    set->SetLayers(2);
    set->Reserve(set->instanceCount() + static_cast<int>(Tiles().size()));
    for (int i = 0; i < static_cast<int>(_lookOfStatus.size()); ++i) {
        const auto status = static_cast<CropStatus>(i);
        if (const SceneObject* look = StatusTemplate(status)) {
            // A tile's visual stands at the tile's position and rotation with the look's own
            // scale.
            std::vector<InstanceRenderer::Piece> pieces;
            if (CollectPieces(*look, Mat4::TRS({}, {}, look->transform().localScale()), pieces)) {
                _lookOfStatus[static_cast<size_t>(i)] =
                    static_cast<int8_t>(set->AddLook(std::move(pieces)));
            }
        }
        const CropProperty* record = StatusRecord(status);
        if (_sceneGround >= 0 && record && record->_material) {
            std::vector<InstanceRenderer::Piece> ground = set->Pieces(_sceneGround);
            for (InstanceRenderer::Piece& piece : ground) {
                piece.material = record->_material;
            }
            _groundOfStatus[static_cast<size_t>(i)] =
                static_cast<int8_t>(set->AddLook(std::move(ground)));
        }
    }
    if (_sceneGround >= 0) {
        for (const Ref<Crop_Entity>& ref : Tiles()) {
            Crop_Entity* tile = ref.Get();
            // A tile of this field still to start sees a started field and shows its ground
            // itself, so a large field places each tile once here instead of twice.
            const bool showsItself = tile && tile->_fieldManager == this &&
                                     tile->isActiveAndEnabled() && !tile->started();
            if (tile && !showsItself) {
                ShowTileGround(*tile);
            }
        }
    }
}

bool Field_Manager::DrawsLook(CropStatus status) const {
    // A negative status turns into a huge index here, so the single range check covers both ends.
    const auto i = static_cast<size_t>(status);
    return _tileLooks && i < _lookOfStatus.size() && _lookOfStatus[i] >= 0;
}

bool Field_Manager::DrawsGround() const {
    // Once started, the renderer also holds stage looks, so a look count no longer tells whether
    // the scene supplied a ground; _sceneGround does. Before the start it is still unset, and the
    // component itself is asked.
    if (started()) {
        return _tileLooks && _sceneGround >= 0;
    }
    const auto* set = GetComponent<InstanceRenderer>();
    return set && set->lookCount() > 0;
}

void Field_Manager::Adopt(Crop_Entity& tile) {
    Field_Manager* old = tile._drawnBy.Get();
    if (old == this) {
        return;
    }
    // The order matters: the old field needs the tile's _instance to clear its own drawing, and
    // only then may the number be reset. _drawnBy is set before the ground is drawn because
    // ShowTileGround calls Adopt again, which then returns at once.
    if (old) {
        old->Hide(tile);
    }
    tile._instance = -1;
    tile._drawnBy = this;
    ShowTileGround(tile);
}

void Field_Manager::Hide(Crop_Entity& tile) {
    // _instance is an index into the drawing field's renderer; used by another field it would
    // clear some other tile.
    if (tile._drawnBy.Get() == this) {
        Place(tile, kPlantLayer, InstanceRenderer::kNoLook);
        Place(tile, kGroundLayer, InstanceRenderer::kNoLook);
    }
}

void Field_Manager::ShowTileLook(Crop_Entity& tile) {
    // -1 is "no look": the sign is meant, so no cast to unsigned char.
    const int status = tile._drawnLook;  // NOLINT(bugprone-signed-char-misuse)
    if (!_tileLooks || (status < 0 && tile._drawnBy.Get() != this)) {
        return;
    }
    Adopt(tile);
    Place(tile, kPlantLayer,
          status >= 0 ? _lookOfStatus[static_cast<size_t>(status)] : InstanceRenderer::kNoLook);
}

void Field_Manager::ShowTileGround(Crop_Entity& tile) {
    if (!_tileLooks || _sceneGround < 0 || tile.GroundRenderer()) {
        return;
    }
    if (tile._drawnBy.Get() != this) {
        Adopt(tile);  // which shows the ground
        return;
    }
    const int status = tile._groundLook;  // NOLINT(bugprone-signed-char-misuse): -1 is none
    Place(tile, kGroundLayer,
          status >= 0 ? _groundOfStatus[static_cast<size_t>(status)] : _sceneGround);
}

void Field_Manager::Place(Crop_Entity& tile, int layer, int look) {
    InstanceRenderer* set = _tileLooks.Get();
    if (!set || layer >= set->layers()) {
        return;
    }
    int32_t& instance = tile._instance;
    const SceneObject& obj = tile.object();
    if (!obj.activeInHierarchy() || obj.destroyPending()) {
        look = InstanceRenderer::kNoLook;
    }
    const Transform& pose = tile.transform();
    if (instance < 0) {
        if (look == InstanceRenderer::kNoLook) {
            return;
        }
        instance = set->AddInstance(pose.localToWorldMatrix());
    } else if (&tile != _placedTile || pose.revision() != _placedRevision) {
        set->SetMatrix(instance, pose.localToWorldMatrix());
    }
    // The matrix read the pose, so any later move of the tile or its field moves the
    // revision on.
    _placedTile = &tile;
    _placedRevision = pose.revision();
    set->SetLook(instance, look, layer);
}

void Field_Manager::SetStatus(CropStatus _status) {
    // Set before the tiles are reached, since they take their look from this field's status.
    cropStatus = _status;
    ReachTiles("InitilizeCrop", true);
}

void Field_Manager::ReachTiles(std::string_view call, bool show) {
    int answered = 0;
    // An inactive field reaches no tile and so ends in the error below.
    if (object().activeInHierarchy()) {
        for (const Ref<Crop_Entity>& ref : Tiles()) {
            Crop_Entity* tile = ref.Get();
            // Like a broadcast, an inactive tile (or one below an inactive object) is not
            // reached.
            if (!tile || !tile->object().activeInHierarchy()) {
                continue;
            }
            // Counts tiles reached, not tiles changed, so a pass with show false also counts as
            // answered.
            ++answered;
            tile->_fieldManager = this;
            if (show) {
                tile->ShowFieldStatus();
            }
        }
    }
    if (answered == 0) {
        Log::Error("[core] call \"" + std::string(call) + "\" on \"" + object().name() +
                   "\" has no receiver");
    }
}

bool Field_Manager::TilesUpToDate() const {
    // A tile can only join by a component being added or by a child joining this field;
    // one that left or was destroyed shows below.
    if (_tilesComponentVersion != Scene::componentVersion() ||
        _tilesChildCount != transform().childCount()) {
        return false;
    }
    for (const Ref<Crop_Entity>& ref : _tiles) {
        const Crop_Entity* tile = ref.Get();
        if (!tile || !tile->transform().IsChildOf(transform())) {
            return false;
        }
    }
    return true;
}

const std::vector<Ref<Crop_Entity>>& Field_Manager::Tiles() {
    if (TilesUpToDate()) {
        return _tiles;
    }
    _tiles.clear();
    CollectTiles(object(), _tiles);
    // Kept for the field's life: no room beyond its tiles.
    _tiles.shrink_to_fit();
    // Recorded after the search, so the next call compares against the state this list was built
    // from.
    _tilesComponentVersion = Scene::componentVersion();
    _tilesChildCount = transform().childCount();
    return _tiles;
}

void Field_Manager::TaskCompletion() {
    triggerCounter += 1;
    Log::Debug("trigger" + std::to_string(static_cast<long long>(triggerCounter)));
    // A field that has not started (or has no children) has no share to give yet.
    if (totalChild > 0) {
        CurrentProgress = triggerCounter / totalChild * 100;
    }
}

SceneObject* Field_Manager::StatusTemplate(CropStatus status) const {
    switch (status) {
        case CropStatus::Plained:
            return plainedObject_Clone.Get();
        case CropStatus::Plowed:
            return plowedObject_Clone.Get();
        case CropStatus::SowedSeeds:
            return seededObject_Clone.Get();
        case CropStatus::Waterd:
            return wateredObject_Clone.Get();
        case CropStatus::Pesticide_Sprayed:
            return pesticideObject_Clone.Get();
        case CropStatus::Riped:
            return ripedObject_Clone.Get();
        case CropStatus::Cultivated:
            return cultivatedObject_Clone.Get();
    }
    // Reached only by a value outside the listed stages, which has no template.
    return nullptr;
}

const CropProperty* Field_Manager::StatusRecord(CropStatus status) const {
    return fieldProperties ? fieldProperties->Record(status) : nullptr;
}

}  // namespace furrow
