/*
 * Places the camera around a target in one of three ways: locked to an anchor, chasing from
 * behind, or orbiting under pointer drags. Each frame first settles whether the current drag
 * belongs to the UI; Step then adopts the follow camera's vehicle, handles a mode change, lets the
 * active mode write the transform and has KeepClear correct the result. The chase's velocity and
 * heading are seeded again when the vehicle or mode changes. The orbit holds the angles asked for
 * apart from those on show, so the view glides between them.
 */
#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/camera/CameraFraming.h"

namespace furrow {

namespace {

constexpr float kRadToDeg = 57.29578f;
// The buttons that drag the view (as the input backend feeds the pointer axes).
constexpr int kLookButtons = 3;

}  // namespace

void CameraController::OnEnable() {
    m_transform = &transform();
    _followCamera = GetComponentInParent<FollowCamera>();
    // The target comes first, because the chase is seeded from it below.
    FollowVehicleTarget();
    InitializeMouseOrbit();
    ResetSmoothFollow();
    // A press already held when the camera wakes is judged by where the pointer is now.
    _mouseHeld = false;
    for (int b = 0; b < kLookButtons; ++b) {
        _mouseHeld = _mouseHeld || Input::GetMouseButton(b);
    }
    _mousePressOnUi = _mouseHeld && PressIsUis(Input::mousePosition());
}

// UI under the point claims the press unless `lookSurface` is set and says the point is for
// looking around.
bool CameraController::PressIsUis(Vec2 at) const {
    return UiEventSystem::IsPointerOverUi(at) && !(lookSurface && lookSurface(at));
}

void CameraController::OnAfterUpdate() {
    // Runs before Step so that the orbit judges this frame's drag by this frame's presses.
    TrackUiPresses();
    Step(true);
}

void CameraController::TrackUiPresses() {
    bool held = false;
    bool pressed = false;
    for (int b = 0; b < kLookButtons; ++b) {
        held = held || Input::GetMouseButton(b);
        pressed = pressed || Input::GetMouseButtonDown(b);
    }
    // The first button down decides whose the drag is; more buttons joining it do not.
    if (pressed && !_mouseHeld) {
        _mousePressOnUi = PressIsUis(Input::mousePosition());
    }
    // `pressed` counts too, so a button that went down this frame is held even if it is already up
    // again.
    _mouseHeld = held || pressed;
    if (!_mouseHeld) {
        _mousePressOnUi = false;
    }
    // A finger is judged only where it began. Once listed it stays the UI's until it ends or is
    // cancelled, even if it slides off the control.
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        const auto known = std::find(_fingersOnUi.begin(), _fingersOnUi.end(), t.fingerId);
        if (t.phase == TouchPhase::Began && known == _fingersOnUi.end() && PressIsUis(t.position)) {
            _fingersOnUi.push_back(t.fingerId);
        } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) &&
                   known != _fingersOnUi.end()) {
            _fingersOnUi.erase(known);
        }
    }
    // With no touches left the list is emptied, so a finger whose end was not seen cannot block
    // the orbit for good.
    if (Input::touchCount() == 0) {
        _fingersOnUi.clear();
    }
}

// One press or finger on the UI holds back the whole drag, even while another finger is on the
// view.
bool CameraController::DragIsUis() const {
    return _mousePressOnUi || !_fingersOnUi.empty();
}

void CameraController::ChangeCamera() {
    // Passing false skips both the key and the time scale test, so a call changes the mode even
    // while the game is paused.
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
    // The camera key is the game's: it does nothing while a panel holds the game.
    // The key, or "CameraMode" from a pad or a touch control; the key also presses
    // "CameraMode", so one press is one step either way.
    const bool asked =
        Input::GetKeyDown(changeCameraKey) || Input::GetButtonDown(ActionNames::CameraMode);
    if (!fromFrame || (Time::timeScale > 0 && asked)) {
        // MouseOrbit wraps round to Fixed and other modes go to the next value, so MouseOrbit has
        // to stay the last one in the enum.
        mode =
            mode == Mode::MouseOrbit ? Mode::Fixed : static_cast<Mode>(static_cast<int>(mode) + 1);
    }
    // Compared with the mode of the last step, so a mode assigned directly is noticed as well as
    // one chosen above.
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
    if (mode != Mode::MouseOrbit) {
        // Makes the next orbit start from the view the other mode left behind.
        _orbitShown = false;
    }
    // Comes after the mode has written its position, since it corrects that position.
    KeepClear();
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
        if (const auto* framing = vehicle->GetComponent<CameraFraming>()) {
            smoothFollowSettings = framing->smoothFollowSettings;
        }
        ResetSmoothFollow();
    }
}

