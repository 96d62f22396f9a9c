#pragma once
// The game's camera: after every frame update it places the camera relative to its target,
// as a fixed copy of an anchor, a damped chase camera, or an orbit under pointer input.
//
// Beyond the three modes a scene may ask for (all off by default):
// - a chase view that aims past the target (`lookAhead`) and stays behind its heading while
//   it reverses (`keepBehindInReverse`), so the controls never read mirrored on screen;
// - a fixed anchor per vehicle: a child of the target named `fixedAnchorName`;
// - clearance: every mode ends above the ground (`minHeightAboveGround`, over `groundProbe`
//   or else the target's own height) and in front of solid scenery on `solidLayers`.
//
// The orbit leaves to the UI the pointer input that is the UI's: the wheel while the pointer
// rests on an element, and a drag (mouse or finger) that began on one, so scrolling a text or
// dragging on a panel in front of the camera never turns or zooms it as well.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/input/Key.h"

namespace furrow {

class FollowCamera;

struct CameraOrbitSettings {
    float distance = 10;
    float horizontalSpeed = 5;
    float verticalSpeed = 2.5f;
    float distanceSpeed = 10;
    float minVerticalAngle = -20;
    float maxVerticalAngle = 80;
    float minDistance = 5;
    float maxDistance = 50;
    float orbitDamping = 4;
    float distanceDamping = 4;
};

struct CameraSmoothFollowSettings {
    float distance = 10;
    float height = 5;
    float viewHeightRatio = 0.5f;
    float heightDamping = 2;
    float rotationDamping = 3;
    bool followVelocity = true;
    float velocityDamping = 5;
    float lookAhead = 0;  // m ahead of the target along the chase heading where it aims
    bool keepBehindInReverse = false;
};

class CameraController : public Component {
public:
    enum class Mode : int { Fixed = 0, SmoothFollow = 1, MouseOrbit = 2 };

    Mode mode = Mode::SmoothFollow;
    // Transforms are reached through their objects.
    Ref<SceneObject> target;
    Ref<SceneObject> targetFixedPosition;
    Key changeCameraKey = Key::C;
    CameraOrbitSettings orbitSettings;
    CameraSmoothFollowSettings smoothFollowSettings;
    Transform* m_transform = nullptr;
    Mode m_prevMode = Mode::SmoothFollow;
    Vec3 m_smoothLastPos{};
    Vec3 m_smoothVelocity{};
    float m_smoothTargetAngle = 0;
    float m_orbitX = 0;
    float m_orbitY = 0;
    float m_orbitDistance = 0;

    std::string fixedAnchorName;     // empty: no per-target anchor
    float minHeightAboveGround = 0;  // 0: no ground check
    std::function<std::optional<float>(Vec3)> groundProbe;
    uint32_t solidLayers = 0;  // 0: no scenery check
    float solidMargin = 0.3f;  // m kept between the lens and what it would enter
    // The player's settings: pointer and stick look directions.
    bool invertHorizontal = false;
    bool invertVertical = false;
    // Less motion: the chase view holds its place behind the heading and at its height
    // instead of swinging and bobbing after the target.
    bool steady = false;
    // Orbit rates by the screen: a drag across its whole width turns the orbit this many
    // degrees, one from its bottom to its top tilts it this many, whatever the window's size
    // (a stick held over, one screen's worth of pointer motion). 0 keeps the per-axis-unit
    // speeds of orbitSettings.
    float dragTurnAcrossScreen = 0;
    float dragTiltAcrossScreen = 0;
    // The on-screen look pad: a press that begins where this says is the camera's, though
    // the UI takes it (the pad turns the drag into pointer-axis motion).
    std::function<bool(Vec2)> lookSurface;

    void OnEnable() override;
    void OnAfterUpdate() override;

    void ChangeCamera();
    void ResetCamera();
    void ResetCamToForward();

private:
    void Step(bool fromFrame);  // the frame step advances the mode only on the key
    void FollowVehicleTarget();
    void DoFixedCamera();
    void ResetSmoothFollow();
    void DoSmoothFollow();
    void InitializeMouseOrbit();
    void DoMouseOrbit();
    void KeepClear();
    SceneObject* FixedAnchor() const;
    // Notes which presses and fingers began on the UI; they stay the UI's until let go.
    void TrackUiPresses();
    bool DragIsUis() const;
    bool PressIsUis(Vec2 at) const;

    // The orbit angles the camera shows, damped toward m_orbitX / m_orbitY as angles (not
    // as a rotation, which would take the short way round against a quick long drag).
    float _shownYaw = 0;
    float _shownPitch = 0;
    bool _orbitShown = false;

    bool _mouseHeld = false;
    bool _mousePressOnUi = false;
    std::vector<int> _fingersOnUi;

    // When the rig carries a vehicle follow camera, its target vehicle is ours.
    Ref<FollowCamera> _followCamera;

public:
    FURROW_CALLS(CameraController, FURROW_CALL(ChangeCamera), FURROW_CALL(ResetCamera),
                 FURROW_CALL(ResetCamToForward))
};

}  // namespace furrow
