#pragma once
// ControlHintText: names the bound key or pad button after each control word in a text on
// the same object: "press MOUNT to hitch" reads "press MOUNT [E] to hitch" at the keys,
// "press MOUNT (A) to hitch" on a pad and stays as written on touch, where the button on
// screen carries the word. Whoever writes the text writes it plain; the hint follows the
// remapping and the last device used from the next frame on.

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace furrow {

class Text;

class ControlHintText : public Component {
public:
    // The words that name a control, in capitals as the texts write them, and the action each
    // stands for (DRIVE and STEER name both directions of an axis).
    struct Word {
        std::string_view word;
        std::string_view action;
        bool axis = false;  // the keys of both directions: "W/S"
    };
    static std::span<const Word> Words();

    // `plain` with the hint for the device used last after every control word in it.
    static std::string Annotate(std::string_view plain);

    void OnEnable() override;
    void OnAfterUpdate() override;

private:
    void Refresh();

    std::string _plain;   // the text as its writer wrote it
    std::string _shown;   // what this component last put there
    bool _taken = false;  // _plain has been read
};

}  // namespace furrow
