/*
 * Reads and writes a small text table that links pad buttons to action names, and looks it up from
 * either side by scanning the entries in order. The built-in table goes through the same parser as
 * a player's text, and ToText writes the form that parser reads. Refusals come back as a sentence
 * to show, while an empty optional means success.
 */
#include "engine/input/PadBindings.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"

namespace furrow {
namespace {

// A name's position is the numeric value of its PadButton, so the order here must follow the enum.
constexpr std::array<std::string_view, 14> kNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Start",
    "LeftShoulder",
    "RightShoulder",
    "LeftStick",
    "RightStick",
    "DpadUp",
    "DpadDown",
    "DpadLeft",
    "DpadRight",
};

}  // namespace

std::string_view PadButtonName(PadButton button) {
    const auto i = static_cast<size_t>(button);
    // A negative value becomes a huge size_t in the cast, so it falls through to "?" as well.
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<PadButton> ParsePadButton(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<PadButton>(i);
        }
    }
    return std::nullopt;
}

PadBindings PadBindings::Defaults() {
    return Parse("A Mount\nB Brake\nX Start\nY ChangeVehicle\nStart Pause\nBack CameraMode\n");
}

PadBindings PadBindings::Parse(std::string_view text) {
    PadBindings out;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a newline leaves the rest empty, which ends the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        // "A  Mount # x" has become "A  Mount" here: the button is "A", and the loop below strips
        // the second space from " Mount".
        const size_t space = line.find(' ');
        const std::optional<PadButton> button =
            space == std::string_view::npos ? std::nullopt : ParsePadButton(line.substr(0, space));
        std::string_view name = space == std::string_view::npos ? "" : line.substr(space + 1);
        while (!name.empty() && name.front() == ' ') {
            name.remove_prefix(1);
        }
        if (!button || name.empty() || name.find(' ') != std::string_view::npos) {
            Log::Warning("[input] pad bindings line " + std::to_string(lineNumber) + " \"" +
                         std::string(line) + "\": expected a pad button and a name; skipped");
            continue;
        }
        // A later line for the same button replaces the earlier one; two buttons may still share a
        // name.
        std::erase_if(out._entries, [&](const auto& e) { return e.first == *button; });
        out._entries.emplace_back(*button, std::string(name));
    }
    return out;
}

std::string PadBindings::ToText() const {
    std::string text;
    for (const auto& [button, name] : _entries) {
        text += std::string(PadButtonName(button)) + " " + name + "\n";
    }
    return text;
}

const std::string* PadBindings::NameOf(PadButton button) const {
    for (const auto& [b, name] : _entries) {
        if (b == button) {
            // Points into the table, so it holds only until the entries change.
            return &name;
        }
    }
    return nullptr;
}

std::optional<PadButton> PadBindings::ButtonOf(std::string_view name) const {
    for (const auto& [b, n] : _entries) {
        if (n == name) {
            return b;
        }
    }
    return std::nullopt;
}

std::optional<std::string> PadBindings::Rebind(std::string_view name, PadButton button) {
    if (const std::string* current = NameOf(button); current && *current != name) {
        return std::string(PadButtonName(button)) + " is already " + *current;
    }
    // The first entry with this name moves to the new button, which leaves its old button without
    // that entry.
    for (auto& [b, n] : _entries) {
        if (n == name) {
            b = button;
            return std::nullopt;
        }
    }
    _entries.emplace_back(button, std::string(name));
    return std::nullopt;
}

}  // namespace furrow
