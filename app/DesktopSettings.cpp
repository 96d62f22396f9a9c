/*
 * Picks a starting quality to suit the renderer, then carries the player's settings to the open
 * desktop, comparing each new set with the last one applied so that unchanged window settings
 * leave the window alone.
 */
#include "app/DesktopSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/QualityPreset.h"
#include "engine/prefs/Prefs.h"

namespace furrow {

PlayerSettings ForRenderer(PlayerSettings settings, std::string_view glRenderer) {
    const bool software = IsSoftwareRasteriser(glRenderer);
    // Set on each call, before the saved key is looked at, so the default follows the renderer
    // even when the player's own choice stands.
    PlayerSettings::defaultQuality = software ? GraphicsQuality::Low : GraphicsQuality::High;
    if (software && !Prefs::HasKey("GraphicsQuality")) {
        settings.quality = PlayerSettings::defaultQuality;
        Log::Info("[app] software rasteriser (" + std::string(glRenderer) +
                  "): low quality until the player chooses another");
    }
    return settings;
}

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
        // Reached only with s.fullscreen set, since leaving fullscreen takes the branch above;
        // hence the literal true.
        _desktop.window().SetFullscreen(true);
    }
    _applied = s;
}

}  // namespace furrow
