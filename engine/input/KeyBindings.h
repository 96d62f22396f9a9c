#pragma once
// Which keys press which virtual buttons and push which axes. A keyboard backend reports
// keys only; the feed applies this table (as the writer InputSources::Keyboard), so keys
// can be rebound, from code or from a text file, without touching game code.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace furrow {

struct KeyBinding {
    Key key = Key::None;
    std::string name;
    // 0 binds a button; otherwise the key pushes the axis `name` by this much (usually ±1).
    float axisDirection = 0;

    bool isAxis() const { return axisDirection != 0; }
};

class KeyBindings {
public:
    // W/S and Up/Down drive "Vertical", A/D and Left/Right "Horizontal"; Space "Brake",
    // E "Mount", F "Start", Tab "ChangeVehicle", C "CameraMode", Escape "Pause"; comma and
    // period turn the orbit camera ("Mouse X"), Page Up and Page Down tilt it ("Mouse Y"),
    // - and = zoom it.
    static KeyBindings Defaults();
    // One binding a line: "<key> <button>" or "<key> <axis> <+|-|number>"; '#' starts a
    // comment. A line that cannot be read is logged and skipped.
    static KeyBindings Parse(std::string_view text);

    void BindButton(Key key, std::string name);
    void BindAxis(Key key, std::string name, float direction);
    // Drops every binding of the key.
    void Unbind(Key key);

    // Remapping, as a settings screen does it. An action is a button name (direction 0) or
    // one direction of an axis. Its first key becomes `key` (the others stay: arrows beside
    // W/A/S/D). A key that already does another action is refused: the answer names it
    // ("E is already Mount"), and nothing changes.
    std::optional<std::string> Rebind(std::string_view name, float axisDirection, Key key);
    // The keys of an action, in binding order.
    std::vector<Key> KeysOf(std::string_view name, float axisDirection = 0) const;
    // What Parse reads back.
    std::string ToText() const;

    const std::vector<KeyBinding>& entries() const { return _entries; }

private:
    std::vector<KeyBinding> _entries;
};

}  // namespace furrow
