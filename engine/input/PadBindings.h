#pragma once
// Which game-controller button presses which virtual button. The pad backend reports the
// button by its place on a standard pad; the feed's table names the action, so a player can
// remap the pad as they remap the keys.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// By position on a standard pad (A at the bottom of the face buttons).
enum class PadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::DpadRight) + 1;

std::string_view PadButtonName(PadButton button);
std::optional<PadButton> ParsePadButton(std::string_view name);

class PadBindings {
public:
    // A "Mount", B "Brake", X "Start", Y "ChangeVehicle", Start "Pause", Back "CameraMode".
    static PadBindings Defaults();
    // One "<button> <name>" a line; lines that cannot be read are logged and skipped.
    static PadBindings Parse(std::string_view text);
    std::string ToText() const;

    // The action of a button, if it has one.
    const std::string* NameOf(PadButton button) const;
    std::optional<PadButton> ButtonOf(std::string_view name) const;
    // The action's button becomes `button`; a button that already does another action is
    // refused with the reason ("A is already Mount").
    std::optional<std::string> Rebind(std::string_view name, PadButton button);

private:
    std::vector<std::pair<PadButton, std::string>> _entries;
};

}  // namespace furrow
