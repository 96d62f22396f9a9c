#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/InstanceRenderer.h"
#include "game/farming/CropStatus.h"
#include "game/farming/FarmType.h"
#include "game/farming/Field_Properties.h"

namespace furrow {

class Crop_Entity;

namespace detail {
// Field_Manager has a field named OnStart, which hides the engine's start hook in its own
// scope; this base takes the hook and hands it on under another name.
class FieldStartHook : public Component {
public:
    void OnStart() final { StartField(); }

protected:
    virtual void StartField() = 0;
};
}  // namespace detail

// A crop field: its direct children are the crop tiles (Crop_Entity).
class Field_Manager : public detail::FieldStartHook {
public:
    FarmType farmType = FarmType::Wheat;
    CropStatus cropStatus = CropStatus::Plained;
    std::shared_ptr<const Field_Properties> fieldProperties;
    // Inactive clones of the settings' templates, made at start; tiles clone these.
    Ref<SceneObject> cultivatedObject_Clone;
    Ref<SceneObject> ripedObject_Clone;
    Ref<SceneObject> plainedObject_Clone;
    Ref<SceneObject> plowedObject_Clone;
    Ref<SceneObject> seededObject_Clone;
    Ref<SceneObject> wateredObject_Clone;
    Ref<SceneObject> pesticideObject_Clone;
    float CurrentProgress = 0;
    bool OnStart = false;

    void SetStatus(CropStatus _status);
    void TaskCompletion();

    // The status template that tiles clone for a stage; null before the field started.
    SceneObject* StatusTemplate(CropStatus status) const;
    // The settings record of a stage; null without settings.
    const CropProperty* StatusRecord(CropStatus status) const;
    // Whether the field draws this stage's look on its tiles itself, as one set for all of
    // them; false before the field started and for looks that are more than renderers,
    // which tiles clone as objects.
    bool DrawsLook(CropStatus status) const;
    // The set that draws the tiles' looks; null before the field started.
    InstanceRenderer* tileLooks() const { return _tileLooks.Get(); }
    // Whether the field draws its tiles' ground too. The scene asks for it by putting an
    // InstanceRenderer on the field whose first look is a tile's ground; each stage's ground
    // is then that look with the stage's material. A tile with a renderer of its own keeps
    // its ground there.
    bool DrawsGround() const;

protected:
    void StartField() override;

private:
    friend class Crop_Entity;

    void MakeStatusTemplates();
    void MakeTileLooks();
    // Draw the tile's stage look and its ground as the tile holds them, at the tile's pose;
    // nothing while the tile's object is inactive.
    void ShowTileLook(Crop_Entity& tile);
    void ShowTileGround(Crop_Entity& tile);
    // This field draws the tile from now on; the field that drew it before stops.
    void Adopt(Crop_Entity& tile);
    void Hide(Crop_Entity& tile);
    // The layers of a tile's place in _tileLooks.
    static constexpr int kPlantLayer = 0;
    static constexpr int kGroundLayer = 1;
    void Place(Crop_Entity& tile, int layer, int look);
    // The tiles below this field, in hierarchy order; found again only when the hierarchy
    // may have changed, so a status change does not search the scene.
    const std::vector<Ref<Crop_Entity>>& Tiles();
    bool TilesUpToDate() const;
    // What the broadcasts by the same names do to every active tile, without looking each
    // call up by name; writes the same error line when no tile is there to answer.
    void ReachTiles(std::string_view call, bool show);

    Ref<InstanceRenderer> _tileLooks;
    // Per stage, its look in _tileLooks, or none when tiles clone it.
    std::array<int8_t, 7> _lookOfStatus{-1, -1, -1, -1, -1, -1, -1};
    // The ground looks: the scene's (before any stage) and per stage, or none.
    int8_t _sceneGround = -1;
    std::array<int8_t, 7> _groundOfStatus{-1, -1, -1, -1, -1, -1, -1};
    std::vector<Ref<Crop_Entity>> _tiles;
    // The tile whose matrix was handed over last, and its pose's revision then: a tile
    // placed on two layers in a row (ground, then plant) is not measured again.
    const Crop_Entity* _placedTile = nullptr;
    uint32_t _placedRevision = 0;
    uint64_t _tilesComponentVersion = 0;
    int _tilesChildCount = -1;

    float triggerCounter = 0;
    float totalChild = 0;
};

}  // namespace furrow
