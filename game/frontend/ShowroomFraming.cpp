/*
 * Fits the showroom camera to the space beside the panel. Frame runs on enable and on every
 * update: it sets the lens shift each time, but rewrites the orbit distances only when the
 * vehicle, the screen or the free area has changed. OnEnable must save the controller's own
 * distances before the first Frame, since OnDisable puts those back.
 */
#include "game/frontend/ShowroomFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/camera/CameraController.h"
#include "game/level/Level_Manager.h"

namespace furrow {
namespace {

CameraController* ControllerOf(const Camera* camera) {
    return camera ? camera->object().GetComponent<CameraController>() : nullptr;
}

}  // namespace

Rect ShowroomFraming::FreeArea() const {
    const Vec2 screen = Screen::size();
    float left = margin, right = screen.x - margin;
    float bottom = margin, top = screen.y - margin;
    if (const RectTransform* p = panel.Get(); p && p->object().activeInHierarchy()) {
        left = std::max(left, p->screenRect().xMax() + margin);
    }
    if (const RectTransform* c = topCorner.Get(); c && c->object().activeInHierarchy()) {
        top = std::min(top, c->screenRect().yMin() - margin);
    }
    // If the panel or the corner leaves no room, the size becomes 0 rather than negative, and
    // FitDistance then answers 0.
    return Rect::MinMax({left, bottom}, {std::max(left, right), std::max(bottom, top)});
}

float ShowroomFraming::FitDistance(float radius) const {
    const Camera* cam = camera.Get();
    const Vec2 screen = Screen::size();
    if (!cam || screen.x <= 0 || screen.y <= 0 || radius <= 0) {
        return 0;
    }
    const Rect area = FreeArea();
    const float tanHalf = std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
    const float aspect = screen.x / screen.y;
    // The free part's half extents as tangents of angles off the view's axis.
    const float across = area.width / screen.x * tanHalf * aspect;
    const float up = area.height / screen.y * tanHalf;
    // The tighter direction decides. A 60 degree view on 1600 by 900 with 800 by 900 free gives
    // across 0.513 and up 0.577, so 0.513 is used; a radius of 2 then needs about 4.38, or 4.73
    // with a slack of 1.08.
    const float t = std::min(across, up);
    if (t <= 0) {
        return 0;
    }
    // A sphere on the axis at distance d spans r / sqrt(d^2 - r^2) in tangent.
    return radius * std::sqrt(1 + 1 / (t * t)) * slack;
}

float ShowroomFraming::StandRadius(const SceneObject& stand) {
    const MeshRenderer* r = stand.GetComponentInChildren<MeshRenderer>();
    if (!r || !r->mesh) {
        return 0;
    }
    // Half the diagonal of the scaled box, so the sphere holds its corners at any rotation:
    // extents 1, 2, 2 at scale 1 give 3.
    const Vec3 e = r->mesh->bounds().extents;
    const Vec3 s = r->transform().lossyScale();
    return Vec3(e.x * std::fabs(s.x), e.y * std::fabs(s.y), e.z * std::fabs(s.z)).Length();
}

void ShowroomFraming::OnEnable() {
    _framedVehicle = -1;
    // Saved once per showing, because Frame overwrites these same fields.
    if (CameraController* c = ControllerOf(camera.Get()); c && !_saved) {
        _distance = c->orbitSettings.distance;
        _minDistance = c->orbitSettings.minDistance;
        _maxDistance = c->orbitSettings.maxDistance;
        _saved = true;
    }
    Frame();
}

void ShowroomFraming::OnDisable() {
    if (Camera* cam = camera.Get()) {
        cam->lensShift = {};
    }
    if (CameraController* c = ControllerOf(camera.Get()); c && _saved) {
        c->orbitSettings.distance = _distance;
        c->orbitSettings.minDistance = _minDistance;
        c->orbitSettings.maxDistance = _maxDistance;
    }
    _saved = false;
}

void ShowroomFraming::OnUpdate() {
    Frame();
}

void ShowroomFraming::Frame() {
    Camera* cam = camera.Get();
    const Vec2 screen = Screen::size();
    if (!cam || screen.x <= 0 || screen.y <= 0) {
        return;
    }
    const Rect area = FreeArea();
    const Vec2 centre = area.center();
    // Turns pixels into -1 to 1 across the screen: a centre at 1200 of 1600 gives 0.5.
    cam->lensShift = {centre.x / screen.x * 2 - 1, centre.y / screen.y * 2 - 1};

    const int vehicle = Level_Manager::vehicle;
    if (vehicle == _framedVehicle && screen == _framedScreen && area == _framedArea) {
        return;  // the player's own zoom since stays
    }
    CameraController* controller = ControllerOf(cam);
    const SceneObject* stand = vehicle >= 0 && vehicle < static_cast<int>(stands.size())
                                   ? stands[static_cast<size_t>(vehicle)].Get()
                                   : nullptr;
    const float fit = stand ? FitDistance(StandRadius(*stand)) : 0;
    // Leaves the framing unrecorded, so the next frame tries again until there is a stand to
    // measure.
    if (!controller || fit <= 0) {
        return;
    }
    // Nearer than the fit would cut the vehicle off; farther is the player's to choose.
    CameraOrbitSettings& orbit = controller->orbitSettings;
    orbit.distance = fit;
    orbit.minDistance = fit;
    // The added 6 wins for fits below 7.5: 5 allows 11, while 10 allows 18.
    orbit.maxDistance = std::max(fit * 1.8f, fit + 6);
    _framedVehicle = vehicle;
    _framedScreen = screen;
    _framedArea = area;
}

}  // namespace furrow
