#pragma once
// TouchButton: an on-screen control that holds a named virtual button while a finger (or the
// mouse) is down on it, so touch, keyboard and pad all reach the game through the same name.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace furrow {

class TouchButton : public Component, public PointerHandler {
public:
    std::string buttonName;

    bool held() const { return _held; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // A control hidden mid-press must not leave its button held.
    void OnDisable() override;

private:
    void Hold(bool value);

    bool _held = false;
};

}  // namespace furrow
