#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/farming/CropStatus.h"
#include "game/farming/Field_Manager.h"

namespace furrow {

// One crop tile of a field: shows the field's stage and is worked once by a machine.
class Crop_Entity : public Component {
public:
    bool Interacted = false;
    Ref<Field_Manager> _fieldManager;

    void SetParentRefernce(Field_Manager& fieldManager);
    void InitilizeCrop(Field_Manager& fieldManager);
    void ChangeCondition();

    void OnStart() override;

private:
    friend class Field_Manager;

    Routine Init();
    // What "Init" does before its one-frame wait: the tile takes the look of its field's
    // status. The field calls it directly, so a status change costs no routine per tile.
    void ShowFieldStatus();
    // Shows the field's scene-given status when the field shows it by itself.
    void ShowStartStatus();
    // The tile's own renderer: on the tile or below it, never inside the tile visual.
    MeshRenderer* GroundRenderer();
    void RemoveVisual();
    void PutVisual(CropStatus status);
    void PutGround(CropStatus status);

    Ref<SceneObject> clone;
    Ref<MeshRenderer> _meshRenderer;

    FURROW_CALLS(Crop_Entity, FURROW_CALL(SetParentRefernce), FURROW_CALL(InitilizeCrop),
                 FURROW_ROUTINE(Init))
};

}  // namespace furrow
