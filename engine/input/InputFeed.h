#pragma once
// InputFeed: the one door through which input enters the game. Device backends, the
// on-screen touch controls, the autoplay driver and tests all write here; game code reads
// the latched frame through the Input facade (Input.h).
//
// Writes may come at any time. InputSystem latches them once per frame, before any
// component updates, so every reader in a frame sees the same values and edges. Writes made
// during a frame (a touch control's OnUpdate) are seen from the next frame on.
//
// Merging, when several writers feed one name:
// - A virtual button is held while any source holds it. A press by one source while another
//   holds it makes no edge; edges follow the rules of PressState.h (a tap between two frames
//   reads down on the next frame and up on the one after).
// - An axis level from each source is clamped to [-1, 1]; the axis reads the level with the
//   largest magnitude (on a tie, the most recently changed one), so a keyboard's 1 beats a
//   stick's 0.3 and full left against full right goes to the newer push, instead of adding
//   up or cancelling out.
// - Deltas (pointer motion, scroll) from all sources add up over the frame and are not
//   clamped; the frame reads their sum and they start again from 0. An axis fed both ways
//   reads level + deltas.
// - Keys and mouse buttons have one writer each (their device); their edges follow
//   PressState.h too. Keys also drive the names of the key bindings.
// - A touch that begins and ends between two frames reads Began on the next frame and Ended
//   on the one after, so no finger goes unseen.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/LatchedInput.h"
#include "engine/input/PadBindings.h"
#include "engine/input/PointerLook.h"
#include "engine/input/PressState.h"
#include "engine/input/Touch.h"

namespace furrow {

using InputSourceId = int;

// Writers known to the engine; a backend may use any other id (one per device, say).
struct InputSources {
    static constexpr InputSourceId Keyboard = 0;  // written through the key bindings
    static constexpr InputSourceId Gamepad = 1;
    static constexpr InputSourceId TouchControls = 2;
    static constexpr InputSourceId Script = 3;  // the autoplay driver, tests
};

// The kind of device a player's input came from; what the screen names a control by follows
// the last one used.
enum class InputDevice { None, Keyboard, Pad, Touch };

class InputFeed {
public:
    static constexpr int kMouseButtons = 5;

    InputFeed();

    // Virtual buttons and axes, by name.
    void SetButton(std::string_view name, InputSourceId source, bool held);
    // A press and release before the next frame, by no particular source.
    void PressButton(std::string_view name);
    void SetAxis(std::string_view name, InputSourceId source, float value);
    void AddAxisDelta(std::string_view name, float delta);

    // Game-controller buttons, each pad as its own source. The button presses the virtual
    // button the pad bindings give it; the button itself can be read too (a settings screen
    // waiting for the next one).
    void SetPadButton(PadButton button, InputSourceId source, bool held);

    // Keys and mouse.
    void SetKey(Key key, bool held);
    void PressKey(Key key);
    // Screen pixels, origin at the bottom-left, y up.
    void SetPointer(Vec2 position);
    // Adds to "Mouse X" / "Mouse Y", scaled by pointerAxisScale (pixels, y up).
    void AddPointerMotion(Vec2 pixels);
    // Adds to "Mouse ScrollWheel", scaled by scrollAxisScale (notches, away from the user > 0).
    void AddScroll(float notches);
    // 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    void SetMouseButton(int button, bool held);
    void PressMouseButton(int button);

    // Touches, by finger id.
    void BeginTouch(int fingerId, Vec2 position);
    void MoveTouch(int fingerId, Vec2 position);
    void EndTouch(int fingerId, Vec2 position);
    void CancelTouch(int fingerId);

    // Lets go of every button and axis level a source holds (a gamepad unplugged, the touch
    // controls hidden).
    void ReleaseSource(InputSourceId source);
    // Lets go of everything (the window lost focus).
    void ReleaseAll();

