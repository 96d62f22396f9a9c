#pragma once
// ControlNames: what the screen calls the control that does an action, for the device the
// player used last. Labels and prompts ask by action name ("Mount"), so a key rebound in the
// settings, or a pad picked up, shows under its new name on the next frame.
//
//   ControlNames::Caption("START", "Start")  // "START [F]", "START (X)", or "START" on touch

#include <string>
#include <string_view>

#include "engine/input/InputFeed.h"

namespace furrow {

class ControlNames {
public:
    // The device names follow: the last one used; a keyboard until anything is.
    static InputDevice Device(const InputFeed& feed);

    // The control's own name on `device` ("E", "Space", "A", "Left stick"); an axis action
    // takes the direction of the push it names. Empty when nothing is bound, or on touch,
    // where the button on screen says it already.
    static std::string NameOn(const InputFeed& feed, InputDevice device, std::string_view action,
                              float axisDirection = 0);
    // The same for the running engine's input and the last device; empty without input.
    static std::string Name(std::string_view action, float axisDirection = 0);

    // A key in brackets ("[E]"), a pad button in parentheses ("(A)"), empty on touch or when
    // unbound, for the running engine's input.
    static std::string Hint(std::string_view action, float axisDirection = 0);
    // `name` already bracketed for `device`.
    static std::string Bracketed(InputDevice device, std::string_view name);
    // "START [F]": the label with the hint after it, or the label alone.
    static std::string Caption(std::string_view label, std::string_view action,
                               float axisDirection = 0);

    // A key as the screen shows it: "Esc", "1", "Space".
    static std::string KeyDisplayName(Key key);
    // A pad button as the screen shows it: "A", "LB", "D-pad up".
    static std::string PadDisplayName(PadButton button);
};

}  // namespace furrow