// An explicit anchor wins, then the target's child named `fixedAnchorName`, then the target
// itself; null only when there is no target either.
SceneObject* CameraController::FixedAnchor() const {
    if (targetFixedPosition) {
        return targetFixedPosition.Get();
    }
    SceneObject* t = target.Get();
    if (t && !fixedAnchorName.empty()) {
        if (Transform* child = t->transform().Find(fixedAnchorName)) {
            return &child->object();
        }
    }
    return t;
}

void CameraController::DoFixedCamera() {
    SceneObject* anchor = FixedAnchor();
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
    // Seeded along the nose, so the first measured velocities blend with the vehicle's heading and
    // not with a zero vector.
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
        // Velocity is measured from the change in position: 0.5 units in 0.02 seconds gives 25
        // units per second. Height is then dropped, so slopes do not count.
        Vec3 v = (targetPos - m_smoothLastPos) / dt;
        m_smoothLastPos = targetPos;
        v.y = 0;
        if (s.keepBehindInReverse && Dot(v, t->transform().forward()) < 0) {
            // Backing up: the heading the camera wants is still the one the nose points.
            v = v * -1.0f;
        }
        // At 1 unit per second or less the last heading is kept, so the tiny movements of a
        // standing vehicle do not swing the camera.
        if (v.Length() > 1.0f) {
            m_smoothVelocity += (v - m_smoothVelocity) * Clamp01(s.velocityDamping * dt);
            // Yaw is measured from +z towards +x: a velocity of (0, 0, 5) gives 0 degrees and (5,
            // 0, 0) gives 90.
            m_smoothTargetAngle = std::atan2(m_smoothVelocity.x, m_smoothVelocity.z) * kRadToDeg;
        }
    }
    if (!s.followVelocity) {
        m_smoothTargetAngle = t->transform().eulerAngles().y;
    }
    const float wantedHeight = targetPos.y + s.height;
    const float currentYaw = m_transform->eulerAngles().y;
    const float currentHeight = m_transform->position().y;
    // `steady` takes the wanted yaw and height at once, with no damping.
    const float yaw = steady ? m_smoothTargetAngle
                             : LerpAngle(currentYaw, m_smoothTargetAngle, s.rotationDamping * dt);
    const float newHeight =
        steady ? wantedHeight : Lerp(currentHeight, wantedHeight, Clamp01(s.heightDamping * dt));
    const Quat rot = Quat::Euler(0, yaw, 0);
    Vec3 pos = targetPos - (rot * Vec3::Forward()) * s.distance;
    // Height is eased on its own, so it replaces the one the offset gave.
    pos.y = newHeight;
    m_transform->SetPosition(pos);
    const Vec3 ahead = (rot * Vec3::Forward()) * s.lookAhead;
    m_transform->LookAt(targetPos + ahead + Vec3::Up() * (s.height * s.viewHeightRatio),
                        Vec3::Up());
}

void CameraController::KeepClear() {
    SceneObject* t = target.Get();
    if (!t || (minHeightAboveGround <= 0 && solidLayers == 0)) {
        return;
    }
    const Vec3 targetPos = t->transform().position();
    Vec3 pos = m_transform->position();
    // Seen from a point above the target's pivot, which is never inside the target's ground.
    const Vec3 focus = targetPos + Vec3::Up() * std::max(minHeightAboveGround, 1.0f);
    bool moved = false;
    if (solidLayers != 0) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) {
            const Vec3 d = pos - focus;
            const float length = d.Length();
            RaycastHit hit;
            // The ray reaches past the camera by the margin, so a surface just behind it counts.
            // With the camera 8 away, a margin of 0.3 and a hit at 8.1, it moves in to 7.8.
            if (length > 1e-4f && world->Raycast(focus, d / length, length + solidMargin,
                                                 solidLayers, hit, TriggerQuery::Ignore)) {
                pos = focus + d / length * std::max(hit.distance - solidMargin, 0.0f);
                moved = true;
            }
        }
    }
    // Tested after the ray, on the position the ray may have changed.
    if (minHeightAboveGround > 0) {
        std::optional<float> ground = groundProbe ? groundProbe(pos) : std::nullopt;
        // Without a ground reading the target's own height stands in: a target at 2 with a minimum
        // of 1.5 keeps the camera at 3.5 or higher.
        const float floor = ground.value_or(targetPos.y) + minHeightAboveGround;
        if (pos.y < floor) {
            pos.y = floor;
            moved = true;
        }
    }
    if (moved) {
        // Still aimed where the mode aimed: at the target when the lens had to move.
        const Vec3 aim = m_transform->position() +
                         m_transform->forward() * std::max((targetPos - pos).Length(), 1.0f);
        // `aim` is worked out from the old position and direction, so the move must come after it.
        m_transform->SetPosition(pos);
        m_transform->LookAt(mode == Mode::MouseOrbit ? targetPos : aim, Vec3::Up());
    }
}

