#include "game/farming/Crop_Entity.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "game/farming/Field_Manager.h"

namespace furrow {
namespace {

// Whether `visual` can take the look of `look` by changing values only: the same tree of
// objects, each carrying nothing but renderers, as many as its counterpart.
bool SameShape(const SceneObject& visual, const SceneObject& look) {
    const auto& a = visual.components();
    const auto& b = look.components();
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!dynamic_cast<const MeshRenderer*>(a[i].get()) ||
            !dynamic_cast<const MeshRenderer*>(b[i].get())) {
            return false;
        }
    }
    const auto& ka = visual.transform().children();
    const auto& kb = look.transform().children();
    if (ka.size() != kb.size()) {
        return false;
    }
    for (size_t i = 0; i < ka.size(); ++i) {
        if (!SameShape(ka[i]->object(), kb[i]->object())) {
            return false;
        }
    }
    return true;
}

// Gives `visual` everything a fresh clone of `look` would have, but its root's place on the
// tile. Values that already match are left alone, so an unchanged pose stays clean.
void TakeLook(SceneObject& visual, const SceneObject& look, bool root) {
    if (visual.name() != look.name()) {
        visual.SetName(look.name());
    }
    if (visual.tag() != look.tag()) {
        visual.SetTag(look.tag());
    }
    visual.SetLayer(look.layer());
    Transform& t = visual.transform();
    const Transform& from = look.transform();
    if (!root) {
        if (!(t.localPosition() == from.localPosition())) {
            t.SetLocalPosition(from.localPosition());
        }
        if (!(t.localRotation() == from.localRotation())) {
            t.SetLocalRotation(from.localRotation());
        }
    }
    if (!(t.localScale() == from.localScale())) {
        t.SetLocalScale(from.localScale());
    }
    const auto& mine = visual.components();
    const auto& theirs = look.components();
    for (size_t i = 0; i < mine.size(); ++i) {
        auto& r = static_cast<MeshRenderer&>(*mine[i]);
        const auto& src = static_cast<const MeshRenderer&>(*theirs[i]);
        if (r.mesh != src.mesh) {
            r.mesh = src.mesh;
        }
        if (r.sharedMaterial() != src.sharedMaterial() || r.hasOwnMaterial()) {
            r.SetSharedMaterial(src.sharedMaterial());
        }
        r.castShadows = src.castShadows;
        r.receiveShadows = src.receiveShadows;
        r.SetEnabled(src.enabled());
    }
    const auto& ka = t.children();
    const auto& kb = from.children();
    for (size_t i = 0; i < ka.size(); ++i) {
        TakeLook(ka[i]->object(), kb[i]->object(), false);
    }
    // Activity last, so hooks see the finished look.
    visual.SetActive(root || look.activeSelf());
}

}  // namespace

void Crop_Entity::SetParentRefernce(Field_Manager& fieldManager) {
    _fieldManager = &fieldManager;
}

void Crop_Entity::InitilizeCrop(Field_Manager& fieldManager) {
    _fieldManager = &fieldManager;
    StartRoutine("Init");
}

void Crop_Entity::OnStart() {
    if (!GroundRenderer()) {
        Log::Error("[farming] tile \"" + object().name() + "\" has no mesh renderer");
    }
    // Before its field has started there are no templates to clone; the field shows this
    // tile at the end of its own start instead.
    Field_Manager* field = _fieldManager.Get();
    if (field && field->started()) {
        ShowStartStatus();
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

void Crop_Entity::ShowFieldStatus() {
    Field_Manager* field = _fieldManager.Get();
    if (!field) {
        return;
    }
    const CropStatus status = field->cropStatus;
    // The visual standing here takes the new look in place when it has the look's shape:
    // a status change of a whole field then allocates nothing and leaves nothing to destroy.
    const SceneObject* look = field->StatusTemplate(status);
    SceneObject* visual = clone.Get();
    if (look && visual && !visual->destroyPending() && SameShape(*visual, *look)) {
        TakeLook(*visual, *look, true);
    } else {
        RemoveVisual();
        PutVisual(status);
    }
    PutGround(status);
}

void Crop_Entity::ChangeCondition() {
    if (!enabled()) {
        return;
    }
    Field_Manager* field = _fieldManager.Get();
    if (!field) {
        return;  // nothing to count into; the tile stays workable
    }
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
            RemoveVisual();
            PutVisual(CropStatus::Pesticide_Sprayed);
            break;
        case CropStatus::Pesticide_Sprayed:
            break;
        case CropStatus::Riped:
            RemoveVisual();
            PutVisual(CropStatus::Cultivated);
            break;
    }
    field->TaskCompletion();
    Interacted = true;
    SetEnabled(false);
    if (auto* box = GetComponent<BoxCollider>()) {
        box->SetEnabled(false);
    }
}

MeshRenderer* Crop_Entity::GroundRenderer() {
    if (_meshRenderer) {
        return _meshRenderer.Get();
    }
    MeshRenderer* found = GetComponent<MeshRenderer>();
    for (Transform* child : transform().children()) {
        if (found) {
            break;
        }
        if (&child->object() != clone.Get()) {
            found = child->object().GetComponentInChildren<MeshRenderer>(true);
        }
    }
    _meshRenderer = found;
    return found;
}

void Crop_Entity::RemoveVisual() {
    if (SceneObject* visual = clone.Get()) {
        // Destruction waits for the end of the frame; hidden now, two visuals never show.
        visual->SetActive(false);
        Destroy(*visual);
    }
    clone = nullptr;
}

void Crop_Entity::PutVisual(CropStatus status) {
    const SceneObject* original = _fieldManager ? _fieldManager->StatusTemplate(status) : nullptr;
    if (!original) {
        return;
    }
    SceneObject& visual =
        Clone(*original, transform().position(), transform().rotation(), &transform());
    visual.SetActive(true);
    clone = &visual;
}

void Crop_Entity::PutGround(CropStatus status) {
    const CropProperty* record = _fieldManager ? _fieldManager->StatusRecord(status) : nullptr;
    MeshRenderer* ground = GroundRenderer();
    if (record && record->_material && ground) {
        ground->SetSharedMaterial(record->_material);
    }
}

}  // namespace furrow
