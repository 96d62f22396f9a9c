#pragma once
// FieldProgressCounter: the HUD's counter for the fields a level must work, one counter slot
// per field: tiles worked of the tiles the objective needs ("34/46"). It shows once a field
// starts to move and slides away when the field reaches the objective.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/FieldObjective.h"

namespace furrow {
class Field_Manager;
}

namespace furrow {

class FieldProgressCounter : public Component {
public:
    std::vector<Ref<Field_Manager>> fields;
    // Percent of a field's tiles the objective asks for.
    float threshold = FieldObjective::kThreshold;

    void OnUpdate() override;

    // Tiles of `tiles` that `threshold` percent needs.
    static int TilesNeeded(int tiles, float threshold);

private:
    std::vector<int> _shown;
};

}  // namespace furrow
