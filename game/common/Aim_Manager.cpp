#include "game/common/Aim_Manager.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProjection.h"

namespace furrow {

Aim_Manager::Aim_Manager(const Aim_Manager& other)
    : Component(other),
      verticalAim(other.verticalAim),
      horizontalAim(other.horizontalAim),
      mainCamera(other.mainCamera),
      aimCanvas(other.aimCanvas),
      UpperLimit(other.UpperLimit),
      LowerLimit(other.LowerLimit),
      hasTarget(other.hasTarget),
      aimPosition(other.aimPosition),
      aimImage(other.aimImage),
      startPos_HorizontalAim(other.startPos_HorizontalAim),
      increment(other.increment),
      heightY(other.heightY),
      startAngle(other.startAngle),
      angleDifference(other.angleDifference) {}

void Aim_Manager::OnStart() {
    if (horizontalAim) {
        // Layout is lazy: before the first frame is drawn the element has not been placed.
        horizontalAim->ApplyLayoutFromRoot();
        startPos_HorizontalAim = horizontalAim->transform().localPosition();
        aimImage = horizontalAim->GetComponent<Image>();
    }
    cacheTransform = &transform();
    heightY = startPos_HorizontalAim.y;
    if (mainCamera) {
        startAngle = mainCamera->transform().eulerAngles();
    }
}

void Aim_Manager::OnUpdate() {
    if (!horizontalAim) {
        return;
    }
    // The layout runs before drawing; bring it in line so this frame's position is read.
    horizontalAim->ApplyLayoutFromRoot();
    const Vec3 world = horizontalAim->transform().position();
    aimPosition = UiProjection::PixelAdjustPoint({world.x, world.y});
}

void Aim_Manager::TargetDetect(bool detected) {
    if (Image* image = aimImage.Get()) {
        image->color = detected ? Vec4{1, 0, 0, 1} : Vec4{1, 1, 1, 1};
    }
}

void Aim_Manager::Add_Height() {
    if (!mainCamera) {
        return;
    }
    // Plain subtraction: a difference jumps by 360 when an angle crosses 0.
    angleDifference = mainCamera->transform().eulerAngles() - startAngle;
}

}  // namespace furrow
