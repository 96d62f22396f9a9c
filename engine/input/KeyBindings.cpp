/*
 * Keeps key bindings as one flat list in binding order, in which a direction of 0 marks a button
 * and any other value an axis push. Parse splits text into lines and words and appends entries
 * through BindButton and BindAxis, and the defaults take that same path; ToText writes the list
 * back out. Rebind and KeysOf look entries up by action, meaning a name plus the sign of the
 * direction, so list order decides which key of an action counts as its first.
 */
#include "engine/input/KeyBindings.h"

#include <cmath>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"

namespace furrow {
namespace {

constexpr std::string_view kDefaultBindings = R"(
# key    name           axis direction
W        Vertical       +
Up       Vertical       +
S        Vertical       -
Down     Vertical       -
D        Horizontal     +
Right    Horizontal     +
A        Horizontal     -
Left     Horizontal     -
Space    Brake
E        Mount
F        Start
Tab      ChangeVehicle
C        CameraMode
Escape   Pause
# the orbit camera from the keys alone: turn, tilt, zoom
Comma    Mouse X        -
Period   Mouse X        +
PageUp   Mouse Y        +
PageDown Mouse Y        -
Minus    Mouse ScrollWheel -0.05
Equals   Mouse ScrollWheel 0.05
)";

// The words are views into `line`, so they are valid only while the caller's text lives. Carriage
// returns count as blanks, so a file with CRLF line ends reads the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        // Trailing blanks leave an empty word at the end of the line, which is dropped here.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Leaves `out` untouched on failure. Signs alone mean 1 and -1; otherwise the whole word must be a
// number, so "0.5x" fails because parsing stops before its end. Zero is refused since it would
// turn the axis entry into a button.
bool ParseDirection(std::string_view word, float& out) {
    if (word == "+") {
        out = 1;
        return true;
    }
    if (word == "-") {
        out = -1;
        return true;
    }
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
    }
    float value = 0;
    auto [end, ec] = FromChars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || value == 0 ||
        !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

void Complain(int lineNumber, std::string_view line, std::string_view why) {
    Log::Warning("[input] key bindings line " + std::to_string(lineNumber) + " \"" +
                 std::string(line) + "\": " + std::string(why) + "; skipped");
}

}  // namespace

KeyBindings KeyBindings::Defaults() {
    return Parse(kDefaultBindings);
}

KeyBindings KeyBindings::Parse(std::string_view text) {
    KeyBindings out;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // Without a newline this was the last line, and the emptied text ends the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Counted before any skip, so blank and comment lines keep the reported numbers in step
        // with the text.
        ++lineNumber;
        std::string_view content = line.substr(0, line.find('#'));
        std::vector<std::string_view> words = Words(content);
        if (words.empty()) {
            continue;
        }
        // An axis name may be two words ("Mouse X"); a button's is one.
        if (words.size() > 4 || words.size() < 2) {
            Complain(lineNumber, line, "expected a key, a name and an optional axis direction");
            continue;
        }
        std::optional<Key> key = ParseKey(words[0]);
        if (!key) {
            Complain(lineNumber, line, "unknown key");
            continue;
        }
        if (words.size() == 2) {
            out.BindButton(*key, std::string(words[1]));
            continue;
        }
        float direction = 0;
        // With four words the middle two form the name: "Minus Mouse ScrollWheel -0.05" gives the
        // axis "Mouse ScrollWheel" and -0.05. With three, as in "W Vertical +", the last is still
        // the direction.
        if (words.size() == 4 && !ParseDirection(words.back(), direction)) {
            Complain(lineNumber, line, "expected a key, a name and an optional axis direction");
            continue;
        }
        if (!ParseDirection(words.back(), direction)) {
            Complain(lineNumber, line, "the axis direction must be +, - or a non-zero number");
            continue;
        }
        std::string name(words[1]);
        if (words.size() == 4) {
            name += ' ';
            name += words[2];
        }
        out.BindAxis(*key, std::move(name), direction);
    }
    return out;
}

void KeyBindings::BindButton(Key key, std::string name) {
    _entries.push_back({key, std::move(name), 0});
}

void KeyBindings::BindAxis(Key key, std::string name, float direction) {
    // A stored 0 would make isAxis() false and the entry would pass for a button.
    if (direction == 0 || !std::isfinite(direction)) {
        Log::Warning("[input] axis binding " + std::string(KeyName(key)) + " -> " + name +
                     " needs a non-zero direction; ignored");
        return;
    }
    _entries.push_back({key, std::move(name), direction});
}

namespace {

// Compares signs, not amounts: a query with -1 finds the entry stored with -0.05. Direction 0 is
// neither above nor below zero, so it matches only buttons.
bool SameAction(const KeyBinding& b, std::string_view name, float axisDirection) {
    return b.name == name && (b.axisDirection > 0) == (axisDirection > 0) &&
           (b.axisDirection < 0) == (axisDirection < 0);
}

std::string ActionText(const KeyBinding& b) {
    if (!b.isAxis()) {
        return b.name;
    }
    return b.name + (b.axisDirection > 0 ? " +" : " -");
}

}  // namespace

std::optional<std::string> KeyBindings::Rebind(std::string_view name, float axisDirection,
                                               Key key) {
    // The whole list is checked before anything is changed, so a refusal leaves the bindings as
    // they were.
    for (const KeyBinding& b : _entries) {
        if (b.key == key && !SameAction(b, name, axisDirection)) {
            return std::string(KeyName(key)) + " is already " + ActionText(b);
        }
    }
    // The key may already be a second key of this very action: it becomes the first.
    std::erase_if(_entries, [&](const KeyBinding& b) {
        return b.key == key && SameAction(b, name, axisDirection);
    });
    for (KeyBinding& b : _entries) {
        if (SameAction(b, name, axisDirection)) {
            b.key = key;
            return std::nullopt;
        }
    }
    // No entry is left for this action, so it starts a new one at the end of the list.
    _entries.push_back({key, std::string(name), axisDirection});
    return std::nullopt;
}

std::vector<Key> KeyBindings::KeysOf(std::string_view name, float axisDirection) const {
    std::vector<Key> keys;
    for (const KeyBinding& b : _entries) {
        if (SameAction(b, name, axisDirection)) {
            keys.push_back(b.key);
        }
    }
    return keys;
}

std::string KeyBindings::ToText() const {
    std::string text;
    for (const KeyBinding& b : _entries) {
        // Appended piece by piece: GCC 12 warns falsely on a + b of short strings.
        text += KeyName(b.key);
        text += ' ';
        text += b.name;
        if (b.isAxis()) {
            text += ' ';
            // Exactly 1 and -1 go out as bare signs, which ParseDirection turns back into the same
            // values; other amounts are written as numbers.
            if (b.axisDirection == 1) {
                text += '+';
            } else if (b.axisDirection == -1) {
                text += '-';
            } else {
                text += std::to_string(b.axisDirection);
            }
        }
        text += '\n';
    }
    return text;
}

void KeyBindings::Unbind(Key key) {
    std::erase_if(_entries, [key](const KeyBinding& b) { return b.key == key; });
}

}  // namespace furrow
