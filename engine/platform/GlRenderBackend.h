#pragma once
// GlRenderBackend: draws the render system's batches with OpenGL 3.3 core (or ES 3.0):
// one instanced draw per batch (per-instance model matrices in an instance buffer), one
// directional light with a filtered shadow map, fog into the sky colour over a vertical
// sky gradient, and the UI on top. Frames are drawn into the backend's own framebuffer,
// so Screenshot() always reads the last finished frame and Present() copies it to the
// window; the first frames of UI alone may go straight to the window (SetUiFramesToWindow).
// The 3D programs are built when a camera first draws (or PrepareScenePrograms), so a first
// frame of UI alone waits only for the UI's program. With a render scale below 1 the cameras draw
// into a smaller target of their own, which is stretched (filtered) over the frame before the UI is
// drawn at full resolution.
//
// Material shaders: a name containing "Unlit" is drawn without lighting; every other
// name ("Standard", "Diffuse", ...) is lit. A material property reaches the shader
// uniform of the same name (_Color, _MainTex, _MainTex_ST, _RimColor, _SliceAmount,
// _EmissionColor); uniforms a material does not set take their neutral value, so one
// material's values never leak into the next batch. Three drive effects: "_RimColor" lights
// the faces seen edge-on; "_SliceAmount" dissolves the surface where the noise of "_NoiseTex"
// (the backend's value noise when unset) lies below it, its edge burning in "_EdgeColor";
// "Hitpoint" (a world position) darkens the ground within "_HitRadius" of it.
//
// Each camera's frame clears colour and depth (cameras have no clear flags or viewports
// yet). Needs a current context for its whole life, and for its destruction unless
// ReleaseGpuResources() ran first.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace furrow {

class FontFace;
struct UiDrawItem;

struct GlRenderSettings {
    bool shadows = true;
    int shadowMapSize = 2048;
    float shadowDistance = 80;  // metres in front of the camera that cast and receive
    // Linear fog into the horizon colour; an end at or before the start turns it off.
    float fogStart = 90;
    float fogEnd = 450;
    Vec3 ambientSky{0.40f, 0.44f, 0.50f};
    Vec3 ambientGround{0.24f, 0.22f, 0.18f};
    // The share of the window's width and height the 3D scene is drawn at; the UI is always
    // drawn at the window's own size.
    float renderScale = 1;
};

struct GlTargetSize {
    int width = 0;
    int height = 0;
    bool operator==(const GlTargetSize&) const = default;
};

struct GlFrameStats {
    int drawCalls = 0;  // every draw of the frame: shadow, scene, sky and UI
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    size_t batches = 0;
    size_t instances = 0;
    size_t triangles = 0;  // scene triangles drawn by the cameras
    // Matrices sent to the GPU; a kept batch that did not change sends none.
    size_t uploadedInstances =
        0;  // Drawn straight into the window's back buffer (SetUiFramesToWindow), not offscreen.
    bool inWindow = false;
};

using GlProcLoader = void* (*)(const char* name);

class GlRenderBackend : public RenderBackend {
public:
    // The size the cameras draw at in a frame of `width` x `height` pixels: the scale is held
    // to [0.25, 1] and every side keeps at least one pixel.
    static GlTargetSize SceneTargetSize(int width, int height, float renderScale);

    // Null, with one line saying why in `error`, when the context lacks what is needed or
    // the UI's program does not build. A 3D program that does not build is logged once, when
    // it is first needed, and the cameras then draw their background only. `font` may be
    // null: texts are then not drawn.
    static std::unique_ptr<GlRenderBackend> Create(GlProcLoader loader,
                                                   std::shared_ptr<const FontFace> font,
                                                   std::string& error);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    GlRenderSettings settings;

    void BeginFrame(const Camera& camera, const Light* light, Vec2 screenSize) override;
    void DrawBatch(const Mesh& mesh, const Material& material,
                   std::span<const Mat4> instances) override;
    // Keeps the batch's matrices in a buffer of their own while its identity's revision
    // stays the same.
    void DrawKeptBatch(const Mesh& mesh, const Material& material, std::span<const Mat4> instances,
                       BatchIdentity identity) override;
    bool HoldsKept(BatchIdentity identity) const override;
    void EndFrame() override;
    // The last finished frame, UI included; an empty image before the first one.
    Texture Screenshot() override;

    // Draws the UI over this frame's cameras (over black when no camera drew).
    void DrawUi(const std::vector<UiDrawItem>& items, Vec2 screenSize);
    // Closes the frame: its counts become lastFrameStats().
    void FinishFrame();
    // Copies the frame into the window's framebuffer of `width` × `height` pixels.
    void Present(int width, int height);
    // Blocks until the GPU has drawn everything asked of it.
    void WaitIdle();
    // Builds the 3D programs now rather than in the first frame a camera draws; false when
    // they do not build.
    bool PrepareScenePrograms();
    // Until a camera first draws, a frame of UI alone goes into the window's own back buffer:
    // Present() has nothing to copy. Screenshot() reads it until it is presented; after that
    // the picture is gone (an empty image and a warning). Desktop GL only.
    void SetUiFramesToWindow(bool on);

    // While suspended (a minimised window) frames cost nothing and draw nothing.
    void SetSuspended(bool suspended);
    bool suspended() const;
    // Deletes every GL object while the context still exists; afterwards nothing is drawn.
    void ReleaseGpuResources();

    // What the cameras drew at in the last frame (the frame's own size when not scaled).
    GlTargetSize sceneTargetSize() const;
    const GlFrameStats& lastFrameStats() const;
    const GlFrameStats& currentFrameStats() const;
    std::string glVersion() const;
    std::string glRenderer() const;
    bool gles() const;
    // Meshes and textures held on the GPU, for leak checks.
    size_t gpuMeshCount() const;
    size_t gpuTextureCount() const;

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace furrow
