#pragma once
// FieldObjective: the field task that most objective scripts share: the set-up of the
// wheat and corn fields, the test that every checked field has been worked far enough, and
// the objective lines that go with the checked fields.

#include <optional>

#include "engine/core/Ref.h"
#include "game/farming/CropStatus.h"
#include "game/farming/Field_Manager.h"
#include "game/missions/ObjectiveScene.h"

namespace furrow {

class FieldObjective {
public:
    // Percent of a field's tiles; the tractor tutorial asks for every tile instead.
    static constexpr float kThreshold = 71.2f;
    static constexpr float kEveryTile = 100.0f;

    // Puts both fields into the status the task needs, whatever the check flags say. A
    // field the scene leaves empty has nothing to set up.
    static bool SetUp(ObjectiveScene& scene, const Ref<Field_Manager>& wheat,
                      CropStatus wheatStatus, const Ref<Field_Manager>& corn,
                      CropStatus cornStatus);

    // Met when every checked field has reached `threshold`; never with neither checked.
    static std::optional<bool> Met(ObjectiveScene& scene, bool checkWheat,
                                   const Ref<Field_Manager>& wheat, bool checkCorn,
                                   const Ref<Field_Manager>& corn, float threshold);

    // The wheat line, then the corn line in the next text and the next banner slot, both
    // counted from `firstLine` and slot 0.
    static bool ShowLines(ObjectiveScene& scene, bool checkWheat, bool checkCorn, int firstLine);
};

}  // namespace furrow
