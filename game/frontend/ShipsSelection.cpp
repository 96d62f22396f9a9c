/*
 * Flies a camera between stands and hands it to an orbit controller on arrival. NextShip and
 * PrevShip only change the index; OnUpdate notices the new distance and moves the camera a step
 * each frame until it is near enough.
 */
#include "game/frontend/ShipsSelection.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/CameraController.h"
#include "game/level/Level_Manager.h"

namespace furrow {

namespace {

SceneObject* Stand(const std::vector<Ref<SceneObject>>& stands, int i) {
    return i >= 0 && i < static_cast<int>(stands.size()) ? stands[static_cast<size_t>(i)].Get()
                                                         : nullptr;
}

}  // namespace

void ShipsSelection::OnStart() {
    if (SceneObject* cam = cameraTransform.Get()) {
        cameraController = cam->GetComponent<CameraController>();
    }
    index = Level_Manager::levels;
}

bool ShipsSelection::flying() const {
    const CameraController* c = cameraController.Get();
    // Uses the distance OnUpdate last measured, so a change of stand shows here only after the
    // next update.
    return c && distance > c->orbitSettings.distance;
}

void ShipsSelection::OnUpdate() {
    CameraController* controller = cameraController.Get();
    SceneObject* cam = cameraTransform.Get();
    SceneObject* stand = Stand(shipsPositions, index);
    if (!controller || !cam || !stand) {
        return;
    }
    Transform& camera = cam->transform();
    const Vec3 goal = stand->transform().position();
    // Rounded down, so with an orbit distance of 5 the flight ends once the camera is closer than
    // 6.
    distance = std::floor(Distance(camera.position(), goal));
    if (distance <= controller->orbitSettings.distance) {
        if (SceneObject* selected = Stand(shipsPositions, Level_Manager::vehicle)) {
            controller->target = selected;
        }
        // The flight is over: the controller orbits the stand again.
        controller->SetEnabled(true);
        return;
    }
    // Off during the flight, so that the controller does not move the camera as well.
    controller->SetEnabled(false);
    const Vec3 from = camera.position();
    const float step = kFlightSpeed * Time::deltaTime;
    const float left = Distance(from, goal);
    // A 0.02 s frame gives a step of 4: with 3 left the camera lands on the goal instead of
    // passing it. This also keeps a zero distance out of the division.
    const Vec3 to = left <= step ? goal : from + (goal - from) * (step / left);
    camera.SetPosition(to);
    // On the goal itself there is no direction left to look in.
    if (Distance(to, goal) > 1e-4f) {
        targetRotation = Quat::LookRotation(goal - to, Vec3::Up());
        camera.SetRotation(
            Quat::Slerp(camera.rotation(), targetRotation, Clamp01(kTurnRate * Time::deltaTime)));
    }
}

void ShipsSelection::NextShip() {
    const int stands = static_cast<int>(shipsPositions.size());
    index = index + 1 >= stands ? 0 : index + 1;
}

void ShipsSelection::PrevShip() {
    const int stands = static_cast<int>(shipsPositions.size());
    // Wraps backwards: with 4 stands, 0 leads to 3.
    index = index - 1 < 0 ? index - 1 + stands : index - 1;
}

}  // namespace furrow
