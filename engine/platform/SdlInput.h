#pragma once
// SdlInput: turns SDL's keyboard, mouse, game-controller and touch events into writes on
// the engine's InputFeed. Keys are read by their physical position (scancodes), so the
// W/A/S/D block stays where it is on every keyboard layout; key repeats are dropped.
// Pointer and touch positions become drawable pixels with the origin at the bottom-left.
//
// Game controllers (any pad SDL's game-controller database knows, plugged in at any
// time): left stick "Horizontal" / "Vertical", right trigger forward and left trigger
// back on "Vertical" (against the direction of travel that brakes), right stick
// "Mouse X" / "Mouse Y"; the buttons press what the feed's pad bindings say (by default
// A "Mount", B "Brake", X "Start", Y "ChangeVehicle", Start "Pause", Back "CameraMode"). Each
// pad writes as its own source, so unplugging one lets
// go of exactly what it held.
//
// Tilt: the device's accelerometer (SDL's sensor API), or a pad's, writes the "Tilt" axis:
// -1 to 1 as the device is turned like a steering wheel, full at about 30 degrees. The game
// decides whether it steers.
//
// Mouse motion moves the pointer always, but feeds "Mouse X" / "Mouse Y" only while the left,
// right or middle button is held: the view turns under a drag, not under every movement.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Key.h"

union SDL_Event;

namespace furrow {

class UiEventSystem;

class SdlInput {
public:
    // Source ids of pads: this plus SDL's joystick instance id.
    static constexpr InputSourceId kFirstPadSource = 100;

    // Starts SDL's game-controller subsystem and stops SDL from making mouse events out of
    // touches (and touches out of mouse events), so each arrives once.
    explicit SdlInput(InputFeed& feed);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window size in screen points and drawable size in pixels, to map event positions.
    void SetViewport(Vec2 windowPoints, Vec2 drawablePixels);
    // Presses of the left button and fingers also go to the UI (pointer 0 is the mouse,
    // fingers are their id + 1). Null stops that.
    void SetUiEvents(UiEventSystem* ui) { _ui = ui; }

    void HandleEvent(const SDL_Event& e);
    // Lets go of every key, button, axis and touch (the window lost focus).
    void ReleaseAll();

    float stickDeadZone = 0.2f;  // of full deflection, measured radially
    float triggerDeadZone = 0.08f;

    size_t controllerCount() const;
    // Whether anything here senses tilt: the device itself or a plugged-in pad.
    bool hasTiltSensor() const;
    // The "Tilt" value for gravity's component along the steering axis, in m/s^2.
    static float TiltFromGravity(float sideways);
    static constexpr InputSourceId kTiltSource = 90;

    // Adds the pad mappings of a text file in SDL's mapping format (the one named by
    // SDL_GAMECONTROLLERCONFIG_FILE is read at construction). Returns how many were added,
    // or -1 after one "[input]" line when the file cannot be read.
    static int AddControllerMappingsFromFile(const std::string& path);
    static constexpr size_t kMaxMappingFileBytes = size_t{4} * 1024 * 1024;
    // The engine's key for an SDL scancode; nothing for keys the game does not know.
    static std::optional<Key> KeyFromScancode(int scancode);
    // 0 left, 1 right, 2 middle, 3 and 4 the side buttons; -1 for others.
    static int MouseButtonIndex(int sdlButton);

private:
    struct Pad {
        void* controller = nullptr;  // SDL_GameController
        InputSourceId source = kFirstPadSource;
        float axes[6] = {};  // in SDL's axis order, -1..1 (triggers 0..1)
        bool accelerometer = false;
    };

    Vec2 ToPixels(float x, float y) const;
    Vec2 TouchToPixels(float x, float y) const;
    Pad& PadFor(int32_t instance);
    void Added(int deviceIndex);
    void Removed(int32_t instance);
    void WriteAxes(const Pad& pad);
    int FingerFor(int64_t finger, bool create);
    // HandleEvent's parts: the mouse (not the mouse SDL makes of a finger), fingers, and
    // pads and tilt sensors.
    void HandleMouseEvent(const SDL_Event& e);
    void HandleFingerEvent(const SDL_Event& e);
    void HandleDeviceEvent(const SDL_Event& e);

    InputFeed& _feed;
    UiEventSystem* _ui = nullptr;
    Vec2 _windowSize;
    Vec2 _drawableSize;
    bool _mouseLeftDown = false;
    unsigned _lookButtonsHeld = 0;  // left, right, middle: pointer motion is a look drag
    std::map<int32_t, Pad> _pads;
    void* _tiltSensor = nullptr;      // SDL_Sensor of the device itself
    std::map<int64_t, int> _fingers;  // SDL finger id to our small id
};

}  // namespace furrow