void CameraController::InitializeMouseOrbit() {
    m_orbitDistance = orbitSettings.distance;
    Vec3 e = m_transform->eulerAngles();
    m_orbitX = e.y;
    m_orbitY = e.x;
    _orbitShown = false;
}

void CameraController::DoMouseOrbit() {
    SceneObject* t = target.Get();
    if (!t) {
        return;
    }
    CameraOrbitSettings& s = orbitSettings;
    const float dt = Time::deltaTime;
    float turnRate = s.horizontalSpeed;
    float tiltRate = s.verticalSpeed;
    const InputSystem* input = InputSystem::Current();
    const float axisPerPixel = input ? input->feed().pointerAxisScale : 0;
    const Vec2 screen = Screen::size();
    if (axisPerPixel > 0 && dragTurnAcrossScreen > 0 && screen.x > 0) {
        // Makes a drag across the full width turn by `dragTurnAcrossScreen` on any screen. For 180
        // degrees, 1000 pixels and 0.1 axis units per pixel the rate is 1.8, and the whole drag
        // adds up to 100 units. When a value is missing, the plain speed from the settings
        // applies.
        turnRate = dragTurnAcrossScreen / (screen.x * axisPerPixel);
    }
    if (axisPerPixel > 0 && dragTiltAcrossScreen > 0 && screen.y > 0) {
        tiltRate = dragTiltAcrossScreen / (screen.y * axisPerPixel);
    }
    if (!DragIsUis()) {
        m_orbitX +=
            Input::GetAxis(ActionNames::MouseX) * turnRate * (invertHorizontal ? -1.0f : 1.0f);
        m_orbitY -=
            Input::GetAxis(ActionNames::MouseY) * tiltRate * (invertVertical ? -1.0f : 1.0f);
    }
    if (const float wheel = Input::GetAxis(ActionNames::MouseScrollWheel);
        wheel != 0 && !UiEventSystem::IsPointerOverUi(Input::mousePosition())) {
        // Written to the settings themselves, so the chosen distance outlasts a change of mode;
        // `m_orbitDistance` eases towards it.
        s.distance -= wheel * s.distanceSpeed;
    }
    m_orbitY = std::clamp(m_orbitY, s.minVerticalAngle, s.maxVerticalAngle);
    s.distance = std::clamp(s.distance, s.minDistance, s.maxDistance);
    m_orbitDistance = Lerp(m_orbitDistance, s.distance, Clamp01(s.distanceDamping * dt));
    if (!_orbitShown) {
        // From wherever the camera looks now, the short way round to the orbit's angles.
        const Vec3 e = m_transform->eulerAngles();
        // With the camera at 350 and the orbit at 10, the remainder is -20 and the shown yaw
        // starts at -10, so it turns 20 degrees and not 340.
        _shownYaw = m_orbitX + std::remainder(e.y - m_orbitX, 360.0f);
        // Pitch is brought to the signed range the limits use: 350 becomes -10.
        _shownPitch = e.x > 180 ? e.x - 360 : e.x;
        _orbitShown = true;
    }
    const float follow = Clamp01(dt * s.orbitDamping);
    _shownYaw = Lerp(_shownYaw, m_orbitX, follow);
    _shownPitch = Lerp(_shownPitch, m_orbitY, follow);
    const Quat rot = Quat::Euler(_shownPitch, _shownYaw, 0);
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
    // Zero angles are in world axes, so the camera ends up on the target's -z side whichever way
    // the target faces.
    m_orbitX = 0;
    m_orbitY = 0;
    m_orbitDistance = orbitSettings.distance;
    m_transform->SetRotation(Quat::Euler(0, 0, 0));
    const Vec3 targetPos = t->transform().position();
    m_transform->SetPosition(targetPos + m_transform->rotation() * Vec3(0, 0, -m_orbitDistance));
    m_transform->LookAt(targetPos, Vec3::Up());
    // Reads the angles back from the transform, so it must follow the placement above; the next
    // orbit then starts from this view.
    InitializeMouseOrbit();
}

}  // namespace furrow
