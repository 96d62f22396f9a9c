/*
 * Gathers input writes from many sources as raw state and turns them into one steady frame when
 * Latch runs. Setters change only the raw side: held flags per source, axis levels, pending deltas
 * and live touches. Key and pad button writes also pass through their binding tables and end in
 * SetButton or SetAxis, like a direct write to the action. Latch merges all this into the values
 * the const readers return. Latched copies that frame out as data, and RestoreLatched overwrites
 * it while leaving the held sources and levels alone, so it has to run after Latch to have an
 * effect on the frame.
 */
#include "engine/input/InputFeed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/ActionNames.h"

namespace furrow {
namespace {

// NaN would pass through std::clamp unchanged and then spoil the comparisons in Latch, so a value
// that is not finite counts as 0; that includes infinity, which does not become 1.
float ClampLevel(float v) {
    if (!std::isfinite(v)) {
        return 0;
    }
    return std::clamp(v, -1.0f, 1.0f);
}

std::uint8_t FlagsOf(const PressState& s) {
    return static_cast<std::uint8_t>((s.held() ? LatchedInput::kHeld : 0) |
                                     (s.down() ? LatchedInput::kDown : 0) |
                                     (s.up() ? LatchedInput::kUp : 0));
}

void Restore(PressState& s, std::uint8_t flags) {
    s.RestoreLatched((flags & LatchedInput::kHeld) != 0, (flags & LatchedInput::kDown) != 0,
                     (flags & LatchedInput::kUp) != 0);
}

bool ValidMouseButton(int button) {
    return button >= 0 && button < InputFeed::kMouseButtons;
}

}  // namespace

InputFeed::InputFeed() : _bindings(KeyBindings::Defaults()) {}

// Creates the entry on first use. The reference stays good while other names are added, as
// std::map does not move its nodes. Readers use find instead, so asking for an unknown name adds
// nothing.
InputFeed::ButtonEntry& InputFeed::Button(std::string_view name) {
    auto it = _buttons.find(name);
    if (it == _buttons.end()) {
        it = _buttons.emplace(std::string(name), ButtonEntry{}).first;
    }
    return it->second;
}

InputFeed::AxisEntry& InputFeed::AxisAt(std::string_view name) {
    auto it = _axes.find(name);
    if (it == _axes.end()) {
        it = _axes.emplace(std::string(name), AxisEntry{}).first;
    }
    return it->second;
}

void InputFeed::SetButton(std::string_view name, InputSourceId source, bool held) {
    ButtonEntry& b = Button(name);
    auto it = std::find_if(b.sources.begin(), b.sources.end(),
                           [source](const auto& s) { return s.first == source; });
    if (it == b.sources.end()) {
        b.sources.emplace_back(source, held);
    } else {
        it->second = held;
    }
    // The state gets the merged answer, not this source's own: if sources 0 and 1 both hold the
    // button and 0 lets go, it is still set to held and no release is seen.
    bool any =
        std::any_of(b.sources.begin(), b.sources.end(), [](const auto& s) { return s.second; });
    b.state.Set(any);
}

void InputFeed::PressButton(std::string_view name) {
    Button(name).state.Tap();
}

void InputFeed::SetAxis(std::string_view name, InputSourceId source, float value) {
    value = ClampLevel(value);
    AxisEntry& a = AxisAt(name);
    auto it = std::find_if(a.levels.begin(), a.levels.end(),
                           [source](const AxisSource& s) { return s.source == source; });
    if (it == a.levels.end()) {
        a.levels.push_back({source, value, ++_stamp});
    } else if (it->value != value) {
        it->value = value;
        it->stamp = ++_stamp;
    }
}

void InputFeed::AddAxisDelta(std::string_view name, float delta) {
    // One NaN added here would turn the whole frame's sum into NaN, so such a delta is dropped.
    if (std::isfinite(delta)) {
        AxisAt(name).pendingDelta += delta;
    }
}

// Reads the key as last written, ahead of the latch; the bindings work from this, not from
// KeyHeld.
bool InputFeed::RawKey(Key key) const {
    auto it = _keys.find(key);
    return it != _keys.end() && it->second.raw();
}

// Works out the action afresh from every key bound to its name, since the key that changed may not
// be the only one. With keys for -1 and +1 both down the sum is 0, and letting go of the first
// gives 1. Two keys for +1 give 2, which SetAxis clamps to 1. The keyboard is a single source, so
// opposite keys cancel here, before the newest-push rule between sources can apply.
void InputFeed::ApplyBinding(const KeyBinding& binding) {
    if (binding.isAxis()) {
        float sum = 0;
        for (const KeyBinding& b : _bindings.entries()) {
            if (b.isAxis() && b.name == binding.name && RawKey(b.key)) {
                sum += b.axisDirection;
            }
        }
        SetAxis(binding.name, InputSources::Keyboard, sum);
    } else {
        bool any = false;
        for (const KeyBinding& b : _bindings.entries()) {
            any = any || (!b.isAxis() && b.name == binding.name && RawKey(b.key));
        }
        SetButton(binding.name, InputSources::Keyboard, any);
    }
}

void InputFeed::ApplyBindings(Key key) {
    for (const KeyBinding& b : _bindings.entries()) {
        if (b.key == key) {
            ApplyBinding(b);
        }
    }
}

void InputFeed::SetPadButton(PadButton button, InputSourceId source, bool held) {
    const int index = static_cast<int>(button);
    // The button is used as an array index below, so a value outside the table must stop here.
    if (index < 0 || index >= kPadButtonCount) {
        return;
    }
    ButtonEntry& b = _padButtons[static_cast<size_t>(index)];
    // Starts from the new value so that a source not yet in the list counts too.
    bool any = held;
    bool known = false;
    for (auto& s : b.sources) {
        if (s.first == source) {
            s.second = held;
            known = true;
        }
        any = any || s.second;
    }
    if (!known) {
        b.sources.emplace_back(source, held);
    }
    b.state.Set(any);
    // Only a press changes the last device; letting go of a pad button after moving to the keys
    // does not switch the names back.
    if (held) {
        _lastDevice = InputDevice::Pad;
    }
    if (const std::string* name = _padBindings.NameOf(button)) {
        // The action follows PadHolds rather than this button's own value: with two buttons of one
        // pad on the same action, letting go of one must not release it while the other is down.
        // PadHolds reads the sources updated above, so this has to come last.
        SetButton(*name, source, PadHolds(*name, source));
    }
}

bool InputFeed::PadHolds(std::string_view name, InputSourceId source) const {
    // A table read from a file may give one action two buttons.
    for (int i = 0; i < kPadButtonCount; ++i) {
        const std::string* bound = _padBindings.NameOf(static_cast<PadButton>(i));
        if (!bound || *bound != name) {
            continue;
        }
        for (const auto& [s, down] : _padButtons[static_cast<size_t>(i)].sources) {
            // Matched by source, so one pad's button is not taken for a hold by another pad;
            // SetButton merges the pads afterwards.
            if (s == source && down) {
                return true;
            }
        }
    }
    return false;
}

void InputFeed::SetPadBindings(PadBindings bindings) {
    // What each held button pressed is let go, and what it presses now is held instead.
    auto each = [this](bool held) {
        for (int i = 0; i < kPadButtonCount; ++i) {
            const std::string* name = _padBindings.NameOf(static_cast<PadButton>(i));
            for (const auto& [source, down] : _padButtons[static_cast<size_t>(i)].sources) {
                if (name && down) {
                    SetButton(*name, source, held);
                }
            }
        }
    };
    // The lambda reads _padBindings when it is called, so the first pass sees the old table and
    // the second the new one. Swapping the table before the release would leave the old actions
    // held with no button to let them go.
    each(false);
    _padBindings = std::move(bindings);
    each(true);
}

void InputFeed::SetKey(Key key, bool held) {
    if (key == Key::None) {
        return;
    }
    PressState& k = _keys[key];
    // A repeated report of the same state ends here, so key repeat neither adds to the press count
    // nor changes the last device.
    if (k.raw() == held) {
        return;
    }
    if (held) {
        _lastDevice = InputDevice::Keyboard;
        ++_keyPresses[key];
    }
    // The raw state must change before the bindings are applied, because ApplyBinding reads it
    // through RawKey.
    k.Set(held);
    ApplyBindings(key);
}

void InputFeed::PressKey(Key key) {
    // A key already down cannot be tapped; the call is dropped and not counted.
    if (key == Key::None || RawKey(key)) {
        return;
    }
    _keys[key].Tap();
    _lastDevice = InputDevice::Keyboard;
    ++_keyPresses[key];
    // Axes are levels: a tap too short to be seen by any frame moves nothing.
    for (const KeyBinding& b : _bindings.entries()) {
        if (b.key == key && !b.isAxis()) {
            PressButton(b.name);
        }
    }
}

void InputFeed::SetPointer(Vec2 position) {
    _pointer = position;
}

// Motion adds up until the next latch: at a scale of 0.1, moves of 20 and 10 pixels read as 3 on
// the axis, with no clamp.
void InputFeed::AddPointerMotion(Vec2 pixels) {
    AddAxisDelta(ActionNames::MouseX, pixels.x * pointerAxisScale);
    AddAxisDelta(ActionNames::MouseY, pixels.y * pointerAxisScale);
}

void InputFeed::AddScroll(float notches) {
    AddAxisDelta(ActionNames::MouseScrollWheel, notches * scrollAxisScale);
}

void InputFeed::SetMouseButton(int button, bool held) {
    if (!ValidMouseButton(button)) {
        Log::Warning("[input] mouse button " + std::to_string(button) + " does not exist; ignored");
        return;
    }
    if (held) {
        _lastDevice = InputDevice::Keyboard;  // the mouse sits beside the keys
    }
    _mouseButtons[static_cast<size_t>(button)].Set(held);
}

void InputFeed::PressMouseButton(int button) {
    if (!ValidMouseButton(button)) {
        Log::Warning("[input] mouse button " + std::to_string(button) + " does not exist; ignored");
        return;
    }
    _mouseButtons[static_cast<size_t>(button)].Tap();
}

// Skips entries that have ended, so a finger id reused before its old touch is reported finds only
// the new one. The pointer is into _rawTouches and is not to be kept across a push_back.
InputFeed::RawTouch* InputFeed::LiveTouch(int fingerId) {
    for (RawTouch& t : _rawTouches) {
        if (t.fingerId == fingerId && !t.ended) {
            return &t;
        }
    }
    return nullptr;
}

void InputFeed::BeginTouch(int fingerId, Vec2 position) {
    _lastDevice = InputDevice::Touch;
    // A second begin for a finger already down only moves it, so it gets no second Began.
    if (RawTouch* t = LiveTouch(fingerId)) {
        t->position = position;
        return;
    }
    // An id whose last touch ended but is not reported yet gets a second entry: the old one
    // reads Ended first, the new one Began beside it.
    _rawTouches.push_back({fingerId, position, position});
}

void InputFeed::MoveTouch(int fingerId, Vec2 position) {
    if (RawTouch* t = LiveTouch(fingerId)) {
        t->position = position;
    } else {
        BeginTouch(fingerId, position);  // the device's down event went missing
    }
}

// Only marks the touch; the entry stays until Latch has reported the end. An end for a finger that
// is not down is ignored.
void InputFeed::EndTouch(int fingerId, Vec2 position) {
    if (RawTouch* t = LiveTouch(fingerId)) {
        t->position = position;
        t->ended = true;
    }
}

void InputFeed::CancelTouch(int fingerId) {
    if (RawTouch* t = LiveTouch(fingerId)) {
        t->ended = true;
        t->canceled = true;
    }
}

// Drops one source's share and merges again, so a button another source holds stays held. Axis
// levels are removed outright, while pending deltas, keys, mouse buttons and touches are left as
// they are.
void InputFeed::ReleaseSource(InputSourceId source) {
    auto release = [source](ButtonEntry& b) {
        bool any = false;
        for (auto& s : b.sources) {
            if (s.first == source) {
                s.second = false;
            }
            any = any || s.second;
        }
        b.state.Set(any);
    };
    for (auto& [name, b] : _buttons) {
        release(b);
    }
    for (ButtonEntry& b : _padButtons) {
        release(b);
    }
    for (auto& [name, a] : _axes) {
        std::erase_if(a.levels, [source](const AxisSource& s) { return s.source == source; });
    }
}

// Clears the raw side, so most releases show at the next latch. A toggled button is the exception:
// ButtonHeld reads toggledOn directly and turns false at once. Pending deltas, the pointer
// position and the bindings stay.
void InputFeed::ReleaseAll() {
    for (auto& [name, b] : _buttons) {
        for (auto& s : b.sources) {
            s.second = false;
        }
        b.state.Set(false);
        b.toggledOn = false;
    }
    pointerLook.Release();
    for (auto& [name, a] : _axes) {
        a.levels.clear();
    }
    // The bindings need not be applied here, as the actions the keys drive were let go above.
    for (auto& [key, k] : _keys) {
        k.Set(false);
    }
    for (PressState& m : _mouseButtons) {
        m.Set(false);
    }
    for (ButtonEntry& b : _padButtons) {
        b.sources.clear();
        b.state.Set(false);
    }
    // Touches that have already ended keep their own ending; only those still down become
    // canceled.
    for (RawTouch& t : _rawTouches) {
        if (!t.ended) {
            t.ended = true;
            t.canceled = true;
        }
    }
}

void InputFeed::SetBindings(KeyBindings bindings) {
    // Released before the swap, since an action missing from the new table would otherwise stay
    // held with no key to release it. The loop then needs to look only at keys that are down.
    ReleaseSource(InputSources::Keyboard);
    _bindings = std::move(bindings);
    for (const KeyBinding& b : _bindings.entries()) {
        if (RawKey(b.key)) {
            ApplyBinding(b);
        }
    }
}

void InputFeed::SetToggles(std::string_view name, bool toggles) {
    ButtonEntry& b = Button(name);
    b.toggles = toggles;
    // Changing the mode starts from off, so a button held at this moment reads released until its
    // next press.
    b.toggledOn = false;
}

bool InputFeed::Toggles(std::string_view name) const {
    auto it = _buttons.find(name);
    return it != _buttons.end() && it->second.toggles;
}

// Each raw state is turned into this frame's value and edges. A second call in the same frame
// would use up the edges and deltas before readers saw them.
void InputFeed::Latch() {
    for (auto& [name, b] : _buttons) {
        b.state.Latch();
        // Flips on the down edge alone: the first press turns it on, the release changes nothing
        // and the second press turns it off.
        if (b.toggles && b.state.down()) {
            b.toggledOn = !b.toggledOn;
        }
    }
    for (auto& [name, a] : _axes) {
        const AxisSource* best = nullptr;
        for (const AxisSource& s : a.levels) {
            float m = std::fabs(s.value);
            // The largest magnitude wins, whatever its sign, and the stamp settles ties: 1 beats
            // 0.3, and of -1 with stamp 4 and 1 with stamp 7 the latter is taken.
            if (!best || m > std::fabs(best->value) ||
                (m == std::fabs(best->value) && s.stamp > best->stamp)) {
                best = &s;
            }
        }
        // Deltas come on top of the level without a clamp, so a level of 0.5 and deltas of 2 read
        // 2.5. They are then reset, while levels last until changed or released.
        a.value = (best ? best->value : 0.0f) + a.pendingDelta;
        a.pendingDelta = 0;
    }
    for (auto& [key, k] : _keys) {
        k.Latch();
    }
    for (PressState& m : _mouseButtons) {
        m.Latch();
    }
    for (ButtonEntry& b : _padButtons) {
        b.state.Latch();
    }
    _latchedPointer = _pointer;

    _touches.clear();
    for (RawTouch& t : _rawTouches) {
        Touch out;
        out.fingerId = t.fingerId;
        out.position = t.position;
        // The first report is Began even if the finger has already lifted. A touch that starts and
        // ends between two latches reads Began now; the next latch finds it reported, gives Ended
        // and marks it finished.
        if (!t.reported) {
            out.phase = TouchPhase::Began;
            t.reported = true;
        } else {
            // Movement since the previous latch, however many moves were written in between; it is
            // given on the ending frame too.
            out.deltaPosition = t.position - t.latchedPosition;
            if (t.ended) {
                out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                t.finished = true;
            } else {
                out.phase =
                    out.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        t.latchedPosition = t.position;
        _touches.push_back(out);
    }
    // Removed after the loop, so the vector does not change while it is walked; the touches left
    // keep the order they came down in.
    std::erase_if(_rawTouches, [](const RawTouch& t) { return t.finished; });
}

int InputFeed::KeyPressCount(Key key) const {
    auto it = _keyPresses.find(key);
    return it != _keyPresses.end() ? it->second : 0;
}

// Lists only what is not at rest; RestoreLatched relies on this and takes an absent name or code
// as released or 0.
LatchedInput InputFeed::Latched() const {
    LatchedInput out;
    for (const auto& [name, b] : _buttons) {
        // A toggled button can be on with its key up and no edges, so it needs a flag of its own
        // to be listed at all.
        const auto toggled =
            static_cast<std::uint8_t>(b.toggles && b.toggledOn ? LatchedInput::kToggledOn : 0);
        if (const std::uint8_t f = FlagsOf(b.state) | toggled) {
            out.buttons.push_back({name, f});
        }
    }
    for (const auto& [name, a] : _axes) {
        if (a.value != 0) {
            out.axes.push_back({name, a.value});
        }
    }
    for (const auto& [key, k] : _keys) {
        if (const std::uint8_t f = FlagsOf(k)) {
            out.keys.push_back({static_cast<int>(key), f});
        }
    }
    for (int i = 0; i < kMouseButtons; ++i) {
        if (const std::uint8_t f = FlagsOf(_mouseButtons[static_cast<size_t>(i)])) {
            out.mouseButtons.push_back({i, f});
        }
    }
    for (int i = 0; i < kPadButtonCount; ++i) {
        if (const std::uint8_t f = FlagsOf(_padButtons[static_cast<size_t>(i)].state)) {
            out.padButtons.push_back({i, f});
        }
    }
    out.pointer = _latchedPointer;
    out.touches = _touches;
    return out;
}

// First sets every latched value to rest, then applies the frame, because the frame does not list
// what is released. Sources, axis levels and raw touches are not touched, so device writes keep
// gathering for the next latch.
void InputFeed::RestoreLatched(const LatchedInput& frame) {
    for (auto& [name, b] : _buttons) {
        b.state.RestoreLatched(false, false, false);
        b.toggledOn = false;
    }
    for (const LatchedInput::Named& n : frame.buttons) {
        ButtonEntry& b = Button(n.name);
        Restore(b.state, n.flags);
        // Taken only if the button toggles here as well, so SetToggles has to come first. The next
        // latched press flips from this value.
        b.toggledOn = b.toggles && (n.flags & LatchedInput::kToggledOn) != 0;
    }
    for (auto& [name, a] : _axes) {
        a.value = 0;
    }
    for (const LatchedInput::Level& l : frame.axes) {
        AxisAt(l.name).value = l.value;
    }
    for (auto& [key, k] : _keys) {
        k.RestoreLatched(false, false, false);
    }
    for (const LatchedInput::Coded& k : frame.keys) {
        if (k.code != static_cast<int>(Key::None)) {
            Restore(_keys[static_cast<Key>(k.code)], k.flags);
        }
    }
    for (PressState& m : _mouseButtons) {
        m.RestoreLatched(false, false, false);
    }
    for (const LatchedInput::Coded& m : frame.mouseButtons) {
        // The code comes from the frame's data and indexes an array, so one out of range is
        // skipped.
        if (ValidMouseButton(m.code)) {
            Restore(_mouseButtons[static_cast<size_t>(m.code)], m.flags);
        }
    }
    for (ButtonEntry& p : _padButtons) {
        p.state.RestoreLatched(false, false, false);
    }
    for (const LatchedInput::Coded& p : frame.padButtons) {
        if (p.code >= 0 && p.code < kPadButtonCount) {
            Restore(_padButtons[static_cast<size_t>(p.code)].state, p.flags);
        }
    }
    _latchedPointer = frame.pointer;
    _touches = frame.touches;
}

bool InputFeed::ButtonHeld(std::string_view name) const {
    auto it = _buttons.find(name);
    if (it == _buttons.end()) {
        return false;
    }
    // For a toggling button the edges still follow the presses: on the press that turns it off,
    // ButtonDown is true while this is false.
    return it->second.toggles ? it->second.toggledOn : it->second.state.held();
}

bool InputFeed::ButtonDown(std::string_view name) const {
    auto it = _buttons.find(name);
    return it != _buttons.end() && it->second.state.down();
}

bool InputFeed::ButtonUp(std::string_view name) const {
    auto it = _buttons.find(name);
    return it != _buttons.end() && it->second.state.up();
}

float InputFeed::Axis(std::string_view name) const {
    auto it = _axes.find(name);
    return it != _axes.end() ? it->second.value : 0.0f;
}

bool InputFeed::KeyHeld(Key key) const {
    auto it = _keys.find(key);
    return it != _keys.end() && it->second.held();
}

bool InputFeed::KeyDown(Key key) const {
    auto it = _keys.find(key);
    return it != _keys.end() && it->second.down();
}

bool InputFeed::KeyUp(Key key) const {
    auto it = _keys.find(key);
    return it != _keys.end() && it->second.up();
}

bool InputFeed::PadButtonHeld(PadButton button) const {
    const int i = static_cast<int>(button);
    // The range is tested before the index is used, so an unknown button reads as released.
    return i >= 0 && i < kPadButtonCount && _padButtons[static_cast<size_t>(i)].state.held();
}

bool InputFeed::PadButtonDown(PadButton button) const {
    const int i = static_cast<int>(button);
    return i >= 0 && i < kPadButtonCount && _padButtons[static_cast<size_t>(i)].state.down();
}

bool InputFeed::MouseButtonHeld(int button) const {
    return ValidMouseButton(button) && _mouseButtons[static_cast<size_t>(button)].held();
}

bool InputFeed::MouseButtonDown(int button) const {
    return ValidMouseButton(button) && _mouseButtons[static_cast<size_t>(button)].down();
}

bool InputFeed::MouseButtonUp(int button) const {
    return ValidMouseButton(button) && _mouseButtons[static_cast<size_t>(button)].up();
}

}  // namespace furrow
