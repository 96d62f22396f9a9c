#pragma once
// SettingsPanel: the player's settings on screen. Each control changes a copy of the saved
// settings, saves it at once and applies it (to the scene, and through the desktop hook to
// the window: its size, fullscreen, quality and frame cap). A remap button waits for the next
// key, or the next pad button beside it, and refuses one that already does something else,
// saying which.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"
#include "engine/input/PadBindings.h"
#include "game/controls/PlayerSettings.h"

namespace furrow {
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace furrow

namespace furrow {

class SettingsPanel : public Component {
public:
    struct Remap {
        std::string action;  // a button or axis name
        float direction = 0;
        std::string caption;
        Ref<Text> label;
        // The pad button's; an axis follows the stick and has none to remap.
        Ref<Text> padLabel;
    };

    // A control that shows an on/off state by its colour as well as its caption.
    struct Switch {
        Ref<Image> body;
        bool (*isOn)(const SettingsPanel&) = nullptr;
    };

    Ref<Text> quality, window, frameCap, volume, steering, invertX, invertY, status;
    Ref<Text> uiScale, sound;
    // The master volume, dragged; its readout is `volume`.
    Ref<Slider> volumeSlider;
    // The steering choice: the chosen one is filled, the other a ring. Tilt cannot be chosen
    // where there is no tilt sensor.
    Ref<Image> dragChoice, tiltChoice;
    Ref<Button> tiltButton;
    std::vector<Switch> switches;
    Vec4 onColour{0.34f, 0.66f, 0.28f, 1};
    Vec4 offColour{0.52f, 0.50f, 0.47f, 1};
    std::vector<Remap> remaps;
    Ref<Text> captions, reducedMotion, brakeMode, orbitMode;

    PlayerSettings settings;

    void OnEnable() override;
    void OnUpdate() override;

    void CycleQuality();
    void ToggleFullscreen();
    // The next of the usual sizes, applied to the window at once (leaving fullscreen).
    void CycleWindowSize();
    // Display refresh, 30, 60, 120, uncapped, and round again.
    void CycleFrameCap();
    void ChangeVolume(float by);
    void SetVolume(float volume);
    // Sound on or off, the setting the menu's and the level's sound buttons share.
    void ToggleSound();
    bool soundOn() const;
    // One step of 25 % between 75 % and 200 %.
    void ChangeUiScale(float by);
    // Drag steering, or tilt where the device has a sensor.
    void ChooseDrag();
    void ChooseTilt();
    bool tiltChosen() const;
    void ChangeSteering(float by);
    void ToggleInvertX();
    void ToggleInvertY();
    void ToggleCaptions();
    void ToggleReducedMotion();
    // Brake and camera orbit: held (the default) or latched by one press until the next.
    void ToggleBrakeMode();
    void ToggleOrbitMode();
    // The next key pressed becomes the action's key.
    void BeginRemap(size_t index);
    void ResetControls();
    // With the remap waiting, this key is what was pressed.
    void KeyPressed(Key key);
    // The next pad button pressed becomes the action's; axis actions have none.
    void BeginPadRemap(size_t index);
    void PadButtonPressed(PadButton button);
    bool waitingForKey() const { return _waiting >= 0 && !_waitingForPad; }
    bool waitingForPadButton() const { return _waiting >= 0 && _waitingForPad; }
    // Either remap waiting, or one that took its key or button this frame: the keys and
    // buttons pressed now are the panel's, not the game's (the pad's Start, say, is Pause).
    bool remapping() const;

private:
    void Changed();
    void Show();
    void ShowAccessibility();
    void CancelRemap();
    void EndRemap();
    int _waiting = -1;
    bool _waitingForPad = false;
    int _endedFrame = -1;
    int _beganFrame = -1;
};

}  // namespace furrow
