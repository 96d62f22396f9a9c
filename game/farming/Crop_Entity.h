#pragma once

#include <cstdint>
#include <optional>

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

    // The stage whose look the field draws on this tile, if it draws one; a look the field
    // cannot draw stands on the tile as `clone` instead.
    std::optional<CropStatus> drawnLook() const;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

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
    // Stores the field; a tile that comes to another field leaves the old one's drawing.
    void SetField(Field_Manager& fieldManager);
    void RemoveVisual();
    // Shows or hides the drawn look as the tile's object is active or not.
    void RedrawLook();
    void PutVisual(CropStatus status);
    void PutGround(CropStatus status);

    Ref<SceneObject> clone;
    Ref<MeshRenderer> _meshRenderer;
    // The tile's place in its field's drawing, and the stage drawn there (-1: none).
    int32_t _instance = -1;
    int8_t _drawnLook = -1;

    FURROW_CALLS(Crop_Entity, FURROW_CALL(SetParentRefernce), FURROW_CALL(InitilizeCrop),
                 FURROW_ROUTINE(Init))
};

}  // namespace furrow
