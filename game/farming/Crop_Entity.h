#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/farming/CropStatus.h"
#include "game/farming/Field_Manager.h"

namespace furrow {

class TriggerGrid;

// One crop tile of a field: shows the field's stage and is worked once by a machine.
class Crop_Entity : public Component {
public:
    static constexpr std::uint8_t kKindTag = 32;

    Crop_Entity() { SetKindTag(kKindTag); }

    Ref<Field_Manager> _fieldManager;
    bool Interacted = false;

    void SetParentRefernce(Field_Manager& fieldManager);
    void InitilizeCrop(Field_Manager& fieldManager);
    void ChangeCondition();

    // The stage whose look the field draws on this tile, if it draws one; a look the field
    // cannot draw stands on the tile as `clone` instead.
    std::optional<CropStatus> drawnLook() const;
    // The material of the tile's ground: on its own renderer, or as its field draws it.
    std::shared_ptr<Material> groundMaterial() const;

    void OnStart() override;
    void OnHierarchyActiveChanged() override;
    void OnDestroy() override;

    // GetComponent<Crop_Entity> by the kind tag: a field asks it of each of its tiles.
    static Crop_Entity* On(const SceneObject& obj);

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
    // The trigger grid of the field above that holds this tile's cell, if there is one.
    TriggerGrid* CellGrid() const;
    void RemoveVisual();
    // Shows or hides what the field draws as the tile's object is active or not.
    void RedrawLook();
    void PutVisual(CropStatus status);
    void PutGround(CropStatus status);

    // The small fields sit next to Interacted, with no padding between: a field holds
    // thousands of tiles.
    // The stages the field draws on this tile (-1: none; for the ground, the scene's own),
    // the tile's place in that drawing, and its cell in the field's trigger grid.
    int8_t _drawnLook = -1;
    int8_t _groundLook = -1;
    int32_t _instance = -1;
    int32_t _cell = -1;
    Ref<SceneObject> clone;
    Ref<MeshRenderer> _meshRenderer;
    // The field that draws this tile.
    Ref<Field_Manager> _drawnBy;

    FURROW_CALLS(Crop_Entity, FURROW_CALL(SetParentRefernce), FURROW_CALL(InitilizeCrop),
                 FURROW_ROUTINE(Init))
};

// One per tile of every field. A change that grows it should be a choice, so the build stops here
// (64-bit only).
static_assert(sizeof(void*) != 8 || sizeof(Crop_Entity) <= 88,
              "Crop_Entity grew past 88 bytes; shrink it back or raise this ceiling knowingly");

}  // namespace furrow
