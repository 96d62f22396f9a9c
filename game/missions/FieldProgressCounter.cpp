/*
 * Turns each field's progress percentage back into a tile count and sends it to the HUD slot with
 * the field's own index. _shown holds the last count sent per field, so the HUD is called only on
 * a change and no more once that count reaches the target.
 */
#include "game/missions/FieldProgressCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/farming/Field_Manager.h"
#include "game/hud/vHUDController.h"

namespace furrow {

// With 64 tiles at 71.2 percent, 45 tiles give 70.3 and 46 give 71.9, so 46 is returned.
int FieldProgressCounter::TilesNeeded(int tiles, float threshold) {
    // The smallest count whose share reaches the threshold, as the objective test sees it.
    for (int n = 0; n <= tiles; ++n) {
        if (100.0f * static_cast<float>(n) / static_cast<float>(tiles) >= threshold) {
            return n;
        }
    }
    return tiles;
}

void FieldProgressCounter::OnUpdate() {
    vHUDController* hud = vHUDController::instance();
    if (!hud) {
        return;
    }
    _shown.resize(fields.size(), 0);
    const int slots = static_cast<int>(hud->counter.size());
    for (size_t i = 0; i < fields.size() && static_cast<int>(i) < slots; ++i) {
        const Field_Manager* field = fields[i].Get();
        if (!field) {
            continue;
        }
        const int tiles = static_cast<int>(field->transform().childCount());
        if (tiles == 0) {
            continue;
        }
        // Rounded, because float error can leave the product just under a whole number and
        // truncation would drop a tile.
        const int worked =
            static_cast<int>(std::lround(field->CurrentProgress * static_cast<float>(tiles) / 100));
        const int needed = TilesNeeded(tiles, threshold);
        // Once the objective is reached the counter has slid away for good.
        if (worked == _shown[i] || worked == 0 || _shown[i] >= needed) {
            continue;
        }
        _shown[i] = worked;
        hud->ShowCount(static_cast<int>(i), std::min(worked, needed), needed, static_cast<int>(i),
                       true);
    }
}

}  // namespace furrow
