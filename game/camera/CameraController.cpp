#include "game/camera/CameraController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"

namespace furrow {

namespace {

constexpr float kRadToDeg = 57.29578f;

}  // namespace

void CameraController::OnEnable() {
    m_transform = &transform();
    _followCamera = GetComponentInParent<FollowCamera>();
    FollowVehicleTarget();
    InitializeMouseOrbit();
    ResetSmoothFollow();
}

void CameraController::OnAfterUpdate() {
    Step(true);
}

void CameraController::ChangeCamera() {
    Step(false);
}

void CameraController::ResetCamera() {
    ResetSmoothFollow();
}

void CameraController::Step(bool fromFrame) {
    if (!m_transform) {
        m_transform = &transform();
    }
    FollowVehicleTarget();
    if (!fromFrame || Input::GetKeyDown(changeCameraKey)) {
        mode =
            mode == Mode::MouseOrbit ? Mode::Fixed : static_cast<Mode>(static_cast<int>(mode) + 1);
    }
    if (mode != m_prevMode) {
        ResetSmoothFollow();
        m_prevMode = mode;
    }
    switch (mode) {
        case Mode::Fixed:
            DoFixedCamera();
            break;
        case Mode::SmoothFollow:
            DoSmoothFollow();
            break;
        case Mode::MouseOrbit:
            DoMouseOrbit();
            break;
    }
}

void CameraController::FollowVehicleTarget() {
    FollowCamera* follow = _followCamera.Get();
    if (!follow || !follow->target.IsAlive()) {
        return;
    }
    SceneObject* vehicle = &follow->target->object();
    if (target.Get() != vehicle) {
        // A new vehicle: start the chase from it, not from where the old one stood.
        target = vehicle;
        ResetSmoothFollow();
    }
}

void CameraController::DoFixedCamera() {
    SceneObject* anchor = targetFixedPosition ? targetFixedPosition.Get() : target.Get();
    if (!anchor) {
        return;
    }
    m_transform->SetPositionAndRotation(anchor->transform().position(),
                                        anchor->transform().rotation());
}

void CameraController::ResetSmoothFollow() {
    SceneObject* t = target.Get();
    if (!t) {
        return;
    }
    m_smoothLastPos = t->transform().position();
    m_smoothVelocity = t->transform().forward() * 2.0f;
    m_smoothTargetAngle = t->transform().eulerAngles().y;
}

void CameraController::DoSmoothFollow() {
    SceneObject* t = target.Get();
    if (!t) {
        return;
    }
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    const float dt = Time::deltaTime;
    const Vec3 targetPos = t->transform().position();

    // A frame without game time (paused) has no velocity to measure; keep the estimate.
    if (dt > 0) {
        Vec3 v = (targetPos - m_smoothLastPos) / dt;
        m_smoothLastPos = targetPos;
        v.y = 0;
        if (v.Length() > 1.0f) {
            m_smoothVelocity += (v - m_smoothVelocity) * Clamp01(s.velocityDamping * dt);
            m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * kRadToDeg;
        }
    }
    if (!s.followVelocity) {
        m_smoothTargetAngle = t->transform().eulerAngles().y;
    }
    const float wantedHeight = targetPos.y + s.height;
    const float currentYaw = m_transform->eulerAngles().y;
    const float currentHeight = m_transform->position().y;
    const float yaw = LerpAngle(currentYaw, m_smoothTargetAngle, s.rotationDamping * dt);
    const float newHeight = Lerp(currentHeight, wantedHeight, Clamp01(s.heightDamping * dt));
    const Quat rot = Quat::Euler(0, yaw, 0);
    Vec3 pos = targetPos - (rot * Vec3::Forward()) * s.distance;
    pos.y = newHeight;
    m_transform->SetPosition(pos);
    m_transform->LookAt(targetPos + Vec3::Up() * (s.height * s.viewHeightRatio), Vec3::Up());
}

void CameraController::InitializeMouseOrbit() {
    m_orbitDistance = orbitSettings.distance;
    Vec3 e = m_transform->eulerAngles();
    m_orbitX = e.y;
    m_orbitY = e.x;
}

void CameraController::DoMouseOrbit() {
    SceneObject* t = target.Get();
    if (!t) {
        return;
    }
    CameraOrbitSettings& s = orbitSettings;
    const float dt = Time::deltaTime;
    m_orbitX += Input::GetAxis("Mouse X") * s.horizontalSpeed;
    m_orbitY -= Input::GetAxis("Mouse Y") * s.verticalSpeed;
    s.distance -= Input::GetAxis("Mouse ScrollWheel") * s.distanceSpeed;
    m_orbitY = std::clamp(m_orbitY, s.minVerticalAngle, s.maxVerticalAngle);
    s.distance = std::clamp(s.distance, s.minDistance, s.maxDistance);
    m_orbitDistance = Lerp(m_orbitDistance, s.distance, Clamp01(s.distanceDamping * dt));
    Quat wanted = Quat::Euler(m_orbitY, m_orbitX, 0);
    Quat rot = Quat::Slerp(m_transform->rotation(), wanted, Clamp01(dt * s.orbitDamping));
    m_transform->SetRotation(rot);
    m_transform->SetPosition(t->transform().position() + rot * Vec3(0, 0, -m_orbitDistance));
}

void CameraController::ResetCamToForward() {
    SceneObject* t = target.Get();
    if (!t) {
        return;
    }
    if (!m_transform) {
        m_transform = &transform();
    }
    m_orbitX = 0;
    m_orbitY = 0;
    m_orbitDistance = orbitSettings.distance;
    m_transform->SetRotation(Quat::Euler(0, 0, 0));
    const Vec3 targetPos = t->transform().position();
    m_transform->SetPosition(targetPos + m_transform->rotation() * Vec3(0, 0, -m_orbitDistance));
    m_transform->LookAt(targetPos, Vec3::Up());
    InitializeMouseOrbit();
}

}  // namespace furrow
