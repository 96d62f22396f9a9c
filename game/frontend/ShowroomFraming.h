#pragma once
// ShowroomFraming: while the vehicle panel is up, the vehicle on show stands whole in the
// part of the screen the panel leaves free, as large as that part allows. The camera's lens
// is shifted so the picture's centre is the free part's centre (the orbit still looks
// straight at the stand), and the orbit's distance is the nearest from which the vehicle's
// bounding sphere fits, so no orbit angle cuts it off. Each stand's origin is the centre of
// its vehicle's bounds. Leaving the panel gives the camera its own lens and distances back.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace furrow {

class Camera;
class CameraController;
class RectTransform;
class SceneObject;

class ShowroomFraming : public Component {
public:
    Ref<Camera> camera;            // the menu camera, with its CameraController
    Ref<RectTransform> panel;      // what covers the screen's left
    Ref<RectTransform> topCorner;  // the coins in the top corner: the vehicle keeps below them
    std::vector<Ref<SceneObject>> stands;  // by vehicle index
    float margin = 24;                     // screen pixels kept clear around the free part
    float slack = 1.08f;  // the sphere's fit distance times this: a little air around it

    // The free part of the screen, in pixels (origin at the bottom-left).
    Rect FreeArea() const;
    // The orbit distance that fits a sphere of `radius` into the free part.
    float FitDistance(float radius) const;
    // The radius of the sphere around the vehicle on a stand; 0 without one.
    static float StandRadius(const SceneObject& stand);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Frame();

    bool _saved = false;
    float _distance = 0, _minDistance = 0, _maxDistance = 0;
    int _framedVehicle = -1;
    Vec2 _framedScreen{};
    Rect _framedArea{};
};

}  // namespace furrow
