#include "game/farming/Crop_Entity.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TriggerGrid.h"
#include "game/farming/Field_Manager.h"

namespace furrow {
// Only stores the reference; InitilizeCrop also starts the routine that shows the field's stage.
void Crop_Entity::SetParentRefernce(Field_Manager& fieldManager) {
    _fieldManager = &fieldManager;
}

void Crop_Entity::InitilizeCrop(Field_Manager& fieldManager) {
    _fieldManager = &fieldManager;
    StartRoutine("Init");
}

std::optional<CropStatus> Crop_Entity::drawnLook() const {
    // -1 stands for no drawn look, because 0 is already a stage (Plained).
    if (_drawnLook < 0) {
        return std::nullopt;
    }
    return static_cast<CropStatus>(_drawnLook);
}

std::shared_ptr<Material> Crop_Entity::groundMaterial() const {
    // Reads the cached renderer without searching for one, so until GroundRenderer has found it
    // the answer comes from the field's drawn set, or is null.
    if (const MeshRenderer* own = _meshRenderer.Get()) {
        return own->sharedMaterial();
    }
    const Field_Manager* field = _drawnBy.Get();
    const InstanceRenderer* set = field ? field->tileLooks() : nullptr;
    if (!set || _instance < 0 || set->layers() < 2) {
        return nullptr;
    }
    const int look = set->LookOf(_instance, Field_Manager::kGroundLayer);
    if (look < 0 || set->Pieces(look).empty()) {
        return nullptr;
    }
    return set->Pieces(look).front().material;
}

void Crop_Entity::RedrawLook() {
    // The field that draws the tile comes first; the assigned manager is used only when there is
    // none.
    if (Field_Manager* field = _drawnBy.Get() ? _drawnBy.Get() : _fieldManager.Get()) {
        field->ShowTileLook(*this);
        field->ShowTileGround(*this);
    }
}

void Crop_Entity::OnHierarchyActiveChanged() {
    // Worked tiles are disabled but stay drawn, so this follows the object, not the component.
    RedrawLook();
    // Like a tile's own collider, its cell takes part while the tile is active and unworked.
    if (TriggerGrid* grid = CellGrid()) {
        grid->SetCellEnabled(_cell, object().activeInHierarchy() && !Interacted);
    }
}

TriggerGrid* Crop_Entity::CellGrid() const {
    const Transform* parent = transform().parent();
    auto* grid = parent && _cell >= 0 ? parent->object().GetComponent<TriggerGrid>() : nullptr;
    // The cell must still hold this very object. With an index left over from another parent the
    // tile gets null, rather than switching or removing a neighbour's cell.
    return grid && grid->CellObject(_cell) == &object() ? grid : nullptr;
}

void Crop_Entity::OnDestroy() {
    if (Field_Manager* field = _drawnBy.Get()) {
        field->Hide(*this);
    }
    if (TriggerGrid* grid = CellGrid()) {
        grid->RemoveCell(_cell);
    }
}

void Crop_Entity::OnStart() {
    Field_Manager* field = _fieldManager.Get();
    if (!GroundRenderer() && !_drawnBy && !(field && field->DrawsGround())) {
        Log::Error("[farming] tile \"" + object().name() + "\" has no mesh renderer");
    }
    // Before its field has started there are no templates to clone; the field shows this
    // tile at the end of its own start instead.
    if (field && field->started()) {
        // The status shown first places the ground too, in most cases; placing it before as
        // well would cost a large field's first frame a second pass over every tile.
        ShowStartStatus();
        if (_drawnBy.Get() != field) {
            field->ShowTileGround(*this);
        }
    }
}

void Crop_Entity::ShowStartStatus() {
    Field_Manager* field = _fieldManager.Get();
    if (field && field->OnStart && object().activeInHierarchy()) {
        ShowFieldStatus();
    }
}

Routine Crop_Entity::Init() {
    ShowFieldStatus();
    co_await NextFrame{};
}

// Interacted and the enabled state stay as they are, so showing the stage again does not make a
// worked tile workable.
void Crop_Entity::ShowFieldStatus() {
    if (!_fieldManager) {
        return;
    }
    const CropStatus status = _fieldManager->cropStatus;
    RemoveVisual();
    PutVisual(status);
    PutGround(status);
}

void Crop_Entity::ChangeCondition() {
    // ChangeCondition disables the component at its end, so a second call on the same tile stops
    // here and is not counted twice.
    if (!enabled()) {
        return;
    }
    Field_Manager* field = _fieldManager.Get();
    if (!field) {
        return;  // nothing to count into; the tile stays workable
    }
    // The case is the stage the field is in and the look put up is the next one: on a Plowed field
    // the tile gets the SowedSeeds visual and ground.
    switch (field->cropStatus) {
        case CropStatus::Cultivated:
            RemoveVisual();
            PutGround(CropStatus::Plained);
            break;
        case CropStatus::Plained:
            RemoveVisual();
            PutGround(CropStatus::Plowed);
            break;
        case CropStatus::Plowed:
            RemoveVisual();
            PutVisual(CropStatus::SowedSeeds);
            PutGround(CropStatus::SowedSeeds);
            break;
        case CropStatus::SowedSeeds:
            RemoveVisual();
            PutVisual(CropStatus::Waterd);
            PutGround(CropStatus::Waterd);
            break;
        case CropStatus::Waterd:
            // From here to Riped the ground is not touched, so the tile keeps the material it had.
            RemoveVisual();
            PutVisual(CropStatus::Pesticide_Sprayed);
            break;
        case CropStatus::Pesticide_Sprayed:
            // Nothing changes to the eye, but the work is still counted and the tile closed below.
            break;
        case CropStatus::Riped:
            RemoveVisual();
            PutVisual(CropStatus::Cultivated);
            break;
    }
    field->TaskCompletion();
    Interacted = true;
    SetEnabled(false);
    // A tile may be touched through its own box or through a cell in its parent's grid; whichever
    // exists is switched off.
    if (auto* box = GetComponent<BoxCollider>()) {
        box->SetEnabled(false);
    }
    if (TriggerGrid* grid = CellGrid()) {
        grid->SetCellEnabled(_cell, false);
    }
}

Crop_Entity* Crop_Entity::On(const SceneObject& obj) {
    for (const auto& c : obj.components()) {
        if (c->kindTag() == kKindTag) {
            return static_cast<Crop_Entity*>(c.get());
        }
    }
    return nullptr;
}

MeshRenderer* Crop_Entity::GroundRenderer() {
    if (_meshRenderer) {
        return _meshRenderer.Get();
    }
    // A starting tile is asked this several times over. While no component has been added
    // and no object moved, shown or hidden anywhere since, a search that found nothing would
    // find nothing again.
    static const Crop_Entity* lastMiss = nullptr;
    static uint64_t missComponents = 0, missHierarchy = 0;
    if (lastMiss == this && missComponents == Scene::componentVersion() &&
        missHierarchy == Scene::hierarchyVersion()) {
        return nullptr;
    }
    MeshRenderer* found = MeshRenderer::On(object());
    for (Transform* child : transform().children()) {
        if (found) {
            break;
        }
        if (&child->object() != clone.Get()) {
            found = MeshRenderer::InChildren(child->object(), true);
        }
    }
    _meshRenderer = found;
    if (!found) {
        lastMiss = this;
        missComponents = Scene::componentVersion();
        missHierarchy = Scene::hierarchyVersion();
    }
    return found;
}

void Crop_Entity::RemoveVisual() {
    if (_drawnLook >= 0) {
        // Cleared before the call, because the field is handed the tile itself and not a status.
        _drawnLook = -1;
        if (Field_Manager* field = _drawnBy.Get()) {
            field->ShowTileLook(*this);
        }
    }
    if (SceneObject* visual = clone.Get()) {
        // Destruction waits for the end of the frame; hidden now, two visuals never show.
        visual->SetActive(false);
        Destroy(*visual);
    }
    clone = nullptr;
}

// Expects RemoveVisual to have run: `clone` is overwritten here, and an earlier visual would stay
// in the scene with nothing left to remove it. A status with neither a drawn look nor a template
// leaves the tile bare.
void Crop_Entity::PutVisual(CropStatus status) {
    if (_fieldManager && _fieldManager->DrawsLook(status)) {
        _drawnLook = static_cast<int8_t>(status);
        _fieldManager->ShowTileLook(*this);
        return;
    }
    const SceneObject* original = _fieldManager ? _fieldManager->StatusTemplate(status) : nullptr;
    if (!original) {
        return;
    }
    SceneObject& visual =
        Clone(*original, transform().position(), transform().rotation(), &transform());
    // The template lives in an inert scene, so the copy is switched on explicitly.
    visual.SetActive(true);
    clone = &visual;
}

void Crop_Entity::PutGround(CropStatus status) {
    Field_Manager* field = _fieldManager.Get();
    const CropProperty* record = field ? field->StatusRecord(status) : nullptr;
    // A stage without a ground material leaves the present ground as it is.
    if (!record || !record->_material) {
        return;
    }
    // The tile's own renderer takes precedence over the field's drawing. A record exists only when
    // there is a field, so `field` needs no further null test below.
    if (MeshRenderer* ground = GroundRenderer()) {
        ground->SetSharedMaterial(record->_material);
    } else if (field->DrawsGround()) {
        _groundLook = static_cast<int8_t>(status);
        field->ShowTileGround(*this);
    }
}

}  // namespace furrow
