#pragma once

#include "game/farming/CropProperty.h"
#include "game/farming/CropStatus.h"

namespace furrow {

// The looks of the seven crop stages, shared read-only by every field that uses them.
struct Field_Properties {
    CropProperty clearedLand;
    CropProperty plowedLand;
    CropProperty seededLand;
    CropProperty wateredLand;
    CropProperty sprayedLand;
    CropProperty ripedLand;
    CropProperty cultivatedLand;

    // The record of a stage; null for a value outside the enumeration.
    const CropProperty* Record(CropStatus status) const;
};

}  // namespace furrow