    // Replaces the bindings; keys held now take effect under the new table at once.
    void SetBindings(KeyBindings bindings);
    const KeyBindings& bindings() const { return _bindings; }
    // What each game-controller button presses; buttons held now take effect under the new
    // table at once.
    void SetPadBindings(PadBindings bindings);
    const PadBindings& padBindings() const { return _padBindings; }

    // Keys and mouse buttons make it the keyboard, pad buttons the pad, touches the touch
    // screen; a backend reports stick motion with NoteDevice (a resting stick's noise must not
    // count). Scripted writes leave it alone.
    InputDevice lastDevice() const { return _lastDevice; }
    void NoteDevice(InputDevice device) { _lastDevice = device; }

    // A button that toggles reads held from one press to the next instead of while held
    // (brake latched for a player who cannot hold a key); its down and up edges stay those
    // of the presses, so a panel's back press still answers every press.
    void SetToggles(std::string_view name, bool toggles);
    bool Toggles(std::string_view name) const;

    // Whether the pointer backend turns pointer motion into the look axes now.
    PointerLook pointerLook;

    float pointerAxisScale = 0.1f;  // axis units per pixel of pointer motion
    float scrollAxisScale = 0.1f;   // axis units per scroll notch

    // Turns everything written since the last call into the next frame. InputSystem calls it
    // at the start of each frame.
    void Latch();

    // The latched frame. Unknown names and keys read as released and 0.
    bool ButtonHeld(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    float Axis(std::string_view name) const;
    bool KeyHeld(Key key) const;
    bool KeyDown(Key key) const;
    bool KeyUp(Key key) const;
    // Held on any pad.
    bool PadButtonHeld(PadButton button) const;
    bool PadButtonDown(PadButton button) const;
    Vec2 pointer() const { return _latchedPointer; }
    bool MouseButtonHeld(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;
    const std::vector<Touch>& touches() const { return _touches; }

    // How many times the key went down since the feed began, taps between two frames
    // included, whatever any latch made of them: a replay's own controls count presses
    // here, as the game's latched input is the recording's.
    int KeyPressCount(Key key) const;

    // The latched frame as data, and that frame put back in place of the one latched now
    // (a replay does this after every latch, so the game reads only the recorded input).
    LatchedInput Latched() const;
    void RestoreLatched(const LatchedInput& frame);

private:
    struct ButtonEntry {
        std::vector<std::pair<InputSourceId, bool>> sources;
        PressState state;
        bool toggles = false;
        bool toggledOn = false;  // latched by the last press while toggling
    };
    struct AxisSource {
        InputSourceId source;
        float value;
        uint64_t stamp;  // when the value last changed
    };
    struct AxisEntry {
        std::vector<AxisSource> levels;
        float pendingDelta = 0;
        float value = 0;  // latched
    };
    struct RawTouch {
        int fingerId;
        Vec2 position;
        Vec2 latchedPosition;
        bool reported = false;  // its Began has been latched
        bool ended = false;
        bool canceled = false;
        bool finished = false;  // its end has been latched
    };

    ButtonEntry& Button(std::string_view name);
    AxisEntry& AxisAt(std::string_view name);
    RawTouch* LiveTouch(int fingerId);
    void ApplyBindings(Key key);
    void ApplyBinding(const KeyBinding& binding);
    bool RawKey(Key key) const;
    bool PadHolds(std::string_view name, InputSourceId source) const;

    std::map<std::string, ButtonEntry, std::less<>> _buttons;
    std::map<std::string, AxisEntry, std::less<>> _axes;
    std::map<Key, PressState> _keys;
    std::array<PressState, kMouseButtons> _mouseButtons{};
    std::array<ButtonEntry, kPadButtonCount> _padButtons{};
    KeyBindings _bindings;
    PadBindings _padBindings = PadBindings::Defaults();
    uint64_t _stamp = 0;
    InputDevice _lastDevice = InputDevice::None;
    Vec2 _pointer;
    Vec2 _latchedPointer;
    std::vector<RawTouch> _rawTouches;
    std::vector<Touch> _touches;
    std::map<Key, int> _keyPresses;
};

}  // namespace furrow
