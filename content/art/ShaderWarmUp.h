#pragma once
// ShaderWarmUp: while the splash shows, draws every model and ground look of the farm once,
// hidden behind the splash picture, so the driver compiles the scene's shaders and the
// meshes and textures reach the GPU before the menu or a level needs them. The splash's own
// first frame stays light: the warm-up starts on the frame after it and stops a few frames
// later.
//
// It runs a few frames, yet it stays with the art: what it draws is every model and ground
// look FarmAssets makes, and game/ cannot see content/.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {
class Scene;
class SceneObject;
}  // namespace furrow

namespace furrow::content {

class ShaderWarmUp : public Component {
public:
    // Everything drawn for the warm-up, built inactive under this object.
    Ref<SceneObject> props;
    // Frames the props stay on screen (behind the splash picture).
    int frames = 3;

    void OnUpdate() override;

    // The props (a camera, the sun, each model and each ground look, a patch of tiles so the
    // instanced path is taken) under a new inactive object, with the warm-up driving them.
    static ShaderWarmUp& Build(Scene& s);

private:
    int _seen = 0;
};

}  // namespace furrow::content
