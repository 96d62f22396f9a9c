#include "game/farming/Field_Manager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "game/farming/Crop_Entity.h"

namespace furrow {

void Field_Manager::StartField() {
    if (OnStart) {
        BroadcastCall(object(), "SetParentRefernce", this, Receiver::Required);
    }
    MakeStatusTemplates();
    totalChild = static_cast<float>(transform().childCount());

    // Tiles that started before this field held back their first look (there was nothing
    // to clone yet); tiles still to start will see a started field and show it themselves.
    if (OnStart) {
        for (Transform* child : transform().children()) {
            Crop_Entity* tile = child->object().GetComponent<Crop_Entity>();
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

void Field_Manager::SetStatus(CropStatus _status) {
    cropStatus = _status;
    BroadcastCall(object(), "InitilizeCrop", this, Receiver::Required);
}

void Field_Manager::TaskCompletion() {
    triggerCounter += 1;
    Log::Info("trigger" + std::to_string(static_cast<long long>(triggerCounter)));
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
    return nullptr;
}

const CropProperty* Field_Manager::StatusRecord(CropStatus status) const {
    return fieldProperties ? fieldProperties->Record(status) : nullptr;
}

}  // namespace furrow
