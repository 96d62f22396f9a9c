#pragma once
// ShipsSelection: a camera showroom. While the camera is farther from the stand it flies to
// than the orbit distance, the camera controller is off and the camera flies there; once
// close, the controller is switched on again and orbits the selected vehicle's stand.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace furrow {

class CameraController;
class SceneObject;

class ShipsSelection : public Component {
public:
    // The menu camera, which carries a CameraController.
    Ref<SceneObject> cameraTransform;
    std::vector<Ref<SceneObject>> shipsPositions;

private:
    Ref<CameraController> cameraController;
    int index = 0;
    float distance = 0;
    Quat targetRotation;

public:
    static constexpr float kFlightSpeed = 200;
    static constexpr float kTurnRate = 3;

    void OnStart() override;
    void OnUpdate() override;

    void NextShip();
    void PrevShip();

    int standIndex() const { return index; }
    bool flying() const;

    FURROW_CALLS(ShipsSelection, FURROW_CALL(NextShip), FURROW_CALL(PrevShip))
};

}  // namespace furrow
