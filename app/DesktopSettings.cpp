#include "app/DesktopSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/QualityPreset.h"
#include "engine/prefs/Prefs.h"

namespace furrow {

content::PlayerSettings ForRenderer(content::PlayerSettings settings, std::string_view glRenderer) {
    const bool software = IsSoftwareRasteriser(glRenderer);
    content::PlayerSettings::defaultQuality =
        software ? content::GraphicsQuality::Low : content::GraphicsQuality::High;
    if (software && !Prefs::HasKey("GraphicsQuality")) {
        settings.quality = content::PlayerSettings::defaultQuality;
        Log::Info("[app] software rasteriser (" + std::string(glRenderer) +
                  "): low quality until the player chooses another");
    }
    return settings;
}

DesktopSettings::DesktopSettings(Desktop& desktop, const content::PlayerSettings& opened)
    : _desktop(desktop), _applied(opened) {
    ApplyQualityPreset(_desktop.renderer().settings, static_cast<QualityPreset>(opened.quality));
}

void DesktopSettings::Apply(const content::PlayerSettings& s) {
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
