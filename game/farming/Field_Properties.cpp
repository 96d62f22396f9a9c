/*
 * Picks the record that belongs to a crop stage. The pointer leads into this Field_Properties
 * object itself, so it holds only while that object stays alive and in place.
 */
#include "game/farming/Field_Properties.h"

namespace furrow {

const CropProperty* Field_Properties::Record(CropStatus status) const {
    switch (status) {
        case CropStatus::Plained:
            return &clearedLand;
        case CropStatus::Plowed:
            return &plowedLand;
        case CropStatus::SowedSeeds:
            return &seededLand;
        case CropStatus::Waterd:
            return &wateredLand;
        case CropStatus::Pesticide_Sprayed:
            return &sprayedLand;
        case CropStatus::Riped:
            return &ripedLand;
        case CropStatus::Cultivated:
            return &cultivatedLand;
    }
    return nullptr;
}

}  // namespace furrow
