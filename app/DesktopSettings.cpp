#include "app/DesktopSettings.h"

#include "engine/platform/Desktop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/QualityPreset.h"

namespace furrow {

DesktopSettings::DesktopSettings(Desktop& desktop, const PlayerSettings& opened)
    : _desktop(desktop), _applied(opened) {
    ApplyQualityPreset(_desktop.renderer().settings, static_cast<QualityPreset>(opened.quality));
}

void DesktopSettings::Apply(const PlayerSettings& s) {
    ApplyQualityPreset(_desktop.renderer().settings, static_cast<QualityPreset>(s.quality));
    _desktop.SetMaxFrameRate(s.frameRateCap);
    const bool resized =
        s.windowWidth != _applied.windowWidth || s.windowHeight != _applied.windowHeight;
    if (!s.fullscreen && (resized || _applied.fullscreen)) {
        // Leaving fullscreen comes back to the size the panel shows, too.
        _desktop.SetWindowSize(s.windowWidth, s.windowHeight);
    } else if (s.fullscreen != _applied.fullscreen) {
        _desktop.window().SetFullscreen(true);
    }
    _applied = s;
}

}  // namespace furrow
