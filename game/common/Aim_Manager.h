#pragma once
// Aim_Manager: keeps an aim reticle on a screen-space canvas. It remembers where the reticle
// and the camera started, publishes the reticle's whole-pixel screen position every frame and
// tints the reticle red while a target is detected. What aims with it, and whether the
// limits are applied, is up to the scene's aiming script.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace furrow {

class Camera;
class Canvas;
class Image;
class RectTransform;
class Transform;

class Aim_Manager : public Component {
public:
    Ref<RectTransform> verticalAim;
    Ref<RectTransform> horizontalAim;
    Ref<Camera> mainCamera;
    Ref<Canvas> aimCanvas;
    float UpperLimit = 80;
    float LowerLimit = -50;
    bool hasTarget = false;
    Vec2 aimPosition{0, 0};
    Ref<Image> aimImage;
    Vec3 startPos_HorizontalAim{};
    Transform* cacheTransform = nullptr;
    float increment = 0;
    float heightY = 0;
    Vec3 startAngle{};
    Vec3 angleDifference{0, 0, 0};

    Aim_Manager() = default;
    // A copy caches its own transform when it starts.
    Aim_Manager(const Aim_Manager& other);

    void OnStart() override;
    void OnUpdate() override;

    void TargetDetect(bool detected);

private:
    void Add_Height();

public:
    FURROW_CALLS(Aim_Manager, FURROW_CALL(TargetDetect), FURROW_CALL(Add_Height))
};

}  // namespace furrow
