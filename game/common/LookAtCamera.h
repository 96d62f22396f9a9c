#pragma once
// LookAtCamera: a billboard. Each frame it turns its object's forward axis parallel to the
// camera's viewing direction, with the camera's up, so a label or marker stays upright and
// square on screen. The camera is the level manager's player camera; in a scene without a
// level manager there is none and the object is not turned.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class Camera;

class LookAtCamera : public Component {
public:
    Ref<Camera> m_Camera;

    void OnStart() override;
    void OnUpdate() override;

private:
    void FindCamera();
};

}  // namespace furrow
