#pragma once
// TiltSteering: the steering choice of the settings panel ("controlUsed") in play. With
// drag (0) the on-screen joystick and the keys steer and this does nothing. With tilt (1),
// and something that senses tilt, the "Tilt" axis steers: it is written onto "Horizontal"
// as its own source, beside the joystick and the keys. With tilt chosen but nothing to
// sense it, play stays on drag (the settings panel says so).

#include "engine/core/Component.h"
#include "engine/input/InputFeed.h"

namespace furrow {

class TiltSteering : public Component {
public:
    static constexpr InputSourceId kSource = 91;

    void OnUpdate() override;
    void OnDisable() override;

    // Whether tilt steers now.
    static bool TiltSteers();

private:
    bool _writing = false;
};

}  // namespace furrow
