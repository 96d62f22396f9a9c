/*
 * Turns an action name into the text a label or prompt shows, looking it up in the feed's bindings
 * on each call. Device picks the device, NameOn finds the control bound there and its display
 * name, and Bracketed wraps that name; Hint chains the three and Caption puts the result after a
 * label. Nothing is kept between calls, so a new binding or device shows the next time the text is
 * asked for. An empty string means there is nothing to show.
 */
#include "engine/input/ControlNames.h"

#include <array>
#include <utility>

#include "engine/input/ActionNames.h"
#include "engine/input/InputSystem.h"

namespace furrow {
namespace {

// Only stick actions have a name here; another action gives an empty string, which reads as
// unbound.
std::string PadAxisName(std::string_view action) {
    if (action == ActionNames::Horizontal || action == ActionNames::Vertical) {
        return "Left stick";
    }
    if (action == ActionNames::MouseX || action == ActionNames::MouseY) {
        return "Right stick";
    }
    return {};
}

}  // namespace

InputDevice ControlNames::Device(const InputFeed& feed) {
    const InputDevice last = feed.lastDevice();
    return last == InputDevice::None ? InputDevice::Keyboard : last;
}

std::string ControlNames::NameOn(const InputFeed& feed, InputDevice device, std::string_view action,
                                 float axisDirection) {
    switch (device) {
        case InputDevice::None:
        case InputDevice::Keyboard: {
            // An action may have several keys; the first one KeysOf lists is shown.
            const std::vector<Key> keys = feed.bindings().KeysOf(action, axisDirection);
            return keys.empty() ? std::string() : KeyDisplayName(keys.front());
        }
        case InputDevice::Pad: {
            // The pad's axes are its sticks, whatever the direction.
            if (axisDirection != 0) {
                return PadAxisName(action);
            }
            const std::optional<PadButton> button = feed.padBindings().ButtonOf(action);
            // With no button bound, a direction of 0 still falls back to the stick, so Horizontal
            // gives "Left stick", while an action with neither gives an empty string.
            return button ? PadDisplayName(*button) : PadAxisName(action);
        }
        case InputDevice::Touch:
            break;
    }
    return {};
}

std::string ControlNames::Name(std::string_view action, float axisDirection) {
    const InputSystem* input = InputSystem::Current();
    if (!input) {
        return {};
    }
    return NameOn(input->feed(), Device(input->feed()), action, axisDirection);
}

std::string ControlNames::Bracketed(InputDevice device, std::string_view name) {
    // Without this check an unbound action would show as "[]".
    if (name.empty()) {
        return {};
    }
    const bool pad = device == InputDevice::Pad;
    std::string out(1, pad ? '(' : '[');
    out += name;
    out += pad ? ')' : ']';
    return out;
}

std::string ControlNames::Hint(std::string_view action, float axisDirection) {
    const InputSystem* input = InputSystem::Current();
    if (!input) {
        return {};
    }
    // The device is worked out once, so the brackets match the device the name was looked up for.
    const InputDevice device = Device(input->feed());
    return Bracketed(device, NameOn(input->feed(), device, action, axisDirection));
}

std::string ControlNames::Caption(std::string_view label, std::string_view action,
                                  float axisDirection) {
    std::string out(label);
    const std::string hint = Hint(action, axisDirection);
    if (!hint.empty()) {
        out += ' ';
        out += hint;
    }
    return out;
}

std::string ControlNames::KeyDisplayName(Key key) {
    static constexpr auto kShort = std::to_array<std::pair<Key, std::string_view>>({
        {Key::Escape, "Esc"},
        {Key::Return, "Enter"},
        {Key::Backspace, "Backspace"},
        {Key::LeftShift, "Shift"},
        {Key::RightShift, "R-Shift"},
        {Key::LeftControl, "Ctrl"},
        {Key::RightControl, "R-Ctrl"},
        {Key::LeftAlt, "Alt"},
        {Key::RightAlt, "AltGr"},
        {Key::PageUp, "PgUp"},
        {Key::PageDown, "PgDn"},
        {Key::Quote, "'"},
        {Key::Comma, ","},
        {Key::Minus, "-"},
        {Key::Period, "."},
        {Key::Slash, "/"},
        {Key::Semicolon, ";"},
        {Key::Equals, "="},
        {Key::LeftBracket, "["},
        {Key::RightBracket, "]"},
        {Key::Backslash, "\\"},
        {Key::Backquote, "`"},
    });
    for (const auto& [k, name] : kShort) {
        if (k == key) {
            return std::string(name);
        }
    }
    const int code = static_cast<int>(key);
    // The code itself becomes the character, so this relies on Digit0 to Digit9 having the
    // character codes of '0' to '9'.
    if (code >= static_cast<int>(Key::Digit0) && code <= static_cast<int>(Key::Digit9)) {
        return std::string(1, static_cast<char>(code));
    }
    // Relies on the keypad digits following Keypad0 without gaps: a code 7 above it gives "Num 7",
    // and a code below it gives a negative offset and is passed over.
    const int keypad = code - static_cast<int>(Key::Keypad0);
    if (keypad >= 0 && keypad <= 9) {
        return "Num " + std::to_string(keypad);
    }
    return std::string(KeyName(key));
}

std::string ControlNames::PadDisplayName(PadButton button) {
    switch (button) {
        case PadButton::LeftShoulder:
            return "LB";
        case PadButton::RightShoulder:
            return "RB";
        case PadButton::LeftStick:
            return "L3";
        case PadButton::RightStick:
            return "R3";
        case PadButton::DpadUp:
            return "D-pad up";
        case PadButton::DpadDown:
            return "D-pad down";
        case PadButton::DpadLeft:
            return "D-pad left";
        case PadButton::DpadRight:
            return "D-pad right";
        default:
            return std::string(PadButtonName(button));
    }
}

}  // namespace furrow
