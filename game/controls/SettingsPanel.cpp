/*
 * Edits the `settings` copy when a control is used, then runs Changed, which saves it, applies it
 * to the scene and desktop, and redraws. Sound and the drag or tilt choice bypass that copy and
 * write their own preference keys. A remap spans frames: BeginRemap or BeginPadRemap records the
 * row in `_waiting`, OnUpdate looks for a press from a later frame on, and KeyPressed or
 * PadButtonPressed ends the wait and tries the binding. Show rebuilds the labels from current
 * state, so it also follows a refusal or a cancel.
 */
#include "game/controls/SettingsPanel.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Manager.h"

namespace furrow {
namespace {

// The order is the order of the size button, wrapping from 960 x 540 back to 1280 x 720.
constexpr struct {
    int width, height;
} kWindowSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {960, 540}};

// 0 is the display's refresh rate, below 0 no cap.
constexpr int kFrameCaps[] = {0, 30, 60, 120, -1};

std::string Percent(float v) {
    // Rounded, not truncated, so 0.756 reads 76% and a product a hair below a whole number does
    // not show one less.
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

void Set(const Ref<Text>& text, std::string value) {
    // An empty reference is skipped, so a panel may leave out a label.
    if (Text* t = text.Get()) {
        t->text = std::move(value);
    }
}

// Builds a fresh table from the text on each call, so a rebind can be tried on it without touching
// `settings`.
KeyBindings KeysOf(const PlayerSettings& s) {
    return s.keyBindings.empty() ? KeyBindings::Defaults() : KeyBindings::Parse(s.keyBindings);
}

PadBindings PadOf(const PlayerSettings& s) {
    return s.padBindings.empty() ? PadBindings::Defaults() : PadBindings::Parse(s.padBindings);
}

std::string FrameCapText(int cap) {
    if (cap == 0) {
        return "FRAME CAP: DISPLAY RATE";
    }
    return cap < 0 ? "FRAME CAP: OFF" : "FRAME CAP: " + std::to_string(cap);
}

}  // namespace

void SettingsPanel::OnEnable() {
    // Reads the store again on each enable, so the copy starts from what is saved, and a remap
    // left waiting is dropped.
    settings = PlayerSettings::Load();
    _waiting = -1;
    _waitingForPad = false;
    Set(status, "");
    Show();
}

void SettingsPanel::OnUpdate() {
    // The Enter or pad button that began a remap from the keys is not its new key.
    if (_waiting < 0 || _beganFrame == Time::frameCount) {
        return;
    }
    // Escape gives up on the remap rather than taking the pause key.
    if (Input::GetKeyDown(Key::Escape)) {
        CancelRemap();
        return;
    }
    // While a pad button is awaited, keys other than Escape are ignored: this branch returns
    // before the key scan.
    if (_waitingForPad) {
        for (int b = 0; b < kPadButtonCount; ++b) {
            if (Input::GetPadButtonDown(static_cast<PadButton>(b))) {
                PadButtonPressed(static_cast<PadButton>(b));
                return;
            }
        }
        return;
    }
    for (int k = 1; k < 512; ++k) {
        const Key key = static_cast<Key>(k);
        // A key without a name is passed over, since the label would have nothing to show. If two
        // go down in one frame, the lower code wins.
        if (!KeyName(key).empty() && Input::GetKeyDown(key)) {
            KeyPressed(key);
            return;
        }
    }
}

bool SettingsPanel::remapping() const {
    // The frame in which a remap ended still counts, a cancel included, so the Escape that gave up
    // the remap is not also taken by the game.
    return _waiting >= 0 || _endedFrame == Time::frameCount;
}

void SettingsPanel::EndRemap() {
    _waiting = -1;
    _waitingForPad = false;
    _endedFrame = Time::frameCount;
}

void SettingsPanel::CancelRemap() {
    EndRemap();
    Set(status, "Remap cancelled");
    Show();
}

void SettingsPanel::Changed() {
    settings.Save();
    settings.ApplyToGame();
    // The hook can be empty, and calling an empty std::function throws.
    if (PlayerSettings::applyToDesktop) {
        PlayerSettings::applyToDesktop(settings);
    }
    Show();
}

void SettingsPanel::Show() {
    // Indexed by the enum's value, which Load clamps to 0 to 2 and CycleQuality wraps within the
    // same range.
    static const char* kQuality[] = {"LOW", "MEDIUM", "HIGH"};
    Set(quality, std::string("QUALITY: ") + kQuality[static_cast<int>(settings.quality)]);
    Set(window, std::string(settings.fullscreen ? "FULLSCREEN" : "WINDOWED") + "  " +
                    std::to_string(settings.windowWidth) + " x " +
                    std::to_string(settings.windowHeight));
    Set(frameCap, FrameCapText(settings.frameRateCap));
    Set(volume, "VOLUME " + Percent(settings.masterVolume));
    if (Slider* slider = volumeSlider.Get()) {
        // Set without notifying, so a redraw does not report itself as the player moving the
        // slider.
        slider->SetValueWithoutNotify(settings.masterVolume);
    }
    Set(sound, soundOn() ? "SOUND: ON" : "SOUND: OFF");
    Set(uiScale, "UI SCALE " + Percent(settings.uiScale));
    const bool tilt = tiltChosen();
    if (Image* i = dragChoice.Get()) {
        i->color = tilt ? offColour : onColour;
    }
    if (Image* i = tiltChoice.Get()) {
        i->color = tilt ? onColour : offColour;
    }
    if (Button* b = tiltButton.Get()) {
        b->interactable = UI_Handler::tiltSensorAvailable;
    }
    for (const Switch& sw : switches) {
        // A switch with no image or no `isOn` function keeps its colour.
        if (Image* i = sw.body.Get(); i && sw.isOn) {
            i->color = sw.isOn(*this) ? onColour : offColour;
        }
    }
    Set(steering, "STEERING " + Percent(settings.steeringSensitivity));
    Set(invertX, std::string("INVERT X: ") + (settings.invertCameraX ? "ON" : "OFF"));
    Set(invertY, std::string("INVERT Y: ") + (settings.invertCameraY ? "ON" : "OFF"));
    ShowAccessibility();
    const KeyBindings keys = KeysOf(settings);
    const PadBindings pad = PadOf(settings);
    for (size_t i = 0; i < remaps.size(); ++i) {
        const Remap& r = remaps[i];
        // With no remap waiting `_waiting` is -1, which matches no row.
        const bool waiting = static_cast<int>(i) == _waiting;
        const std::vector<Key> bound = keys.KeysOf(r.action, r.direction);
        const std::string key =
            waiting && !_waitingForPad
                ? "press a key"
                : (bound.empty() ? std::string("-") : std::string(KeyName(bound.front())));
        Set(r.label, r.caption + ": " + key);
        // A nonzero direction marks one half of an axis, which has a key but no pad button of its
        // own.
        if (r.direction != 0) {
            Set(r.padLabel, "PAD: STICK");
            continue;
        }
        const std::optional<PadButton> button = pad.ButtonOf(r.action);
        Set(r.padLabel, waiting && _waitingForPad
                            ? std::string("PRESS A BUTTON")
                            : "PAD: " + (button ? std::string(PadButtonName(*button)) : "-"));
    }
}

void SettingsPanel::CycleQuality() {
    // The range's upper end is 2, so there are 3 qualities and High (2) goes to (2 + 1) % 3 = 0,
    // Low.
    const int qualities = static_cast<int>(saved::quality.max) + 1;
    settings.quality =
        static_cast<GraphicsQuality>((static_cast<int>(settings.quality) + 1) % qualities);
    Changed();
}

void SettingsPanel::ToggleFullscreen() {
    settings.fullscreen = !settings.fullscreen;
    Changed();
}

void SettingsPanel::CycleWindowSize() {
    // Stays 0 when the current size is not in the table, so 1000 x 700 goes to 1280 x 720. From
    // 1920 x 1080, entry 2, the next is entry 3, 960 x 540.
    size_t next = 0;
    for (size_t i = 0; i < std::size(kWindowSizes); ++i) {
        if (kWindowSizes[i].width == settings.windowWidth &&
            kWindowSizes[i].height == settings.windowHeight) {
            next = (i + 1) % std::size(kWindowSizes);
        }
    }
    settings.windowWidth = kWindowSizes[next].width;
    settings.windowHeight = kWindowSizes[next].height;
    // A window size is a choice of a window: fullscreen would hide it.
    settings.fullscreen = false;
    Set(status, "");
    Changed();
}

void SettingsPanel::CycleFrameCap() {
    // An unlisted cap such as 75 restarts at the display rate; -1, the last entry, wraps there
    // too.
    size_t next = 0;
    for (size_t i = 0; i < std::size(kFrameCaps); ++i) {
        if (kFrameCaps[i] == settings.frameRateCap) {
            next = (i + 1) % std::size(kFrameCaps);
        }
    }
    settings.frameRateCap = kFrameCaps[next];
    Changed();
}

void SettingsPanel::ChangeVolume(float by) {
    // The step is held to the range: 0.95 plus 0.1 gives 1.
    settings.masterVolume = saved::masterVolume.Clamp(settings.masterVolume + by);
    Changed();
}

void SettingsPanel::SetVolume(float v) {
    const float clamped = saved::masterVolume.Clamp(v);
    // An unchanged value stops here, so a slider dragged on past its end does not save and reapply
    // everything again.
    if (clamped == settings.masterVolume) {
        return;
    }
    settings.masterVolume = clamped;
    Changed();
}

bool SettingsPanel::soundOn() const {
    // The stored flag is inverted: 0, or no key, means sound is on.
    return Prefs::GetInt(Level_Manager::isSound_Disable, 0) == 0;
}

void SettingsPanel::ToggleSound() {
    const bool on = !soundOn();
    // Written straight to the store because this flag is not part of PlayerSettings, so Changed
    // has nothing to save for it.
    Prefs::SetInt(Level_Manager::isSound_Disable, on ? 0 : 1);
    AudioListener::volume = on ? 1.0f : 0.0f;
    Show();
}

void SettingsPanel::ChangeUiScale(float by) {
    settings.uiScale = saved::uiScale.Clamp(settings.uiScale + by);
    Changed();
}

// Without a sensor a saved tilt choice steers by drag, so that is what is shown.
bool SettingsPanel::tiltChosen() const {
    return UI_Handler::tiltSensorAvailable && Prefs::GetInt(UI_Handler::controlUsed, 0) != 0;
}

void SettingsPanel::ChooseDrag() {
    // TiltSteering reads this key on its updates, so the choice takes effect without ApplyToGame.
    Prefs::SetInt(UI_Handler::controlUsed, 0);
    Show();
}

void SettingsPanel::ChooseTilt() {
    if (!UI_Handler::tiltSensorAvailable) {
        // Returns before the write, so the stored choice stays as it was.
        Set(status, "No tilt sensor here: steering stays on drag");
        return;
    }
    Prefs::SetInt(UI_Handler::controlUsed, 1);
    Show();
}

void SettingsPanel::ChangeSteering(float by) {
    settings.steeringSensitivity =
        saved::steeringSensitivity.Clamp(settings.steeringSensitivity + by);
    Changed();
}

void SettingsPanel::ToggleInvertX() {
    settings.invertCameraX = !settings.invertCameraX;
    Changed();
}

void SettingsPanel::ToggleInvertY() {
    settings.invertCameraY = !settings.invertCameraY;
    Changed();
}

void SettingsPanel::ShowAccessibility() {
    auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    auto holdToggle = [](bool toggles) { return std::string(toggles ? "TOGGLE" : "HOLD"); };
    Set(captions, "CAPTIONS: " + onOff(settings.captions));
    Set(reducedMotion, std::string("MOTION: ") + (settings.reducedMotion ? "LESS" : "FULL"));
    Set(brakeMode, "BRAKE: " + holdToggle(settings.brakeToggles));
    Set(orbitMode, "ORBIT: " + holdToggle(settings.orbitToggles));
}

void SettingsPanel::ToggleCaptions() {
    settings.captions = !settings.captions;
    Changed();
}

void SettingsPanel::ToggleReducedMotion() {
    settings.reducedMotion = !settings.reducedMotion;
    Changed();
}

void SettingsPanel::ToggleBrakeMode() {
    settings.brakeToggles = !settings.brakeToggles;
    Changed();
}

void SettingsPanel::ToggleOrbitMode() {
    settings.orbitToggles = !settings.orbitToggles;
    Changed();
}

void SettingsPanel::BeginRemap(size_t index) {
    if (index >= remaps.size()) {
        return;
    }
    // Replaces a remap already waiting, of either kind. Clearing the pad flag makes OnUpdate scan
    // keys.
    _waiting = static_cast<int>(index);
    _waitingForPad = false;
    _beganFrame = Time::frameCount;
    Set(status, "Press the new key for " + remaps[index].caption + " (Escape cancels)");
    Show();
}

void SettingsPanel::BeginPadRemap(size_t index) {
    // Axis rows are turned away here, which lets PadButtonPressed rebind by action alone, with no
    // direction.
    if (index >= remaps.size() || remaps[index].direction != 0) {
        return;
    }
    _waiting = static_cast<int>(index);
    _waitingForPad = true;
    _beganFrame = Time::frameCount;
    Set(status, "Press the pad button for " + remaps[index].caption + " (Escape cancels)");
    Show();
}

void SettingsPanel::PadButtonPressed(PadButton button) {
    // Also guards the index below: with nothing waiting, -1 cast to size_t would be far out of
    // range.
    if (!waitingForPadButton()) {
        return;
    }
    // The row must be picked before EndRemap, which resets `_waiting` to -1.
    const Remap& r = remaps[static_cast<size_t>(_waiting)];
    PadBindings pad = PadOf(settings);
    EndRemap();
    // A returned text is the reason for refusal. The table is a local copy, so returning here
    // leaves the saved bindings alone.
    if (std::optional<std::string> refused = pad.Rebind(r.action, button)) {
        Set(status, *refused + ": not changed");
        Show();
        return;
    }
    settings.padBindings = pad.ToText();
    Set(status, r.caption + " is now pad " + std::string(PadButtonName(button)));
    Changed();
}

void SettingsPanel::KeyPressed(Key key) {
    if (!waitingForKey()) {
        return;
    }
    const Remap& r = remaps[static_cast<size_t>(_waiting)];
    KeyBindings keys = KeysOf(settings);
    // The wait ends whether or not the key is accepted; after a refusal the player has to start
    // the remap again.
    EndRemap();
    if (std::optional<std::string> refused = keys.Rebind(r.action, r.direction, key)) {
        Set(status, *refused + ": not changed");
        Show();
        return;
    }
    // Stored as text once the rebind has succeeded; Changed then saves it and hands the new table
    // to the input feed.
    settings.keyBindings = keys.ToText();
    Set(status, r.caption + " is now " + std::string(KeyName(key)));
    Changed();
}

void SettingsPanel::ResetControls() {
    // A fresh object holds the member initializers. Its binding texts are empty, which stands for
    // the default tables. Brake and orbit modes and the tilt choice are not reset.
    const PlayerSettings defaults;
    settings.keyBindings = defaults.keyBindings;
    settings.padBindings = defaults.padBindings;
    settings.steeringSensitivity = defaults.steeringSensitivity;
    settings.invertCameraX = defaults.invertCameraX;
    settings.invertCameraY = defaults.invertCameraY;
    Set(status, "Controls back to their defaults");
    Changed();
}

}  // namespace furrow
