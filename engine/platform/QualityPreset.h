#pragma once
// The graphics quality a player picks, as renderer settings: low draws no shadows (the
// costliest pass on a software renderer), medium a smaller, shorter shadow map, high the
// full one. Everything else of the settings is kept.

#include "engine/platform/GlRenderBackend.h"

namespace furrow {

enum class QualityPreset : int { Low = 0, Medium = 1, High = 2 };

inline void ApplyQualityPreset(GlRenderSettings& s, QualityPreset preset) {
    switch (preset) {
        case QualityPreset::Low:
            s.shadows = false;
            s.shadowMapSize = 512;
            s.shadowDistance = 40;
            break;
        case QualityPreset::Medium:
            s.shadows = true;
            s.shadowMapSize = 1024;
            s.shadowDistance = 60;
            break;
        case QualityPreset::High:
            s.shadows = true;
            s.shadowMapSize = 2048;
            s.shadowDistance = 80;
            break;
    }
}

}  // namespace furrow
