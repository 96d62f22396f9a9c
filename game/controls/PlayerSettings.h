#pragma once
// PlayerSettings: every setting the player can change, each one key of the preference store
// with its default, in one place. The settings panel edits a copy and saves it; the game
// applies what concerns a scene (camera, steering, volume, controls) and the desktop what
// concerns the window and the renderer.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/state/GameState.h"

namespace furrow {

enum class GraphicsQuality : int { Low = 0, Medium = 1, High = 2 };

struct PlayerSettings {
    // "GraphicsQuality": low draws no shadows, medium smaller ones, high the full shadow map.
    GraphicsQuality quality = GraphicsQuality::High;
    bool fullscreen = false;  // "Fullscreen"
    int windowWidth = 1280;   // "WindowWidth", screen points
    int windowHeight = 720;   // "WindowHeight"
    // "WindowX" / "WindowY": where the window was last; unset centres it.
    std::optional<Vec2> windowPosition;
    int frameRateCap = 0;  // "FrameRateCap": frames per second, 0 the display's refresh rate

    float masterVolume = 1;  // "MasterVolume", 0..1

    float steeringSensitivity = 1;  // "SteeringSensitivity", 0.25..2
    bool invertCameraX = false;     // "InvertCameraX"
    bool invertCameraY = false;     // "InvertCameraY"
    // "KeyBindings" / "PadBindings": the remapped tables as text; empty keeps the defaults.
    std::string keyBindings;
    std::string padBindings;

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

}  // namespace furrow
