#pragma once
// PlayerSettings: every setting the player can change, each one key of the preference store
// with its default, in one place. The settings panel edits a copy and saves it; the game
// applies what concerns a scene (camera, steering, volume, controls) and the desktop what
// concerns the window and the renderer.
//
// A setting's default is its member's initializer; its key and range are declared once, in
// `saved` below, and loading, saving, repairing and the settings panel all read them there.

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/prefs/PrefRange.h"
#include "game/keys/PrefKeys.h"
#include "game/state/GameState.h"

namespace furrow {

enum class GraphicsQuality : int { Low = 0, Medium = 1, High = 2 };

struct PlayerSettings {
    // Low draws no shadows, medium smaller ones, high the full shadow map.
    GraphicsQuality quality = GraphicsQuality::High;
    bool fullscreen = false;
    int windowWidth = 1280;  // screen points
    int windowHeight = 720;
    // Where the window was last; unset centres it.
    std::optional<Vec2> windowPosition;
    int frameRateCap = 0;  // frames per second, 0 the display's refresh rate, below 0 none

    float masterVolume = 1;
    // The size of the menus, the HUD and the panels, 1 as they are made; every screen keeps
    // what it needs on screen, so a large scale grows a small window's layout only so far.
    float uiScale = 1;

    float steeringSensitivity = 1;
    bool invertCameraX = false;
    bool invertCameraY = false;
    // The remapped tables as text; empty keeps the defaults.
    std::string keyBindings;
    std::string padBindings;

    // Accessibility: captions for the sounds that carry meaning; no camera sway or pulsing
    // guides; brake and camera orbit latched by a press instead of held.
    bool captions = false;
    bool reducedMotion = false;
    bool brakeToggles = false;
    bool orbitToggles = false;

    // The quality of a player who has not chosen one. The program that owns the window lowers
    // it on a software rasteriser, where high costs several times low's CPU a frame.
    static inline GraphicsQuality defaultQuality = GraphicsQuality::High;

    static PlayerSettings Load();
    // Every key, committed.
    void Save() const;

    // The open scene takes the settings: the camera's look directions and fixed-view key,
    // every vehicle's steering, the master volume and the input tables.
    void ApplyToGame() const;

    // How the window takes the graphics settings (see GameState); empty in headless runs.
    static constexpr std::function<void(const PlayerSettings&)>& applyToDesktop =
        gameState.applyToDesktop;
};

// One saved setting: its key in the preference store, the member it fills, and for a number
// the range a saved value is held to.
template <class T>
struct Setting {
    using Type = T;

    std::string_view key;
    T PlayerSettings::*member;
    double min = 0;
    double max = 0;

    // `value` held to the range.
    T Clamp(T value) const { return std::clamp(value, static_cast<T>(min), static_cast<T>(max)); }
};

// The window's place: two numbers, saved together once the window has one.
struct PlaceSetting {
    std::string_view keyX;
    std::string_view keyY;
    std::optional<Vec2> PlayerSettings::*member;
};

namespace saved {

inline constexpr Setting<GraphicsQuality> quality{"GraphicsQuality", &PlayerSettings::quality, 0,
                                                  2};
inline constexpr Setting<bool> fullscreen{"Fullscreen", &PlayerSettings::fullscreen, 0, 1};
inline constexpr Setting<int> windowWidth{"WindowWidth", &PlayerSettings::windowWidth, 160, 16384};
inline constexpr Setting<int> windowHeight{"WindowHeight", &PlayerSettings::windowHeight, 160,
                                           16384};
inline constexpr PlaceSetting windowPosition{"WindowX", "WindowY", &PlayerSettings::windowPosition};
inline constexpr Setting<int> frameRateCap{"FrameRateCap", &PlayerSettings::frameRateCap, -1, 1000};
inline constexpr Setting<float> masterVolume{"MasterVolume", &PlayerSettings::masterVolume, 0, 1};
inline constexpr Setting<float> uiScale{"UiScale", &PlayerSettings::uiScale, 0.75, 2};
inline constexpr Setting<float> steeringSensitivity{"SteeringSensitivity",
                                                    &PlayerSettings::steeringSensitivity, 0.25, 2};
inline constexpr Setting<bool> invertCameraX{"InvertCameraX", &PlayerSettings::invertCameraX, 0, 1};
inline constexpr Setting<bool> invertCameraY{"InvertCameraY", &PlayerSettings::invertCameraY, 0, 1};
inline constexpr Setting<std::string> keyBindings{"KeyBindings", &PlayerSettings::keyBindings};
inline constexpr Setting<std::string> padBindings{"PadBindings", &PlayerSettings::padBindings};
inline constexpr Setting<bool> captions{keys::Captions, &PlayerSettings::captions, 0, 1};
inline constexpr Setting<bool> reducedMotion{keys::ReducedMotion, &PlayerSettings::reducedMotion, 0,
                                             1};
inline constexpr Setting<bool> brakeToggles{keys::BrakeToggles, &PlayerSettings::brakeToggles, 0,
                                            1};
inline constexpr Setting<bool> orbitToggles{keys::OrbitToggles, &PlayerSettings::orbitToggles, 0,
                                            1};

// Every setting, in the order they are saved.
inline constexpr std::tuple all{
    quality,      fullscreen, windowWidth,         windowHeight,  windowPosition, frameRateCap,
    masterVolume, uiScale,    steeringSensitivity, invertCameraX, invertCameraY,  keyBindings,
    padBindings,  captions,   reducedMotion,       brakeToggles,  orbitToggles};

// The ranges of the number settings, for repairing what the store holds.
std::span<const PrefRange> Ranges();

}  // namespace saved

}  // namespace furrow
