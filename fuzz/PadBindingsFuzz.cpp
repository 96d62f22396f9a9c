// The player's pad bindings file on any text: every line it cannot read is skipped, and what
// it keeps is written back as text that reads the same again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/PadBindings.h"
#include "fuzz/FuzzSupport.h"

using namespace furrow;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PadBindings bindings = PadBindings::Parse(text);
    const std::string saved = bindings.ToText();
    fuzz::Require(PadBindings::Parse(saved).ToText() == saved, "saved bindings read back the same");
    for (int b = 0; b < kPadButtonCount; ++b) {
        const auto button = static_cast<PadButton>(b);
        fuzz::Require(ParsePadButton(PadButtonName(button)) == button, "button names read back");
        if (const std::string* name = bindings.NameOf(button)) {
            fuzz::Require(!name->empty(), "a bound button has an action");
            const std::string action = *name;
            fuzz::Require(bindings.ButtonOf(action).has_value(), "an action finds a button");
        }
    }
    // Remapping after reading: a refusal names the reason, an accepted one takes effect.
    if (size > 0) {
        const auto button = static_cast<PadButton>(data[0] % kPadButtonCount);
        if (const auto refused = bindings.Rebind("Mount", button)) {
            fuzz::Require(!refused->empty(), "a refused remap says why");
        } else {
            fuzz::Require(bindings.ButtonOf("Mount") == button, "a remap takes effect");
        }
    }
    return 0;
}
