#pragma once
// CameraFraming: how the chase camera frames the vehicle it sits on. A harvester's header
// lies in front of a tall body and is only seen from high up; a tractor's machine trails
// behind it and the road ahead matters more. When the camera's target becomes this object,
// CameraController takes these chase settings.

#include "engine/core/Component.h"
#include "game/camera/CameraController.h"

namespace furrow {

class CameraFraming : public Component {
public:
    CameraSmoothFollowSettings smoothFollowSettings;
};

}  // namespace furrow
