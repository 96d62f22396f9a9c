/*
 * Carries the player's settings between the preference store and the running game. Loading, saving
 * and listing ranges unfold the `saved::all` tuple, and the type of the entry picks the matching
 * store call at compile time. Load repairs the store, then reads it over the defaults. ApplyToGame
 * hands the values to the input feed, to the cameras and vehicles it finds, and to shared statics
 * for sound, effects and the canvas.
 */
#include "game/controls/PlayerSettings.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Objects.h"
#include "engine/input/ActionNames.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PrefRange.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScalePulse.h"
#include "engine/vehicle/VehicleController.h"
#include "game/camera/CameraController.h"
#include "game/effects/WorkSpray.h"

namespace furrow {

namespace {

template <class T>
constexpr PrefKind KindOf() {
    // Booleans and the quality enum are stored as ints, so anything but float maps to Int. Strings
    // are filtered out in Ranges before this is asked.
    return std::is_same_v<T, float> ? PrefKind::Float : PrefKind::Int;
}

template <class T>
void LoadSetting(PlayerSettings& s, const Setting<T>& setting) {
    T& value = s.*setting.member;
    if constexpr (std::is_same_v<T, std::string>) {
        // The member's present value is the fallback, so a missing key leaves the default in
        // place.
        value = Prefs::GetString(setting.key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        value = setting.Clamp(Prefs::GetFloat(setting.key, value));
    } else if constexpr (std::is_same_v<T, bool>) {
        value = Prefs::GetInt(setting.key, value) != 0;
    } else {
        // The clamp is done on ints before the cast, so a stored quality of 7 becomes 2, High, and
        // the enum cannot end up with a value that has no name.
        value = static_cast<T>(std::clamp(Prefs::GetInt(setting.key, static_cast<int>(value)),
                                          static_cast<int>(setting.min),
                                          static_cast<int>(setting.max)));
    }
}

void LoadSetting(PlayerSettings& s, const PlaceSetting& setting) {
    // Both keys must exist. With one alone the place stays unset instead of pairing a saved
    // coordinate with a made-up one.
    if (Prefs::HasKey(setting.keyX) && Prefs::HasKey(setting.keyY)) {
        s.*setting.member = Vec2{static_cast<float>(Prefs::GetInt(setting.keyX)),
                                 static_cast<float>(Prefs::GetInt(setting.keyY))};
    }
}

template <class T>
void SaveSetting(const PlayerSettings& s, const Setting<T>& setting) {
    const T& value = s.*setting.member;
    if constexpr (std::is_same_v<T, std::string>) {
        Prefs::SetString(setting.key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        Prefs::SetFloat(setting.key, value);
    } else {
        Prefs::SetInt(setting.key, static_cast<int>(value));
    }
}

void SaveSetting(const PlayerSettings& s, const PlaceSetting& setting) {
    if (const std::optional<Vec2>& place = s.*setting.member) {
        // The cast drops the fraction: 100.7 is stored as 100. An unset place writes neither key.
        Prefs::SetInt(setting.keyX, static_cast<int>(place->x));
        Prefs::SetInt(setting.keyY, static_cast<int>(place->y));
    }
}

}  // namespace

std::span<const PrefRange> saved::Ranges() {
    // The returned span points into this static vector, which is built on the first call and
    // outlives it.
    static const std::vector<PrefRange> ranges = [] {
        std::vector<PrefRange> out;
        std::apply(
            [&](const auto&... setting) {
                auto add = [&]<class S>(const S& one) {
                    // This test needs its own outer `if constexpr`: PlaceSetting has no `Type`, so
                    // naming it in a joined condition would not compile.
                    if constexpr (!std::is_same_v<S, PlaceSetting>) {
                        if constexpr (!std::is_same_v<typename S::Type, std::string>) {
                            out.push_back({one.key, KindOf<typename S::Type>(), one.min, one.max});
                        }
                    }
                };
                (add(setting), ...);
            },
            all);
        return out;
    }();
    return ranges;
}

PlayerSettings PlayerSettings::Load() {
    RepairOutOfRange(Prefs::Store(), saved::Ranges());
    PlayerSettings s;
    // The quality's default follows the renderer (low on a software rasteriser).
    s.quality = defaultQuality;
    // The fold visits the tuple in order, and overload resolution sends the window's place to the
    // two-key version.
    std::apply([&](const auto&... setting) { (LoadSetting(s, setting), ...); }, saved::all);
    return s;
}

void PlayerSettings::Save() const {
    std::apply([&](const auto&... setting) { (SaveSetting(*this, setting), ...); }, saved::all);
}

void PlayerSettings::ApplyToGame() const {
    // Parsed outside the input check because the cameras below need the table even when there is
    // no input system.
    const KeyBindings keys =
        keyBindings.empty() ? KeyBindings::Defaults() : KeyBindings::Parse(keyBindings);
    if (InputSystem* input = InputSystem::Current()) {
        input->feed().SetBindings(keys);
        input->feed().SetPadBindings(padBindings.empty() ? PadBindings::Defaults()
                                                         : PadBindings::Parse(padBindings));
        input->feed().SetToggles(ActionNames::Brake, brakeToggles);
        input->feed().pointerLook.toggles = orbitToggles;
    }
    const std::vector<Key> cameraKeys = keys.KeysOf(ActionNames::CameraMode);
    for (CameraController* camera : FindObjectsOfType<CameraController>()) {
        camera->invertHorizontal = invertCameraX;
        camera->invertVertical = invertCameraY;
        camera->steady = reducedMotion;
        // The camera reads its own key; it follows the remapped one.
        camera->changeCameraKey = cameraKeys.empty() ? Key::None : cameraKeys.front();
    }
    for (VehicleController* vehicle : FindObjectsOfType<VehicleController>()) {
        vehicle->steerSensitivity = steeringSensitivity;
    }
    // Kept apart from `AudioListener::volume`, which the sound switch sets, so muting does not
    // lose the chosen level.
    AudioListener::playerVolume = masterVolume;
    gameState.captions = captions;
    gameState.reducedMotion = reducedMotion;
    ScalePulse::holdStill = reducedMotion;
    // Fewer puffs where the renderer has less to spare.
    switch (quality) {
        case GraphicsQuality::Low:
            WorkSpray::density = 0.35f;
            break;
        case GraphicsQuality::Medium:
            WorkSpray::density = 0.65f;
            break;
        case GraphicsQuality::High:
            WorkSpray::density = 1;
            break;
    }
    // Clamped here too, since a copy filled in by hand has not been through Load: 3 becomes 2.
    Canvas::uiScale = saved::uiScale.Clamp(uiScale);
}

}  // namespace furrow
