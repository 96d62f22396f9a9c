#include "game/controls/PlayerSettings.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Objects.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PrefRange.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/VehicleController.h"
#include "game/camera/CameraController.h"

namespace furrow {

namespace {

// The range of every setting; a saved value outside it is repaired once, when loaded.
constexpr PrefRange kRanges[] = {
    {"GraphicsQuality", PrefKind::Int, 0, 2},
    {"Fullscreen", PrefKind::Int, 0, 1},
    {"WindowWidth", PrefKind::Int, 160, 16384},
    {"WindowHeight", PrefKind::Int, 160, 16384},
    {"FrameRateCap", PrefKind::Int, -1, 1000},
    {"MasterVolume", PrefKind::Float, 0, 1},
    {"SteeringSensitivity", PrefKind::Float, 0.25, 2},
    {"InvertCameraX", PrefKind::Int, 0, 1},
    {"InvertCameraY", PrefKind::Int, 0, 1},
};

}  // namespace

PlayerSettings PlayerSettings::Load() {
    RepairOutOfRange(Prefs::Store(), kRanges);
    PlayerSettings s;
    s.quality = static_cast<GraphicsQuality>(
        std::clamp(Prefs::GetInt("GraphicsQuality", static_cast<int>(defaultQuality)), 0, 2));
    s.fullscreen = Prefs::GetInt("Fullscreen", s.fullscreen) != 0;
    s.windowWidth = std::clamp(Prefs::GetInt("WindowWidth", s.windowWidth), 160, 16384);
    s.windowHeight = std::clamp(Prefs::GetInt("WindowHeight", s.windowHeight), 160, 16384);
    if (Prefs::HasKey("WindowX") && Prefs::HasKey("WindowY")) {
        s.windowPosition = Vec2{static_cast<float>(Prefs::GetInt("WindowX")),
                                static_cast<float>(Prefs::GetInt("WindowY"))};
    }
    s.frameRateCap = std::clamp(Prefs::GetInt("FrameRateCap", s.frameRateCap), -1, 1000);
    s.masterVolume = std::clamp(Prefs::GetFloat("MasterVolume", s.masterVolume), 0.0f, 1.0f);
    s.steeringSensitivity =
        std::clamp(Prefs::GetFloat("SteeringSensitivity", s.steeringSensitivity), 0.25f, 2.0f);
    s.invertCameraX = Prefs::GetInt("InvertCameraX", s.invertCameraX) != 0;
    s.invertCameraY = Prefs::GetInt("InvertCameraY", s.invertCameraY) != 0;
    s.keyBindings = Prefs::GetString("KeyBindings");
    s.padBindings = Prefs::GetString("PadBindings");
    return s;
}

void PlayerSettings::Save() const {
    Prefs::SetInt("GraphicsQuality", static_cast<int>(quality));
    Prefs::SetInt("Fullscreen", fullscreen ? 1 : 0);
    Prefs::SetInt("WindowWidth", windowWidth);
    Prefs::SetInt("WindowHeight", windowHeight);
    if (windowPosition) {
        Prefs::SetInt("WindowX", static_cast<int>(windowPosition->x));
        Prefs::SetInt("WindowY", static_cast<int>(windowPosition->y));
    }
    Prefs::SetInt("FrameRateCap", frameRateCap);
    Prefs::SetFloat("MasterVolume", masterVolume);
    Prefs::SetFloat("SteeringSensitivity", steeringSensitivity);
    Prefs::SetInt("InvertCameraX", invertCameraX ? 1 : 0);
    Prefs::SetInt("InvertCameraY", invertCameraY ? 1 : 0);
    Prefs::SetString("KeyBindings", keyBindings);
    Prefs::SetString("PadBindings", padBindings);
}

void PlayerSettings::ApplyToGame() const {
    const KeyBindings keys =
        keyBindings.empty() ? KeyBindings::Defaults() : KeyBindings::Parse(keyBindings);
    if (InputSystem* input = InputSystem::Current()) {
        input->feed().SetBindings(keys);
        input->feed().SetPadBindings(padBindings.empty() ? PadBindings::Defaults()
                                                         : PadBindings::Parse(padBindings));
    }
    const std::vector<Key> cameraKeys = keys.KeysOf("CameraMode");
    for (CameraController* camera : FindObjectsOfType<CameraController>()) {
        camera->invertHorizontal = invertCameraX;
        camera->invertVertical = invertCameraY;
        // The camera reads its own key; it follows the remapped one.
        camera->changeCameraKey = cameraKeys.empty() ? Key::None : cameraKeys.front();
    }
    for (VehicleController* vehicle : FindObjectsOfType<VehicleController>()) {
        vehicle->steerSensitivity = steeringSensitivity;
    }
    AudioListener::playerVolume = masterVolume;
}

}  // namespace furrow
