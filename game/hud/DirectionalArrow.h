#pragma once
// DirectionalArrow: a 3D arrow that turns in the horizontal plane toward the current goal
// and hides itself once the goal is gone. It may also turn part way toward the camera, so
// an arrow pointing away into the picture still reads as an arrow and not as a sliver.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {

class DirectionalArrow : public Component {
public:
    // The goal's object (its transform is what the arrow follows); empty when there is none.
    Ref<SceneObject> target;
    // 0: level with the ground, along the way to the goal. Toward 1 its length turns into
    // the picture's plane (away from the viewer reads as up the screen) and its face toward
    // the main camera.
    float faceViewer = 0;
    // Where to point on the way to the goal (along a road the way follows); empty points
    // straight at the goal.
    std::function<Vec3(Vec3 goal)> leadTo;

    // The point the arrow pointed at in the last frame.
    Vec3 aimPoint() const { return _aim; }

    // Points the arrow at `_target` and shows it; null clears the goal.
    void UpdateTarget(Transform* _target);

    // After all updates, so a goal moved this frame is followed in the same frame.
    void OnAfterUpdate() override;

private:
    Vec3 _aim;
};

}  // namespace furrow
