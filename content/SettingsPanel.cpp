/*
 * Lets the player change settings and shows their current values. Edits are made on the panel's
 * own copy and end in Changed, which saves them, applies them and rewrites the labels. Remapping a
 * key takes two steps: BeginRemap notes the row in _waiting, then OnUpdate watches the keyboard
 * until KeyPressed or Escape ends the wait. A negative _waiting means no remap is open.
 */
#include "content/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Text.h"

namespace furrow::content {
namespace {

// The order is the order of cycling: 1280 x 720 leads to 1600 x 900, and 960 x 540 wraps round to
// the first.
constexpr struct {
    int width, height;
} kWindowSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {960, 540}};

// Rounds rather than truncates, so 0.999 reads 100% and not 99%.
std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

// A label that isn't there is skipped, so a panel may leave some out.
void Set(const Ref<Text>& text, std::string value) {
    if (Text* t = text.Get()) {
        t->text = std::move(value);
    }
}

// Empty text stands for the default keys; ResetControls relies on this when it clears the
// bindings.
KeyBindings KeysOf(const PlayerSettings& s) {
    return s.keyBindings.empty() ? KeyBindings::Defaults() : KeyBindings::Parse(s.keyBindings);
}

}  // namespace

// Reloads the stored settings each time the panel opens and drops a remap left waiting.
void SettingsPanel::OnEnable() {
    settings = PlayerSettings::Load();
    _waiting = -1;
    Set(status, "");
    Show();
}

void SettingsPanel::OnUpdate() {
    if (_waiting < 0) {
        return;
    }
    // Escape gives up on the remap rather than taking the pause key.
    if (Input::GetKeyDown(Key::Escape)) {
        _waiting = -1;
        Set(status, "Remap cancelled");
        Show();
        return;
    }
    // Keys without a name are passed over, as the row would have nothing to show for them. If two
    // go down in one frame, the lower code wins.
    for (int k = 1; k < 512; ++k) {
        const Key key = static_cast<Key>(k);
        if (!KeyName(key).empty() && Input::GetKeyDown(key)) {
            KeyPressed(key);
            return;
        }
    }
}

// The desktop hook is optional and is called only when one has been set.
void SettingsPanel::Changed() {
    settings.Save();
    settings.ApplyToGame();
    if (PlayerSettings::applyToDesktop) {
        PlayerSettings::applyToDesktop(settings);
    }
    Show();
}

void SettingsPanel::Show() {
    static const char* kQuality[] = {"LOW", "MEDIUM", "HIGH"};
    // The quality value indexes the names directly, so the enum must run 0 to 2 in this order.
    Set(quality, std::string("QUALITY: ") + kQuality[static_cast<int>(settings.quality)]);
    Set(window, std::string(settings.fullscreen ? "FULLSCREEN" : "WINDOWED") + "  " +
                    std::to_string(settings.windowWidth) + " x " +
                    std::to_string(settings.windowHeight));
    Set(volume, "VOLUME " + Percent(settings.masterVolume));
    Set(steering, "STEERING " + Percent(settings.steeringSensitivity));
    Set(invertX, std::string("INVERT X: ") + (settings.invertCameraX ? "ON" : "OFF"));
    Set(invertY, std::string("INVERT Y: ") + (settings.invertCameraY ? "ON" : "OFF"));
    const KeyBindings keys = KeysOf(settings);
    for (size_t i = 0; i < remaps.size(); ++i) {
        const Remap& r = remaps[i];
        // An action may have several keys; the row shows just the first, or "-" when there is
        // none.
        const std::vector<Key> bound = keys.KeysOf(r.action, r.direction);
        const std::string key =
            static_cast<int>(i) == _waiting
                ? "press a key"
                : (bound.empty() ? std::string("-") : std::string(KeyName(bound.front())));
        Set(r.label, r.caption + ": " + key);
    }
}

void SettingsPanel::CycleQuality() {
    // The 3 must match the number of names in Show; 2 wraps back to 0.
    settings.quality = static_cast<GraphicsQuality>((static_cast<int>(settings.quality) + 1) % 3);
    Changed();
}

void SettingsPanel::ToggleFullscreen() {
    settings.fullscreen = !settings.fullscreen;
    Changed();
}

void SettingsPanel::CycleWindowSize() {
    // A size that is not in the table, such as one set elsewhere, moves on to the first entry.
    size_t next = 0;
    for (size_t i = 0; i < std::size(kWindowSizes); ++i) {
        if (kWindowSizes[i].width == settings.windowWidth &&
            kWindowSizes[i].height == settings.windowHeight) {
            next = (i + 1) % std::size(kWindowSizes);
        }
    }
    settings.windowWidth = kWindowSizes[next].width;
    settings.windowHeight = kWindowSizes[next].height;
    Set(status, "The window takes the new size at the next start");
    Changed();
}

void SettingsPanel::ChangeVolume(float by) {
    settings.masterVolume = std::clamp(settings.masterVolume + by, 0.0f, 1.0f);
    Changed();
}

void SettingsPanel::ChangeSteering(float by) {
    // The floor of 0.25 keeps steering from being turned down to nothing: 0.3 with a step of -0.1
    // stops at 0.25.
    settings.steeringSensitivity = std::clamp(settings.steeringSensitivity + by, 0.25f, 2.0f);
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

// Calling this during a wait moves the wait to the new row.
void SettingsPanel::BeginRemap(size_t index) {
    if (index >= remaps.size()) {
        return;
    }
    _waiting = static_cast<int>(index);
    Set(status, "Press the new key for " + remaps[index].caption + " (Escape cancels)");
    Show();
}

void SettingsPanel::KeyPressed(Key key) {
    if (_waiting < 0) {
        return;
    }
    const Remap& r = remaps[static_cast<size_t>(_waiting)];
    // Rebind works on a local copy, so a refused key leaves the settings as they were and nothing
    // is saved.
    KeyBindings keys = KeysOf(settings);
    _waiting = -1;
    if (std::optional<std::string> refused = keys.Rebind(r.action, r.direction, key)) {
        Set(status, *refused + ": not changed");
        Show();
        return;
    }
    settings.keyBindings = keys.ToText();
    Set(status, r.caption + " is now " + std::string(KeyName(key)));
    Changed();
}

// Sound, quality and window settings are left alone.
void SettingsPanel::ResetControls() {
    settings.keyBindings.clear();
    settings.padBindings.clear();
    settings.steeringSensitivity = 1;
    settings.invertCameraX = settings.invertCameraY = false;
    Set(status, "Controls back to their defaults");
    Changed();
}

}  // namespace furrow::content
