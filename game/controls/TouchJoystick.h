#pragma once
// TouchJoystick: the on-screen stick. A finger down on its area and dragged pushes the
// steering and throttle axes by its offset from the area's centre (a full push at the rim);
// lifting it lets go of both.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/ActionNames.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace furrow {

class TouchJoystick : public Component, public PointerHandler {
public:
    std::string horizontalAxis = std::string(ActionNames::Horizontal);
    std::string verticalAxis = std::string(ActionNames::Vertical);
    // Follows the finger inside the area; optional.
    Ref<RectTransform> knob;

    Vec2 value() const { return _value; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    void Push(Vec2 screenPoint);
    void Feed(Vec2 value);

    Vec2 _value{};
};

}  // namespace furrow
