#pragma once
// The graphics quality a player picks, as renderer settings: low draws no shadows (the
// costliest pass on a software renderer) and the scene at two thirds of the window's size
// (under half its pixels; the UI stays sharp), medium a smaller, shorter shadow map at full
// size, high the full one. Everything else of the settings is kept.

#include <string_view>

#include "engine/platform/GlRenderBackend.h"

namespace furrow {

enum class QualityPreset : int { Low = 0, Medium = 1, High = 2 };

struct QualityPresetSettings {
    bool shadows = true;
    int shadowMapSize = 2048;
    float shadowDistance = 80;
    float renderScale = 1;
};

constexpr QualityPresetSettings QualityPresetSettingsOf(QualityPreset preset) {
    switch (preset) {
        case QualityPreset::Low:
            return {false, 512, 40, 0.67f};
        case QualityPreset::Medium:
            return {true, 1024, 60, 1};
        case QualityPreset::High:
            break;
    }
    return {true, 2048, 80, 1};
}

// Whether a GL_RENDERER string names a renderer that draws on the CPU (Mesa's llvmpipe and
// softpipe, SwiftShader, and the like), where every shaded pixel is the program's own time.
bool IsSoftwareRasteriser(std::string_view glRenderer);

inline void ApplyQualityPreset(GlRenderSettings& s, QualityPreset preset) {
    const QualityPresetSettings p = QualityPresetSettingsOf(preset);
    s.shadows = p.shadows;
    s.shadowMapSize = p.shadowMapSize;
    s.shadowDistance = p.shadowDistance;
    s.renderScale = p.renderScale;
}

}  // namespace furrow
