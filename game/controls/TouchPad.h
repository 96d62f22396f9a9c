#pragma once
// TouchPad: the area a finger drags across to look around. The drag becomes motion on the
// pointer axes, which the camera's orbit reads as it reads the mouse. A mouse drag on it is
// left alone: the mouse's own motion feeds those axes already.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/ActionNames.h"
#include "engine/ui/PointerHandler.h"

namespace furrow {

class TouchPad : public Component, public PointerHandler {
public:
    std::string horizontalAxis = std::string(ActionNames::MouseX);
    std::string verticalAxis = std::string(ActionNames::MouseY);
    float axisPerPixel = 0.1f;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;

private:
    Vec2 _last{};
};

}  // namespace furrow
