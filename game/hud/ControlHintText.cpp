/*
 * Keeps two versions of a text, the writer's plain one and the one with control hints, and
 * rebuilds the second from the first on every refresh. Refresh first works out whether someone
 * else has changed the text since its own last write, then Annotate scans the plain version word
 * by word and asks HintFor for the binding on the current device. Working from the plain version
 * stops hints from piling up on top of earlier hints.
 */
#include "game/hud/ControlHintText.h"

#include <array>
#include <cctype>

#include "engine/core/SceneObject.h"
#include "engine/input/ActionNames.h"
#include "engine/input/ControlNames.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"

namespace furrow {
namespace {

constexpr auto kWords = std::to_array<ControlHintText::Word>({
    {"MOUNT", ActionNames::Mount, false},
    {"START", ActionNames::Start, false},
    {"BRAKE", ActionNames::Brake, false},
    {"VEHICLE", ActionNames::ChangeVehicle, false},
    {"CAMERA", ActionNames::CameraMode, false},
    {"PAUSE", ActionNames::Pause, false},
    {"DRIVE", ActionNames::Vertical, true},
    {"STEER", ActionNames::Horizontal, true},
});

bool IsLetter(char c) {
    // The cast matters because isalpha is undefined for negative char values, which bytes outside
    // ASCII can be.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

std::string HintFor(const InputFeed& feed, InputDevice device, const ControlHintText::Word& w) {
    if (!w.axis) {
        return ControlNames::Bracketed(device, ControlNames::NameOn(feed, device, w.action));
    }
    // Forward before back, left before right: "W/S", "A/D".
    const bool vertical = w.action == ActionNames::Vertical;
    const std::string first = ControlNames::NameOn(feed, device, w.action, vertical ? 1.0f : -1.0f);
    const std::string second =
        ControlNames::NameOn(feed, device, w.action, vertical ? -1.0f : 1.0f);
    // A control that has the same name in both directions is named once, not as a pair.
    if (first.empty() || first == second) {
        return ControlNames::Bracketed(device, first);
    }
    return ControlNames::Bracketed(device, second.empty() ? first : first + "/" + second);
}

}  // namespace

std::span<const ControlHintText::Word> ControlHintText::Words() {
    return kWords;
}

std::string ControlHintText::Annotate(std::string_view plain) {
    const InputSystem* input = InputSystem::Current();
    if (!input) {
        return std::string(plain);
    }
    const InputFeed& feed = input->feed();
    const InputDevice device = ControlNames::Device(feed);
    std::string out;
    out.reserve(plain.size() + 16);
    size_t i = 0;
    while (i < plain.size()) {
        if (!IsLetter(plain[i])) {
            out += plain[i++];
            continue;
        }
        size_t end = i;
        // Takes the whole run of letters, so MOUNTED is one word and gets no hint for MOUNT. The
        // comparison is case-sensitive too, so "mount" stays as it is.
        while (end < plain.size() && IsLetter(plain[end])) {
            ++end;
        }
        const std::string_view word = plain.substr(i, end - i);
        out += word;
        for (const Word& w : kWords) {
            if (w.word != word) {
                continue;
            }
            // An empty hint adds nothing, not even the space.
            if (const std::string hint = HintFor(feed, device, w); !hint.empty()) {
                out += ' ';
                out += hint;
            }
            break;
        }
        i = end;
    }
    return out;
}

void ControlHintText::OnEnable() {
    Refresh();
}

void ControlHintText::OnAfterUpdate() {
    Refresh();
}

void ControlHintText::Refresh() {
    Text* text = object().GetComponent<Text>();
    if (!text) {
        return;
    }
    if (!_taken) {
        _plain = text->text;
        _taken = true;
    } else if (text->text != _shown) {
        // A writer that types letter by letter appends to what is shown; anything else is a
        // new plain text.
        if (text->text.starts_with(_shown)) {
            // If "MOUNT [E]" is showing and a writer appends " now", only " now" joins the plain
            // text, giving "MOUNT now"; the hint never becomes part of it.
            _plain += std::string_view(text->text).substr(_shown.size());
        } else {
            _plain = text->text;
        }
    }
    // Rebuilt even when the text hasn't changed, since the bindings or the device may have.
    _shown = Annotate(_plain);
    if (text->text != _shown) {
        text->text = _shown;
    }
}

}  // namespace furrow
