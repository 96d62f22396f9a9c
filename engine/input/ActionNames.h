#pragma once
// The names of the virtual buttons and axes that keyboard, mouse, pads, touch controls and
// the autoplay all feed, and the game reads. A name used in more than one place is spelled
// here once.

#include <string_view>

namespace furrow {

struct ActionNames {
    // Driving.
    static constexpr std::string_view Horizontal = "Horizontal";
    static constexpr std::string_view Vertical = "Vertical";
    static constexpr std::string_view Brake = "Brake";
    // Steering by tilting the device.
    static constexpr std::string_view Tilt = "Tilt";
    // Looking around and zooming the camera.
    static constexpr std::string_view MouseX = "Mouse X";
    static constexpr std::string_view MouseY = "Mouse Y";
    static constexpr std::string_view MouseScrollWheel = "Mouse ScrollWheel";
    // Hitch or unhitch a machine, open the gate; presses the picked button of a panel.
    static constexpr std::string_view Mount = "Mount";
    // Start or stop the hitched machine.
    static constexpr std::string_view Start = "Start";
    static constexpr std::string_view ChangeVehicle = "ChangeVehicle";
    static constexpr std::string_view CameraMode = "CameraMode";
    static constexpr std::string_view Pause = "Pause";
};

}  // namespace furrow
