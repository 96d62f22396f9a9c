/*
 * Draws mesh batches, a sky and UI items through OpenGL. Between BeginFrame and EndFrame the batch
 * calls upload meshes that changed and queue the work; EndFrame then sorts the queue and renders
 * the shadow map, the opaque batches, the sky and the transparent batches into an offscreen
 * target. DrawUi paints over that picture, or clears a target first when no camera drew. Present
 * copies the picture to the window, and FinishFrame rolls the statistics and frees GPU copies long
 * unused. The state is shared through Impl, and its GL calls need the context to be current.
 */
#include "engine/platform/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/GlShaders.h"
#include "engine/platform/GlTextureCache.h"
#include "engine/platform/GlUiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiTree.h"

namespace furrow {
namespace {

// How far behind the covered area (towards the light) shadow casters are still caught.
constexpr float kCasterReach = 120;
// GPU copies unused for this many frames are freed.
constexpr uint64_t kKeepFrames = 600;
// The sweep runs every 300 frames, so a copy outlives kKeepFrames by up to one interval: last used
// in frame 100, it is kept at frame 600 and freed at frame 900.
constexpr uint64_t kCollectEvery = 300;
constexpr GLuint kFirstMaterialUnit = 1;  // unit 0 holds the shadow map
constexpr std::string_view kNoiseTexture = "_NoiseTex";
// The contact point a ground material is given by name, without the leading underscore that
// marks the other material uniforms.
constexpr std::string_view kHitpoint = "Hitpoint";

// Smooth value noise that tiles, in every channel: what a dissolve eats its way through when
// its material brings no noise of its own.
std::shared_ptr<const Texture> MakeDissolveNoise() {
    // 128 texels over 16 lattice cells make each cell 8 texels wide; texel 12 falls at 1.5,
    // halfway between lattice columns 1 and 2.
    constexpr int kSize = 128;
    constexpr int kCells = 16;
    std::vector<float> lattice(static_cast<size_t>(kCells) * kCells);
    // A fixed seed gives the same noise in every run. It must not be zero, because the shifts and
    // xors below would then yield zero for ever.
    uint32_t state = 0x9e3779b9u;
    for (float& v : lattice) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        v = static_cast<float>(state & 0xFFFF) / 65535.0f;
    }
    // Indices wrap at the lattice's edge, so column 16 reads column 0 again. That is what makes
    // the texture tile without a seam.
    auto at = [&](int x, int y) {
        return lattice[static_cast<size_t>(y % kCells) * kCells + static_cast<size_t>(x % kCells)];
    };
    auto t = std::make_shared<Texture>("DissolveNoise", kSize, kSize);
    t->Generate([&](int x, int y) {
        const float fx = static_cast<float>(x) * kCells / kSize;
        const float fy = static_cast<float>(y) * kCells / kSize;
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        float ux = fx - static_cast<float>(ix);
        float uy = fy - static_cast<float>(iy);
        // Eases the blend weight so that its slope is zero at the lattice points, which hides the
        // cell edges: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay as they are.
        ux = ux * ux * (3 - 2 * ux);
        uy = uy * uy * (3 - 2 * uy);
        const float v = Lerp(Lerp(at(ix, iy), at(ix + 1, iy), ux),
                             Lerp(at(ix, iy + 1), at(ix + 1, iy + 1), ux), uy);
        return Vec4{v, v, v, 1};
    });
    return t;
}

// The GPU copy of one Mesh, made and refreshed by MeshFor. A `vao` of 0 means nothing has been
// uploaded yet.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t revision = 0;  // of the Mesh as uploaded; no mesh has 0
    // Whether the revision above can be drawn. When a mesh turns bad after an upload this goes
    // false, while the buffers still hold the older content.
    bool valid = false;
    uint64_t lastUsed = 0;
    // When it was first uploaded: casters are drawn in this order, which follows the scene
    // and not where the heap put the meshes, so a frame looks the same from build to build.
    uint64_t order = 0;
};

// One batch waiting for EndFrame. `mesh` points into Impl::meshes, and `material` at the caller's
// object, which therefore has to live until EndFrame has drawn it.
struct Queued {
    GpuMesh* mesh;
    const Material* material;
    // An index into `staged` while batches arrive; Arrange rewrites it to an index into
    // `instances`. For a batch with its own buffer it is 0.
    size_t first;
    size_t count;
    // Per instance: the statistics multiply it by `count`.
    size_t triangles;
    bool lit;
    bool transparent;
    GLuint kept = 0;            // the batch's own instance buffer; 0: the frame's shared one
    uint64_t keptRevision = 0;  // of what that buffer holds
};

// A batch's matrices kept on the GPU between frames.
struct KeptInstances {
    GLuint vbo = 0;
    // Matched together with `count` against the caller's BatchIdentity to decide whether the
    // upload can be skipped.
    uint64_t revision = 0;
    size_t count = 0;
    uint64_t lastUsed = 0;
};

// Uniform locations shared by the lit and unlit programs. A program that lacks one keeps -1 there,
// and GL silently ignores writes to location -1, so SetSceneUniforms can serve both without
// asking.
struct SceneUniforms {
    GLint viewProjection = -1, cameraPosition = -1, fogColour = -1, fogRange = -1;
    GLint lightDirection = -1, lightColour = -1, shadowStrength = -1, shadowsOn = -1;
    GLint shadowMatrix = -1, shadowMap = -1, shadowTexel = -1, shadowNormalOffset = -1;
    GLint ambientSky = -1, ambientGround = -1;
    GLint hitpoint = -1;

    static SceneUniforms Of(const GlProgram& p) {
        SceneUniforms u;
        u.viewProjection = p.Uniform("uViewProjection");
        u.cameraPosition = p.Uniform("uCameraPosition");
        u.fogColour = p.Uniform("uFogColour");
        u.fogRange = p.Uniform("uFogRange");
        u.lightDirection = p.Uniform("uLightDirection");
        u.lightColour = p.Uniform("uLightColour");
        u.shadowStrength = p.Uniform("uShadowStrength");
        u.shadowsOn = p.Uniform("uShadowsOn");
        u.shadowMatrix = p.Uniform("uShadowMatrix");
        u.shadowMap = p.Uniform("uShadowMap");
        u.shadowTexel = p.Uniform("uShadowTexel");
        u.shadowNormalOffset = p.Uniform("uShadowNormalOffset");
        u.ambientSky = p.Uniform("uAmbientSky");
        u.ambientGround = p.Uniform("uAmbientGround");
        // Without a leading underscore this one is not among the program's material uniforms, so
        // it is looked up here and filled separately at the end of ApplyMaterial.
        u.hitpoint = p.Uniform(kHitpoint);
        return u;
    }
};

// The camera's values as copied by BeginFrame. The scene is drawn from this copy at EndFrame, and
// SameSceneAsDrawn compares it with the copy kept from the last drawn scene.
struct FrameCamera {
    Mat4 view, projection, viewProjection;
    Vec3 position;
    Quat rotation;
    Vec4 background;
    float nearClip = 0.3f, farClip = 1000, fieldOfView = 60, orthographicSize = 5, aspect = 1;
    bool orthographic = false;
};

// Compares exactly, with no tolerance: the smallest movement has to cause a redraw. A NaN is
// unequal even to itself, so a matrix holding one is drawn anew each time.
bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

// A value added to FrameCamera that affects the picture has to be compared here too, or a change
// to it alone would go on showing the old scene.
bool SameCamera(const FrameCamera& a, const FrameCamera& b) {
    return SameMatrix(a.view, b.view) && SameMatrix(a.projection, b.projection) &&
           a.position == b.position && a.rotation == b.rotation && a.background == b.background &&
           a.nearClip == b.nearClip && a.farClip == b.farClip && a.fieldOfView == b.fieldOfView &&
           a.orthographicSize == b.orthographicSize && a.aspect == b.aspect &&
           a.orthographic == b.orthographic;
}

// The same rule as for the camera: a setting that changes the scene's picture but is left out here
// would take no effect while nothing else moves.
bool SameSettings(const GlRenderSettings& a, const GlRenderSettings& b) {
    return a.shadows == b.shadows && a.shadowMapSize == b.shadowMapSize &&
           a.shadowDistance == b.shadowDistance && a.fogStart == b.fogStart &&
           a.fogEnd == b.fogEnd && a.ambientSky == b.ambientSky &&
           a.ambientGround == b.ambientGround && a.renderScale == b.renderScale;
}

// Scales the colour and leaves w alone.
Vec4 Scaled(Vec4 c, float s) {
    return {c.x * s, c.y * s, c.z * s, c.w};
}

}  // namespace

// All GL objects and per-frame state. Arriving batches fill `queue` and `staged`, Arrange turns
// these into `instances`, and RenderScene draws from them. Once `released` is set the GL names are
// gone, so the public methods check it before they draw.
struct GlRenderBackend::Impl {
    GlApi gl;
    std::unique_ptr<GlTextureCache> textures;
    std::shared_ptr<const Texture> dissolveNoise;
    std::unique_ptr<GlUiRenderer> ui;
    std::unique_ptr<GlProgram> lit, unlit, depth, sky;
    SceneUniforms litUniforms, unlitUniforms;
    GLint depthViewProjection = -1;
    GLint skyInverse = -1, skyHorizon = -1, skyZenith = -1, skyGround = -1;

    // The shared instance buffer is refilled for each scene that is really drawn. The empty vertex
    // array is for the sky, whose vertices take no attributes, since a core profile context draws
    // nothing without a vertex array bound.
    GLuint instanceVbo = 0, emptyVao = 0;
    // The 3D programs are built when a camera first draws, so a frame of UI alone (the
    // splash) does not wait for them; a failed build is told once and draws no scene.
    bool scenePrograms = false;
    bool sceneProgramsFailed = false;
    // Until a camera first draws, a frame may go straight to the window: no offscreen target
    // to fill and no copy to the window (on a software rasteriser that copy builds a shader
    // of its own, in the very first frame). Once shown, such a frame cannot be read back.
    bool windowDirect = false;
    bool doubleBuffered = true;
    // Where the UI-only frame went: the frame under way, the one FinishFrame closed last, and
    // whether Present has been called for it. Both frames are tracked because Present and
    // Screenshot consult either one.
    bool directThisFrame = false, directLastFrame = false, directPresented = false;
    int directWidth = 0, directHeight = 0;
    GLuint sceneFbo = 0, sceneColour = 0, sceneDepth = 0;
    int targetWidth = 0, targetHeight = 0;
    // Where the cameras draw while the render scale is below 1; none otherwise.
    GLuint scaledFbo = 0, scaledColour = 0, scaledDepth = 0;
    // `scaledSize` is the storage size of the scaled target; `drawnSize` is the size the cameras
    // draw at, which equals the full target when no scaled one exists.
    GlTargetSize scaledSize, drawnSize;
    GLuint shadowFbo = 0, shadowMap = 0;
    int shadowSize = 0;

    // Keyed by address. An unordered_map leaves its elements in place when it grows, so the
    // pointers in `queue` stay good while later batches add meshes.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    uint64_t meshesMade = 0;
    std::unordered_map<const void*, KeptInstances> kept;
    std::unordered_set<std::string> warnedMeshes;
    std::vector<Mat4> staged;     // as the batches arrived
    std::vector<Mat4> instances;  // as uploaded: casters of one mesh side by side
    std::vector<Queued> queue;

    FrameCamera camera;
    bool hasLight = false;
    Vec3 lightDirection{0, -1, 0};
    Vec3 lightColour;
    float shadowStrength = 0;
    int width = 1, height = 1;

    bool inFrame = false;
    // Set once this frame's target has been drawn or cleared. DrawUi clears only while it is
    // false, so the UI does not wipe out the scene below it.
    bool sceneThisFrame = false;
    // Whether there is a picture for Screenshot to read; resizing the target takes it back.
    bool hasImage = false;
    bool suspended = false;
    bool released = false;
    uint64_t frame = 1;
    GlFrameStats current, last;

    // What the last scene pass drew while its picture stays whole in scaledFbo: a frame that
    // would draw exactly the same (a still menu backdrop, a paused game) shows that picture
    // again, which on a software rasteriser costs the upscale alone.
    struct DrawnScene {
        // True only while scaledFbo still holds the picture described here; ReleaseScaledTarget
        // clears it.
        bool valid = false;
        FrameCamera camera;
        GlRenderSettings settings;
        GlTargetSize size;
        bool hasLight = false;
        Vec3 lightDirection, lightColour;
        float shadowStrength = 0;
        // Its pointers are compared and never followed, because the meshes and materials behind
        // them may be gone by the next frame.
        std::vector<Queued> queue;
        std::vector<uint64_t> revisions;  // SceneRevisions of the queue
        std::vector<Mat4> instances;
        int drawCalls = 0, shadowDrawCalls = 0;
        size_t triangles = 0;
    } drawnScene;
    // Refilled for each scene; kept as a member so that its memory is reused.
    std::vector<uint64_t> sceneRevisions;

    // Every revision the queued batches draw from: meshes, materials, their textures.
    void SceneRevisions(std::vector<uint64_t>& out) const;
    bool SameSceneAsDrawn(const GlRenderSettings& s) const;

    bool Init(GlProcLoader loader, std::shared_ptr<const FontFace> font, std::string& error);
    bool BuildScenePrograms(std::string& error);
    bool EnsureScenePrograms();
    void Release();
    void EnsureTarget(int w, int h);
    void EnsureScaledTarget(GlTargetSize size);
    void ReleaseScaledTarget();
    void Upscale();
    void EnsureShadowMap(int size);
    GpuMesh* MeshFor(const Mesh& m);
    void BindInstances(GLuint buffer, size_t first);
    bool Queue(const Mesh& mesh, const Material& material, size_t count, GLuint kept);
    Mat4 LightViewProjection(const GlRenderSettings& s, float& texelWorld) const;
    void SetSceneUniforms(const GlProgram& p, const SceneUniforms& u, const GlRenderSettings& s,
                          bool shadows, const Mat4& shadowMatrix, float texelWorld);
    void ApplyMaterial(const GlProgram& p, const SceneUniforms& u, const Material& m);
    void Draw(const Queued& q);
    void Arrange();
    void RenderShadows(const Mat4& lightViewProjection);
    void RenderScene(const GlRenderSettings& s);
    // The scene's target cleared to the sky colour, with the opaque pass's state set.
    void BeginScenePass(const Vec4& background);
    // What this frame drew, kept so that an identical next frame shows it again.
    void KeepDrawnScene(const GlRenderSettings& s, const GlFrameStats& before);
    // The sky behind the opaque pass, from the camera's background colour.
    void DrawSky(Vec4 bg);
    // The shadow map drawn when the scene casts shadows (true), with the matrix from world
    // to the map and the size of its texel in the world.
    bool PrepareShadows(const GlRenderSettings& s, Mat4& shadowMatrix, float& texelWorld);
};

// Creates what any frame needs and leaves the 3D programs for later. On false, `error` holds the
// reason and the caller runs Release to drop what was already made.
bool GlRenderBackend::Impl::Init(GlProcLoader loader, std::shared_ptr<const FontFace> font,
                                 std::string& error) {
    if (!gl.Load(loader, error)) {
        return false;
    }
    // OpenGL ES has no GL_DOUBLEBUFFER query, so there the default of true stands.
    if (gl.dialect != GlslDialect::Es300) {
        GLint doubled = 1;
        gl.glGetIntegerv(GL_DOUBLEBUFFER, &doubled);
        doubleBuffered = doubled != 0;
    }
    textures = std::make_unique<GlTextureCache>(gl);
    if (font) {
        // The UI renderer draws with the texture cache, so the cache has to exist first and be
        // destroyed after it.
        ui = GlUiRenderer::Create(gl, *textures, std::move(font), error);
        if (!ui) {
            return false;
        }
    }
    gl.glGenBuffers(1, &instanceVbo);
    gl.glGenVertexArrays(1, &emptyVao);
    return true;
}

// Builds the four programs as a chain: each is tried only when the one before it succeeded, so
// `error` holds the message of the first failure.
bool GlRenderBackend::Impl::BuildScenePrograms(std::string& error) {
    auto fragment = [](std::string_view body) {
        return std::string(glsl::kFragmentCommon) + std::string(body);
    };
    lit = GlProgram::Build(gl, "lit", glsl::kSceneVertex, fragment(glsl::kLitFragment), error);
    unlit = lit ? GlProgram::Build(gl, "unlit", glsl::kSceneVertex, fragment(glsl::kUnlitFragment),
                                   error)
                : nullptr;
    depth = unlit ? GlProgram::Build(gl, "depth", glsl::kDepthVertex, glsl::kDepthFragment, error)
                  : nullptr;
    sky =
        depth ? GlProgram::Build(gl, "sky", glsl::kSkyVertex, glsl::kSkyFragment, error) : nullptr;
    // A sky program exists only if the other three do, so this one test covers them all. On
    // failure none is kept, and the scene has either all its programs or none.
    if (!sky) {
        lit.reset();
        unlit.reset();
        depth.reset();
        return false;
    }
    litUniforms = SceneUniforms::Of(*lit);
    unlitUniforms = SceneUniforms::Of(*unlit);
    depthViewProjection = depth->Uniform("uViewProjection");
    skyInverse = sky->Uniform("uInverseViewProjection");
    skyHorizon = sky->Uniform("uHorizon");
    skyZenith = sky->Uniform("uZenith");
    skyGround = sky->Uniform("uGround");
    scenePrograms = true;
    return true;
}

// Tries the build once. After a failure later calls return false without compiling again, which
// also keeps the error from being logged on every frame.
bool GlRenderBackend::Impl::EnsureScenePrograms() {
    if (scenePrograms || sceneProgramsFailed || released) {
        return scenePrograms;
    }
    std::string error;
    if (!BuildScenePrograms(error)) {
        sceneProgramsFailed = true;
        Log::Error("[gl] the 3D scene cannot be drawn: " + error);
    }
    return scenePrograms;
}

// Frees all GL objects, at most once: both the destructor and ReleaseGpuResources come here, and
// Create does so after a failed Init. The context has to be current still.
void GlRenderBackend::Impl::Release() {
    if (released) {
        return;
    }
    released = true;
    if (!gl.glDeleteBuffers) {
        return;  // never got as far as a context
    }
    for (auto& [mesh, g] : meshes) {
        gl.glDeleteVertexArrays(1, &g.vao);
        gl.glDeleteBuffers(1, &g.vbo);
        gl.glDeleteBuffers(1, &g.ibo);
    }
    meshes.clear();
    for (auto& [key, k] : kept) {
        gl.glDeleteBuffers(1, &k.vbo);
    }
    kept.clear();
    // Before the texture cache, which the UI renderer was created with.
    ui.reset();
    textures.reset();
    lit.reset();
    unlit.reset();
    depth.reset();
    sky.reset();
    // GL ignores the name 0 in its delete calls, so objects that were never created need no test
    // of their own.
    gl.glDeleteBuffers(1, &instanceVbo);
    gl.glDeleteVertexArrays(1, &emptyVao);
    gl.glDeleteFramebuffers(1, &sceneFbo);
    gl.glDeleteRenderbuffers(1, &sceneColour);
    gl.glDeleteRenderbuffers(1, &sceneDepth);
    ReleaseScaledTarget();
    gl.glDeleteFramebuffers(1, &shadowFbo);
    gl.glDeleteTextures(1, &shadowMap);
    instanceVbo = emptyVao = sceneFbo = sceneColour = sceneDepth = shadowFbo = shadowMap = 0;
}

// Makes the offscreen target w by h. A changed size gives the same objects new storage. It binds
// sceneFbo only when it has work to do, so callers bind the framebuffer they want themselves.
void GlRenderBackend::Impl::EnsureTarget(int w, int h) {
    if (sceneFbo && w == targetWidth && h == targetHeight) {
        return;
    }
    if (!sceneFbo) {
        gl.glGenFramebuffers(1, &sceneFbo);
        gl.glGenRenderbuffers(1, &sceneColour);
        gl.glGenRenderbuffers(1, &sceneDepth);
    }
    gl.glBindRenderbuffer(GL_RENDERBUFFER, sceneColour);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 sceneColour);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    // An incomplete target is logged and nothing more; the frame goes on.
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("[gl] the frame target of " + std::to_string(w) + " x " + std::to_string(h) +
                   " is not complete");
    }
    targetWidth = w;
    targetHeight = h;
    // The new storage has undefined content, so Screenshot must refuse until something is drawn
    // into it.
    hasImage = false;
}

// Has to run after EnsureTarget, because the wanted size is judged against the current target. At
// full size there is no scaled target at all and the cameras draw straight into sceneFbo.
void GlRenderBackend::Impl::EnsureScaledTarget(GlTargetSize size) {
    if (size == GlTargetSize{targetWidth, targetHeight}) {
        ReleaseScaledTarget();
        return;
    }
    if (scaledFbo && size == scaledSize) {
        return;
    }
    if (!scaledFbo) {
        gl.glGenFramebuffers(1, &scaledFbo);
        gl.glGenRenderbuffers(1, &scaledColour);
        gl.glGenRenderbuffers(1, &scaledDepth);
    }
    gl.glBindRenderbuffer(GL_RENDERBUFFER, scaledColour);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 scaledColour);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("[gl] the scaled scene target of " + std::to_string(size.width) + " x " +
                   std::to_string(size.height) + " is not complete");
    }
    scaledSize = size;
}

// Safe to repeat: without a scaled target it does nothing.
void GlRenderBackend::Impl::ReleaseScaledTarget() {
    if (!scaledFbo) {
        return;
    }
    gl.glDeleteFramebuffers(1, &scaledFbo);
    gl.glDeleteRenderbuffers(1, &scaledColour);
    gl.glDeleteRenderbuffers(1, &scaledDepth);
    scaledFbo = scaledColour = scaledDepth = 0;
    scaledSize = {};
    // The kept picture lived in the target just deleted, so showing it again is no longer
    // possible.
    drawnScene.valid = false;
}

void GlRenderBackend::Impl::SceneRevisions(std::vector<uint64_t>& out) const {
    out.clear();
    for (const Queued& q : queue) {
        out.push_back(q.mesh->revision);
        // The vertex array's name stands beside the revision, so a GPU copy that was freed and
        // made again under another name counts as a change.
        out.push_back(q.mesh->vao);
        out.push_back(q.material->revision());
        for (const MaterialProperty& p : q.material->properties()) {
            // Textures are listed on their own, so new pixels in a texture cause a redraw even if
            // the material's own revision stays put.
            if (p.texture) {
                out.push_back(p.texture->revision());
            }
        }
    }
}

// True when drawing would only repeat the picture in scaledFbo. Needs `drawnSize`, `instances` and
// `sceneRevisions` to be up to date for this frame, so Arrange and SceneRevisions run before it.
bool GlRenderBackend::Impl::SameSceneAsDrawn(const GlRenderSettings& s) const {
    const DrawnScene& d = drawnScene;
    // The cheap tests come first. Equal queue and instance counts also keep the two loops below
    // within the kept vectors.
    if (!d.valid || !scaledFbo || d.size != drawnSize || !SameSettings(d.settings, s) ||
        !SameCamera(d.camera, camera) || d.hasLight != hasLight ||
        d.lightDirection != lightDirection || d.lightColour != lightColour ||
        d.shadowStrength != shadowStrength || d.queue.size() != queue.size() ||
        d.instances.size() != instances.size() || d.revisions != sceneRevisions) {
        return false;
    }
    for (size_t i = 0; i < queue.size(); ++i) {
        // Matrices in a buffer of their own are absent from `instances`; `kept` and `keptRevision`
        // stand for them here.
        const Queued &a = queue[i], &b = d.queue[i];
        if (a.mesh != b.mesh || a.material != b.material || a.first != b.first ||
            a.count != b.count || a.lit != b.lit || a.transparent != b.transparent ||
            a.kept != b.kept || a.keptRevision != b.keptRevision) {
            return false;
        }
    }
    for (size_t i = 0; i < instances.size(); ++i) {
        if (!SameMatrix(instances[i], d.instances[i])) {
            return false;
        }
    }
    return true;
}

// Stretches the scaled picture over the full target with linear filtering. Colour alone is copied:
// GL does not allow a linear blit of depth, and the UI pass clears or draws on its own terms.
void GlRenderBackend::Impl::Upscale() {
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
    gl.glBlitFramebuffer(0, 0, scaledSize.width, scaledSize.height, 0, 0, targetWidth, targetHeight,
                         GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Binds the full target for both reading and drawing again, so scaledFbo is not drawn into by
    // accident.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
}

// Makes the depth texture and its framebuffer `size` texels square, reusing both names when the
// size changes. It leaves shadowFbo bound after a rebuild.
void GlRenderBackend::Impl::EnsureShadowMap(int size) {
    if (shadowFbo && size == shadowSize) {
        return;
    }
    if (!shadowFbo) {
        gl.glGenFramebuffers(1, &shadowFbo);
        gl.glGenTextures(1, &shadowMap);
    }
    gl.glBindTexture(GL_TEXTURE_2D, shadowMap);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                    GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth texture gives a 2 x 2 filtered lookup.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing a reference depth with the stored one (lit
    // when less or equal) instead of the depth itself.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The target has depth only. With no colour attachment, drawing and reading are set to none,
    // since some GL versions call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    gl.glDrawBuffers(1, &none);
    gl.glReadBuffer(GL_NONE);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("[gl] the shadow map target is not complete");
    }
    shadowSize = size;
}

// Returns the mesh's GPU copy, uploading it when it is new or its revision has changed, or null
// when it cannot be drawn. The lookup marks the entry as used this frame, which keeps FinishFrame
// from freeing it.
GpuMesh* GlRenderBackend::Impl::MeshFor(const Mesh& m) {
    GpuMesh& g = meshes[&m];
    g.lastUsed = frame;
    if (g.vao && g.revision == m.revision()) {
        return g.valid ? &g : nullptr;
    }
    g.revision = m.revision();
    g.valid = m.IsValid() && !m.indices.empty();
    if (!g.valid) {
        // An empty mesh is skipped in silence, being nothing to draw rather than a fault. For
        // broken ones the set lets each name through once, so a bad mesh does not flood the log.
        if (!m.indices.empty() && warnedMeshes.insert(m.name).second) {
            Log::Warning("[gl] mesh \"" + m.name +
                         "\" has indices outside its vertices or broken triangles; not drawn");
        }
        return nullptr;
    }
    if (!g.vao) {
        // Given at the first upload and kept through later revisions, so a mesh that changes does
        // not move among the casters.
        g.order = ++meshesMade;
        gl.glGenVertexArrays(1, &g.vao);
        gl.glGenBuffers(1, &g.vbo);
        gl.glGenBuffers(1, &g.ibo);
        gl.glBindVertexArray(g.vao);
        gl.glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        auto stride = static_cast<GLsizei>(sizeof(Vertex));
        auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
        gl.glEnableVertexAttribArray(glsl::kPosition);
        gl.glVertexAttribPointer(glsl::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                                 at(offsetof(Vertex, position)));
        gl.glEnableVertexAttribArray(glsl::kNormal);
        gl.glVertexAttribPointer(glsl::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                                 at(offsetof(Vertex, normal)));
        gl.glEnableVertexAttribArray(glsl::kUv);
        gl.glVertexAttribPointer(glsl::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                                 at(offsetof(Vertex, uv)));
        gl.glEnableVertexAttribArray(glsl::kColour);
        gl.glVertexAttribPointer(glsl::kColour, 4, GL_FLOAT, GL_FALSE, stride,
                                 at(offsetof(Vertex, colour)));
        // A mat4 attribute takes four consecutive locations, one vec4 column each. The divisor of
        // 1 advances them per instance instead of per vertex. Their pointers are left to
        // BindInstances, as the buffer and offset differ from batch to batch.
        for (GLuint c = 0; c < 4; ++c) {
            gl.glEnableVertexAttribArray(glsl::kModel + c);
            gl.glVertexAttribDivisor(glsl::kModel + c, 1);
        }
        // The element buffer binding is part of the vertex array's state, so it has to be made
        // while that array is bound; Draw then needs to bind only the array.
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        // The attribute pointers set at the first upload still hold, because the buffer names stay
        // and only their content is replaced.
        gl.glBindVertexArray(g.vao);
        gl.glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                    m.vertices.data(), GL_STATIC_DRAW);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                    GL_STATIC_DRAW);
    // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
    gl.glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    return &g;
}

// Points the model matrix columns at instance `first` of `buffer`. The mesh's vertex array has to
// be bound already, since the pointers are recorded in it.
void GlRenderBackend::Impl::BindInstances(GLuint buffer, size_t first) {
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint c = 0; c < 4; ++c) {
        // glDrawElementsInstanced starts at instance 0, so the batch's start goes into the offset.
        // With 64-byte matrices, `first` 3 and column 2 give 3 * 64 + 2 * 16 = 224.
        size_t offset = first * sizeof(Mat4) + size_t{c} * 4 * sizeof(float);
        gl.glVertexAttribPointer(glsl::kModel + c, 4, GL_FLOAT, GL_FALSE,
                                 static_cast<GLsizei>(sizeof(Mat4)),
                                 reinterpret_cast<const void*>(offset));
    }
}

// Fits an orthographic box, seen along the light, around what the camera sees, and returns the
// world-to-clip matrix. `texelWorld` receives a map texel's width in world units. It reads
// shadowSize, so EnsureShadowMap has to run first.
Mat4 GlRenderBackend::Impl::LightViewProjection(const GlRenderSettings& s,
                                                float& texelWorld) const {
    // The sphere around the camera's view out to the shadow distance: its size does not
    // change as the camera turns, so shadow edges stay put instead of crawling.
    const FrameCamera& c = camera;
    // The far end is the nearer of the far plane and the shadow distance, but always 0.1 beyond
    // the near plane: near 0.3 with a shadow distance of 0 gives 0.4, so the volume never
    // collapses.
    float n = c.nearClip, f = std::max(std::min(c.farClip, s.shadowDistance), n + 0.1f);
    Vec3 corners[8];
    int k = 0;
    for (float d : {n, f}) {
        // Half the view's height at distance d. A perspective view grows with d (60 degrees at 10
        // gives about 5.77); an orthographic one is the same everywhere.
        float hy =
            c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * kDeg2Rad * 0.5f) * d;
        float hx = hy * c.aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[k++] = c.position + c.rotation * Vec3{sx * hx, sy * hy, d};
            }
        }
    }
    Vec3 centre;
    for (const Vec3& p : corners) {
        centre += p;
    }
    // The mean of the eight corners serves as the sphere's centre, and the farthest corner sets
    // its radius.
    centre = centre / 8.0f;
    float radius = 0;
    for (const Vec3& p : corners) {
        radius = std::max(radius, Distance(p, centre));
    }
    // Rounding up absorbs the tiny differences that arithmetic leaves as the camera turns. The
    // radius, and with it the texel size, then stays constant.
    radius = std::ceil(radius);

    // A light pointing almost straight up or down is parallel to the usual up vector and would
    // leave the rotation undefined, so forward takes its place.
    Vec3 up = std::fabs(lightDirection.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    // The inverse of the rotation that looks along the light turns world space into light space,
    // where z grows in the direction the light travels.
    Quat toLight = Quat::LookRotation(lightDirection, up).Inverse();
    Mat4 lightView = Mat4::TRS(Vec3::Zero(), toLight, Vec3::One());
    Vec3 lc = toLight * centre;
    // The box is 2 * radius wide: a radius of 50 on a map of 2048 gives about 0.049 world units
    // per texel.
    float texel = 2 * radius / static_cast<float>(std::max(shadowSize, 1));
    // Whole texels only, so the map does not shimmer as the camera moves.
    lc.x = std::floor(lc.x / texel) * texel;
    // The centre moves in steps of one texel: with a texel of 0.05, a y of 1.23 becomes 1.20.
    lc.y = std::floor(lc.y / texel) * texel;
    texelWorld = texel;
    // The near side is pulled back by kCasterReach, so a tall object between the light and the
    // visible area still throws its shadow into it.
    return Mat4::Orthographic(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                              lc.z - radius - kCasterReach, lc.z + radius) *
           lightView;
}

// Fills the per-scene uniforms of one program and leaves that program in use, which RenderScene
// counts on.
void GlRenderBackend::Impl::SetSceneUniforms(const GlProgram& p, const SceneUniforms& u,
                                             const GlRenderSettings& s, bool shadows,
                                             const Mat4& shadowMatrix, float texelWorld) {
    // Uniform calls write to the program in use, so this has to come first.
    p.Use();
    gl.glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, camera.viewProjection.m);
    gl.glUniform3f(u.cameraPosition, camera.position.x, camera.position.y, camera.position.z);
    // Fog takes the background colour, the same one DrawSky gives the horizon, so distant surfaces
    // blend into the sky.
    Vec4 bg = camera.background;
    gl.glUniform3f(u.fogColour, bg.x, bg.y, bg.z);
    // The fog range ends no later than the far plane: a fogEnd of 500 with a farClip of 300 sends
    // 300.
    float fogEnd = std::min(s.fogEnd, camera.farClip);
    gl.glUniform2f(u.fogRange, s.fogStart, fogEnd);
    gl.glUniform3f(u.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
    gl.glUniform3f(u.lightColour, lightColour.x, lightColour.y, lightColour.z);
    gl.glUniform1f(u.shadowStrength, std::clamp(shadowStrength, 0.0f, 1.0f));
    gl.glUniform1f(u.shadowsOn, shadows ? 1.0f : 0.0f);
    gl.glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
    // Texture unit 0, where BeginScenePass binds the shadow map.
    gl.glUniform1i(u.shadowMap, 0);
    float t = 1.0f / static_cast<float>(std::max(shadowSize, 1));
    gl.glUniform2f(u.shadowTexel, t, t);
    // One and a half texels in world units, so the offset follows the map's resolution. It is 0
    // when no shadows were drawn.
    gl.glUniform1f(u.shadowNormalOffset, texelWorld * 1.5f);
    gl.glUniform3f(u.ambientSky, s.ambientSky.x, s.ambientSky.y, s.ambientSky.z);
    gl.glUniform3f(u.ambientGround, s.ambientGround.x, s.ambientGround.y, s.ambientGround.z);
}

// Walks the program's material uniforms, not the material's properties. Each one is written for
// each draw, set or not, so no value is left over from the material drawn before. The program has
// to be in use.
void GlRenderBackend::Impl::ApplyMaterial(const GlProgram& p, const SceneUniforms& scene,
                                          const Material& m) {
    GLuint unit = kFirstMaterialUnit;
    for (const GlMaterialUniform& u : p.materialUniforms()) {
        const MaterialProperty* prop = nullptr;
        for (const MaterialProperty& candidate : m.properties()) {
            if (candidate.name == u.name) {
                prop = &candidate;
                break;
            }
        }
        // A property counts only if its type fits the uniform: a texture never feeds a number, nor
        // a number a sampler.
        bool isTexture = prop && prop->type == MaterialPropertyType::Texture;
        if (u.type == GL_SAMPLER_2D) {
            // Samplers take units from 1 upwards in the order of the program's uniforms; unit 0
            // stays with the shadow map.
            gl.glActiveTexture(GL_TEXTURE0 + unit);
            std::shared_ptr<const Texture> t = isTexture ? prop->texture : nullptr;
            if (!t && u.name == kNoiseTexture) {
                // Made at the first need and then kept, so a scene without a dissolve never pays
                // for it.
                if (!dissolveNoise) {
                    dissolveNoise = MakeDissolveNoise();
                }
                t = dissolveNoise;
            }
            gl.glBindTexture(GL_TEXTURE_2D, textures->Get(t, false, frame));
            gl.glUniform1i(u.location, static_cast<GLint>(unit));
            ++unit;
            continue;
        }
        // Unset values are the neutral zero, except tiling, whose neutral is no change.
        Vec4 v = u.name == "_MainTex_ST" ? Vec4{1, 1, 0, 0} : Vec4{};
        if (prop && !isTexture) {
            v = prop->value;
        }
        switch (u.type) {
            case GL_FLOAT:
                gl.glUniform1f(u.location, v.x);
                break;
            case GL_FLOAT_VEC2:
                gl.glUniform2f(u.location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                gl.glUniform3f(u.location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                gl.glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            case GL_INT:
            case GL_BOOL:
                // Integers and flags are stored as floats and truncated: 2.9 is sent as 2.
                gl.glUniform1i(u.location, static_cast<GLint>(v.x));
                break;
            default:
                break;
        }
    }
    // Programs without this uniform hold -1. An unset point is sent as zero, so the previous
    // material's point does not stay behind.
    if (scene.hitpoint >= 0) {
        const Vec4 h = m.HasProperty(kHitpoint) ? m.GetVector(kHitpoint) : Vec4{};
        gl.glUniform4f(scene.hitpoint, h.x, h.y, h.z, h.w);
    }
    // Leaves unit 0 active, so texture binds elsewhere do not land on a material's unit.
    gl.glActiveTexture(GL_TEXTURE0);
}

// Draws one batch with the program and state the caller has set; both the shadow and the scene
// pass use it. The vertex array is bound first because BindInstances writes into it.
void GlRenderBackend::Impl::Draw(const Queued& q) {
    gl.glBindVertexArray(q.mesh->vao);
    BindInstances(q.kept ? q.kept : instanceVbo, q.first);
    gl.glDrawElementsInstanced(GL_TRIANGLES, q.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                               static_cast<GLsizei>(q.count));
    ++current.drawCalls;
}

// Puts the queue in drawing order and packs the shared matrices to match. It can run once per
// queue only: afterwards `first` no longer refers to `staged`, and a second run would copy the
// wrong matrices.
void GlRenderBackend::Impl::Arrange() {
    // Depth does not care about materials: with every caster of one mesh next to each
    // other in the instance buffer, the shadow pass draws each mesh once. Opaque batches
    // may go in any order; transparent ones keep theirs (far to near).
    auto caster = [](const Queued& q) { return q.lit && !q.transparent; };
    // Casters come first, by mesh order. All others compare as equal, so the stable sort keeps
    // their arrival order. Casters A and C of mesh 2, a transparent T and a caster B of mesh 1,
    // arriving as A, T, B, C, end up as B, A, C, T.
    std::stable_sort(queue.begin(), queue.end(), [&](const Queued& a, const Queued& b) {
        if (caster(a) != caster(b)) {
            return caster(a);
        }
        return caster(a) && a.mesh->order < b.mesh->order;
    });
    instances.clear();
    instances.reserve(staged.size());
    for (Queued& q : queue) {
        if (q.kept) {
            continue;  // already in a buffer of its own
        }
        size_t first = instances.size();
        // Copies the batch's range to the end of `instances`. Neighbours in the queue thereby
        // become neighbours in the buffer, which lets RenderShadows merge them.
        instances.insert(instances.end(), staged.begin() + static_cast<std::ptrdiff_t>(q.first),
                         staged.begin() + static_cast<std::ptrdiff_t>(q.first + q.count));
        q.first = first;
    }
}

// Draws the casters' depth as the light sees it. It relies on Arrange having put them at the front
// of the queue, so the loop can stop at the first entry that casts no shadow.
void GlRenderBackend::Impl::RenderShadows(const Mat4& lightViewProjection) {
    gl.glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    gl.glViewport(0, 0, shadowSize, shadowSize);
    // Clearing obeys the depth mask: with the mask off, the old map would stay.
    gl.glDepthMask(GL_TRUE);
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LESS);
    gl.glEnable(GL_CULL_FACE);
    gl.glCullFace(GL_BACK);
    gl.glFrontFace(GL_CW);
    gl.glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    gl.glPolygonOffset(1.5f, 3.0f);
    depth->Use();
    gl.glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, lightViewProjection.m);
    for (size_t i = 0; i < queue.size() && queue[i].lit && !queue[i].transparent;) {
        // A copy, because merging raises its count while the scene pass still needs the queue's
        // own entries.
        Queued run = queue[i];
        // Runs of one mesh side by side in the shared buffer are one draw.
        for (++i; i < queue.size() && !run.kept && !queue[i].kept && queue[i].mesh == run.mesh &&
                  queue[i].lit && !queue[i].transparent;
             ++i) {
            // Only the count grows, since the next range begins where this one ends: first 0 with
            // count 3 and first 3 with count 2 become one draw of 5.
            run.count += queue[i].count;
        }
        Draw(run);
        ++current.shadowDrawCalls;
    }
    // Switched off so that the offset does not shift the scene pass as well.
    gl.glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the queued scene into sceneFbo, by way of scaledFbo when the render scale is below 1. The
// order matters: targets first, then Arrange and the revisions, then the comparison that may end
// the frame early, and only then uploads and passes.
void GlRenderBackend::Impl::RenderScene(const GlRenderSettings& s) {
    EnsureTarget(width, height);
    drawnSize = SceneTargetSize(width, height, s.renderScale);
    EnsureScaledTarget(drawnSize);
    // From the first camera frame on, frames of UI alone are drawn offscreen too.
    windowDirect = false;
    // Without programs the target still gets the background colour, so the UI has a clean ground
    // and no old picture shows through.
    if (!EnsureScenePrograms()) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        gl.glViewport(0, 0, targetWidth, targetHeight);
        gl.glClearColor(camera.background.x, camera.background.y, camera.background.z, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    Arrange();
    SceneRevisions(sceneRevisions);
    if (SameSceneAsDrawn(s)) {
        // Counted as drawn, so the figures of a still frame read as those of any other.
        current.drawCalls += drawnScene.drawCalls;
        current.shadowDrawCalls += drawnScene.shadowDrawCalls;
        current.triangles += drawnScene.triangles;
        Upscale();
        return;
    }
    // UI calls may already be counted in this frame, so the scene's own share is worked out later
    // as a difference.
    const GlFrameStats before = current;
    gl.glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)),
                    instances.data(), GL_STREAM_DRAW);
    current.uploadedInstances += instances.size();

    Mat4 shadowMatrix;
    float texelWorld = 0;
    // Before BeginScenePass, because the shadow pass binds its own framebuffer and viewport.
    const bool shadows = PrepareShadows(s, shadowMatrix, texelWorld);

    const Vec4 bg = camera.background;
    BeginScenePass(bg);

    // The unlit program comes first so that the lit one is left in use, as `inUse` below assumes.
    SetSceneUniforms(*unlit, unlitUniforms, s, false, shadowMatrix, texelWorld);
    SetSceneUniforms(*lit, litUniforms, s, shadows, shadowMatrix, texelWorld);
    const GlProgram* inUse = lit.get();
    auto drawPass = [&](bool transparent) {
        for (const Queued& q : queue) {
            if (q.transparent != transparent) {
                continue;
            }
            const GlProgram* p = q.lit ? lit.get() : unlit.get();
            if (p != inUse) {
                p->Use();
                inUse = p;
            }
            ApplyMaterial(*p, q.lit ? litUniforms : unlitUniforms, *q.material);
            Draw(q);
            // The scene pass alone counts triangles; those drawn into the shadow map are left out.
            current.triangles += q.triangles * q.count;
        }
    };
    drawPass(false);

    DrawSky(bg);
    // The sky changed the program in use. With `inUse` left as it was, the first transparent batch
    // could skip Use() and draw with the sky's program.
    inUse = sky.get();

    gl.glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target stays opaque: a source alpha of 0.5 over 1
    // gives 0.5 + 0.5 * 1 = 1, where the colour's factors would give 0.75.
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes are still off from DrawSky: transparent surfaces are hidden by opaque ones but
    // do not hide each other.
    drawPass(true);
    gl.glDisable(GL_BLEND);
    // Has to be on again before the next clear, or the depth buffer would keep this frame's
    // values.
    gl.glDepthMask(GL_TRUE);
    gl.glDepthFunc(GL_LESS);
    gl.glBindVertexArray(0);
    // Only the scaled target keeps its picture untouched. sceneFbo gets the UI painted over it, so
    // at full scale there is nothing to reuse.
    if (scaledFbo) {
        KeepDrawnScene(s, before);
        Upscale();
    }
}

// Sets all the state the opaque pass depends on, since the shadow pass and the UI leave their own
// behind.
void GlRenderBackend::Impl::BeginScenePass(const Vec4& background) {
    gl.glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo ? scaledFbo : sceneFbo);
    gl.glViewport(0, 0, drawnSize.width, drawnSize.height);
    gl.glClearColor(background.x, background.y, background.z, 1);
    gl.glDepthMask(GL_TRUE);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LESS);
    gl.glEnable(GL_CULL_FACE);
    gl.glCullFace(GL_BACK);
    gl.glFrontFace(GL_CW);
    gl.glDisable(GL_BLEND);
    gl.glActiveTexture(GL_TEXTURE0);
    // Bound to unit 0 for the whole pass; ApplyMaterial starts at unit 1 and leaves it in place.
    gl.glBindTexture(GL_TEXTURE_2D, shadowMap);
}

void GlRenderBackend::Impl::KeepDrawnScene(const GlRenderSettings& s, const GlFrameStats& before) {
    DrawnScene& d = drawnScene;
    d.camera = camera;
    d.settings = s;
    d.size = drawnSize;
    d.hasLight = hasLight;
    d.lightDirection = lightDirection;
    d.lightColour = lightColour;
    d.shadowStrength = shadowStrength;
    d.queue = queue;
    d.revisions = sceneRevisions;
    d.instances = instances;
    // The scene's share alone: 2 calls before and 12 now are kept as 10, which a repeated frame
    // adds to its own count.
    d.drawCalls = current.drawCalls - before.drawCalls;
    d.shadowDrawCalls = current.shadowDrawCalls - before.shadowDrawCalls;
    d.triangles = current.triangles - before.triangles;
    d.valid = true;
}

// Returns false and leaves both outputs as they were when there is no light, shadows are off or
// have no strength, or nothing in the queue casts one.
bool GlRenderBackend::Impl::PrepareShadows(const GlRenderSettings& s, Mat4& shadowMatrix,
                                           float& texelWorld) {
    bool casters = std::any_of(queue.begin(), queue.end(),
                               [](const Queued& q) { return q.lit && !q.transparent; });
    bool shadows = hasLight && s.shadows && s.shadowMapSize > 0 && shadowStrength > 0 && casters;
    // Bound even when unused: a shadow sampler should never face an empty unit.
    EnsureShadowMap(std::max(s.shadowMapSize, 1));
    if (shadows) {
        // Uses the shadowSize that the call above has just settled.
        Mat4 lightVp = LightViewProjection(s, texelWorld);
        RenderShadows(lightVp);
        Mat4 bias;
        // Maps clip space from -1..1 to the 0..1 of texture coordinates and depth by halving and
        // then adding a half: -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
        bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
        bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
        shadowMatrix = bias * lightVp;
    }
    return shadows;
}

void GlRenderBackend::Impl::DrawSky(Vec4 bg) {
    // The sky fills only what no opaque surface covered.
    gl.glDepthFunc(GL_LEQUAL);
    // Stays off on return, for the transparent pass; RenderScene switches it on again afterwards.
    gl.glDepthMask(GL_FALSE);
    sky->Use();
    Mat4 inverse = camera.viewProjection.Inverse();
    gl.glUniformMatrix4fv(skyInverse, 1, GL_FALSE, inverse.m);
    gl.glUniform3f(skyHorizon, bg.x, bg.y, bg.z);
    // The shades derive from the background: a blue of 0.8 becomes 0.88 at the zenith, and 1.0 is
    // held at 1 instead of reaching 1.1.
    gl.glUniform3f(skyZenith, bg.x * 0.55f, bg.y * 0.7f, std::min(bg.z * 1.1f, 1.0f));
    gl.glUniform3f(skyGround, bg.x * 0.8f, bg.y * 0.8f, bg.z * 0.8f);
    gl.glBindVertexArray(emptyVao);
    // One triangle without vertex data, so the vertex shader has to work out its corners from the
    // vertex index.
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    ++current.drawCalls;
}

// The size cameras draw at, with the scale held between 0.25 and 1: a scale of 0.1 acts as 0.25,
// and 2 acts as 1.
GlTargetSize GlRenderBackend::SceneTargetSize(int width, int height, float renderScale) {
    // NaN falls to full size rather than through the clamp.
    const float scale = renderScale >= 0.25f  ? std::min(renderScale, 1.0f)
                        : renderScale < 0.25f ? 0.25f
                                              : 1.0f;
    auto side = [scale](int pixels) {
        // Rounds to the nearest pixel but never to none: 101 pixels at 0.5 give 51, and 1 pixel at
        // 0.25 stays 1 where rounding would give 0.
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
    };
    return {side(width), side(height)};
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(GlProcLoader loader,
                                                         std::shared_ptr<const FontFace> font,
                                                         std::string& error) {
    auto impl = std::make_unique<Impl>();
    // A failed Init may have created some objects already; Release frees those before the null is
    // returned, with the reason in `error`.
    if (!impl->Init(loader, std::move(font), error)) {
        impl->Release();
        return nullptr;
    }
    Log::Info("[gl] " + impl->gl.version + " on " + impl->gl.renderer);
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Does nothing more if ReleaseGpuResources ran before; otherwise the GL context has to be current
// here.
GlRenderBackend::~GlRenderBackend() {
    _impl->Release();
}

// Starts a scene: copies the camera and light and empties the queue. If the previous frame was not
// ended, its batches are dropped.
void GlRenderBackend::BeginFrame(const Camera& cam, const Light* light, Vec2 screenSize) {
    Impl& d = *_impl;
    if (d.inFrame) {
        Log::Warning("[gl] frame begun before the previous one ended");
    }
    d.inFrame = true;
    d.queue.clear();
    d.staged.clear();
    // At least 1 pixel a side, so a minimised window's zero height does not divide the aspect
    // ratio by zero.
    d.width = std::max(1, static_cast<int>(std::lround(screenSize.x)));
    d.height = std::max(1, static_cast<int>(std::lround(screenSize.y)));
    FrameCamera& c = d.camera;
    c.aspect = static_cast<float>(d.width) / static_cast<float>(d.height);
    c.view = cam.viewMatrix();
    c.projection = cam.projectionMatrix(c.aspect);
    c.viewProjection = c.projection * c.view;
    c.position = cam.transform().position();
    c.rotation = cam.transform().rotation();
    c.background = cam.backgroundColor;
    c.nearClip = cam.nearClipPlane;
    c.farClip = cam.farClipPlane;
    c.fieldOfView = cam.fieldOfView;
    c.orthographic = cam.orthographic;
    c.orthographicSize = cam.orthographicSize;
    d.hasLight = light != nullptr;
    if (light) {
        d.lightDirection = light->direction().Normalized();
        Vec4 lc = Scaled(light->colour, light->intensity);
        d.lightColour = {lc.x, lc.y, lc.z};
        d.shadowStrength = light->shadowStrength;
    } else {
        // Fixed values stand in for a missing light, so two frames without one compare as the same
        // scene.
        d.lightDirection = {0, -1, 0};
        d.lightColour = {};
        d.shadowStrength = 0;
    }
}

// Records a batch and returns whether it was taken. Its `first` is the present end of `staged`, so
// on true the caller must append the matrices at once or, for a batch with its own buffer, set
// `first` to 0.
bool GlRenderBackend::Impl::Queue(const Mesh& mesh, const Material& material, size_t count,
                                  GLuint keptBuffer) {
    if (!inFrame) {
        Log::Warning("[gl] batch drawn outside a frame; ignored");
        return false;
    }
    if (suspended || released || count == 0) {
        return false;
    }
    GpuMesh* g = MeshFor(mesh);
    if (!g) {
        return false;
    }
    // Decided by the shader's name alone: one containing "Unlit" anywhere gets the unlit program
    // and casts no shadow.
    const bool litMaterial = material.shader.find("Unlit") == std::string::npos;
    queue.push_back({g, &material, staged.size(), count, mesh.triangleCount(), litMaterial,
                     material.transparent(), keptBuffer});
    ++current.batches;
    current.instances += count;
    return true;
}

void GlRenderBackend::DrawBatch(const Mesh& mesh, const Material& material,
                                std::span<const Mat4> instances) {
    Impl& d = *_impl;
    if (d.Queue(mesh, material, instances.size(), 0)) {
        // Copied, so the caller's span need not outlive this call.
        d.staged.insert(d.staged.end(), instances.begin(), instances.end());
    }
}

// Draws a batch from a buffer that stays on the GPU under `identity.key`. The draw itself waits
// for EndFrame, so a key must stand for a single set of matrices within one frame.
void GlRenderBackend::DrawKeptBatch(const Mesh& mesh, const Material& material,
                                    std::span<const Mat4> instances, BatchIdentity identity) {
    Impl& d = *_impl;
    const bool held = HoldsKept(identity);
    // Without a key, or with nothing to upload, the ordinary path takes over; outside a frame it
    // gives the usual warning.
    if (!d.inFrame ||
        (!held && (!identity.key || d.suspended || d.released || instances.empty()))) {
        DrawBatch(mesh, material, instances);
        return;
    }
    KeptInstances& k = d.kept[identity.key];
    if (!k.vbo) {
        d.gl.glGenBuffers(1, &k.vbo);
        k.revision = 0;
    }
    // When the buffer already holds this revision the count comes from the buffer, so the caller
    // may pass an empty span.
    if (!d.Queue(mesh, material, held ? k.count : instances.size(), k.vbo)) {
        return;
    }
    // Queue recorded an offset into `staged`, but the batch's own buffer starts at its first
    // matrix.
    d.queue.back().first = 0;
    d.queue.back().keptRevision = identity.revision;
    k.lastUsed = d.frame;
    if (!held) {
        d.gl.glBindBuffer(GL_ARRAY_BUFFER, k.vbo);
        d.gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)),
                          instances.data(), GL_STATIC_DRAW);
        // Noted along with the upload, so that HoldsKept answers true for this revision from now
        // on.
        k.revision = identity.revision;
        k.count = instances.size();
        d.current.uploadedInstances += instances.size();
    }
}

// Tells a caller whether it can skip building the matrices. Both revision and count must match,
// and a true answer means DrawKeptBatch will not read its span.
bool GlRenderBackend::HoldsKept(BatchIdentity identity) const {
    const Impl& d = *_impl;
    if (!identity.key || identity.count == 0 || d.suspended || d.released) {
        return false;
    }
    const auto it = d.kept.find(identity.key);
    return it != d.kept.end() && it->second.vbo && it->second.revision == identity.revision &&
           it->second.count == identity.count;
}

void GlRenderBackend::EndFrame() {
    Impl& d = *_impl;
    if (!d.inFrame) {
        Log::Warning("[gl] frame ended without being begun");
        return;
    }
    d.inFrame = false;
    // While suspended or after release the queued batches are dropped without being drawn.
    if (!d.suspended && !d.released) {
        d.RenderScene(settings);
        d.sceneThisFrame = true;
        d.hasImage = true;
    }
    // The entries point at the callers' materials, so they must not survive the frame.
    d.queue.clear();
    d.staged.clear();
}

// Draws the UI over this frame's scene. If no camera drew, it first picks the target and clears it
// to black, even when there are no items, so an old picture does not linger.
void GlRenderBackend::DrawUi(const std::vector<UiDrawItem>& items, Vec2 screenSize) {
    Impl& d = *_impl;
    if (d.suspended || d.released) {
        return;
    }
    const int w = std::max(1, static_cast<int>(std::lround(screenSize.x)));
    const int h = std::max(1, static_cast<int>(std::lround(screenSize.y)));
    if (!d.sceneThisFrame) {
        // Fixed for the whole frame here, so a second DrawUi goes to the same place even if the
        // setting changes in between.
        d.directThisFrame = d.windowDirect;
        if (d.directThisFrame) {
            d.directWidth = w;
            d.directHeight = h;
        } else {
            d.EnsureTarget(w, h);
        }
        // Framebuffer 0 is the window itself.
        d.gl.glBindFramebuffer(GL_FRAMEBUFFER, d.directThisFrame ? 0 : d.sceneFbo);
        d.gl.glViewport(0, 0, d.directThisFrame ? w : d.targetWidth,
                        d.directThisFrame ? h : d.targetHeight);
        d.gl.glClearColor(0, 0, 0, 1);
        d.gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        d.sceneThisFrame = true;
        d.hasImage = true;
    }
    if (!d.ui || items.empty()) {
        return;
    }
    d.gl.glBindFramebuffer(GL_FRAMEBUFFER, d.directThisFrame ? 0 : d.sceneFbo);
    d.gl.glViewport(0, 0, d.directThisFrame ? w : d.targetWidth,
                    d.directThisFrame ? h : d.targetHeight);
    int calls = d.ui->Draw(items, screenSize, d.frame);
    d.current.uiDrawCalls += calls;
    d.current.drawCalls += calls;
}

// Closes the frame's books: the current figures become the last ones and the per-frame flags start
// over. It also runs while suspended, so unused copies still age and are freed.
void GlRenderBackend::FinishFrame() {
    Impl& d = *_impl;
    d.current.inWindow = d.directThisFrame;
    d.last = d.current;
    d.current = {};
    d.sceneThisFrame = false;
    d.directLastFrame = d.directThisFrame;
    d.directThisFrame = false;
    d.directPresented = false;
    ++d.frame;
    if (!d.released && d.frame % kCollectEvery == 0) {
        // Frees GpuMesh entries, so it has to come after EndFrame has emptied the queue that
        // points at them.
        std::erase_if(d.meshes, [&](const auto& kv) {
            const GpuMesh& g = kv.second;
            if (g.lastUsed + kKeepFrames >= d.frame) {
                return false;
            }
            d.gl.glDeleteVertexArrays(1, &g.vao);
            d.gl.glDeleteBuffers(1, &g.vbo);
            d.gl.glDeleteBuffers(1, &g.ibo);
            return true;
        });
        d.textures->Collect(d.frame, kKeepFrames);
        std::erase_if(d.kept, [&](const auto& kv) {
            if (kv.second.lastUsed + kKeepFrames >= d.frame) {
                return false;
            }
            d.gl.glDeleteBuffers(1, &kv.second.vbo);
            return true;
        });
    }
}

// Brings the finished picture into the window's framebuffer, stretched if the window has another
// size. Swapping the buffers is not done here.
void GlRenderBackend::Present(int w, int h) {
    Impl& d = *_impl;
    if (d.suspended || d.released || w <= 0 || h <= 0) {
        return;
    }
    if (d.directLastFrame || d.directThisFrame) {
        // Remembered for Screenshot, since after a buffer swap the back buffer's content is no
        // longer defined.
        d.directPresented = true;  // already in the window
        return;
    }
    if (!d.sceneFbo) {
        return;
    }
    d.gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
    d.gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal size nearest filtering copies pixel for pixel; linear filtering is needed only for
    // a real change of size.
    bool same = w == d.targetWidth && h == d.targetHeight;
    d.gl.glBlitFramebuffer(0, 0, d.targetWidth, d.targetHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                           same ? GL_NEAREST : GL_LINEAR);
    d.gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Lets a caller have the shaders compiled ahead of the first scene, for instance behind a splash.
// False means the scene cannot be drawn.
bool GlRenderBackend::PrepareScenePrograms() {
    return _impl->EnsureScenePrograms();
}

// Has no effect on OpenGL ES, where frames always go through the offscreen target. Elsewhere the
// first camera frame turns it off again.
void GlRenderBackend::SetUiFramesToWindow(bool on) {
    _impl->windowDirect = on && _impl->gl.dialect != GlslDialect::Es300;
}

// Blocks until the GPU has carried out all commands issued so far.
void GlRenderBackend::WaitIdle() {
    if (!_impl->released) {
        _impl->gl.glFinish();
    }
}

// Reads the latest picture back to memory. When there is none, it warns and returns a texture of
// size 0 by 0, so callers have to check the size.
Texture GlRenderBackend::Screenshot() {
    Impl& d = *_impl;
    if (d.released || !d.hasImage) {
        Log::Warning("[gl] screenshot before any frame was drawn; image is empty");
        return Texture("Screenshot", 0, 0);
    }
    const bool direct = d.directLastFrame || d.directThisFrame;
    // A single-buffered window keeps its picture after it is shown, so only a double-buffered one
    // is refused.
    if (direct && d.directPresented && d.doubleBuffered) {
        Log::Warning("[gl] the last frame went straight to the window and is gone; no picture");
        return Texture("Screenshot", 0, 0);
    }
    const int w = direct ? d.directWidth : d.targetWidth;
    const int h = direct ? d.directHeight : d.targetHeight;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    d.gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, direct ? 0 : d.sceneFbo);
    // A frame drawn into the window is in its back buffer until it is shown.
    d.gl.glReadBuffer(!direct ? GL_COLOR_ATTACHMENT0 : d.doubleBuffered ? GL_BACK : GL_FRONT);
    // Rows are written without padding, to match the w * 4 bytes each has in `rgba`.
    d.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL's first row is the bottom one, as in Texture.
    d.gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (direct) {
        // The window may have no alpha; the picture is opaque either way.
        for (size_t i = 3; i < rgba.size(); i += 4) {
            // Every fourth byte from index 3 on (3, 7, 11 and so on) is a pixel's alpha.
            rgba[i] = 255;
        }
    }
    d.gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return Texture::FromPixels("Screenshot", w, h, std::move(rgba));
}

// While set, batches, scenes, UI and presenting are skipped; the GPU objects are kept, unlike with
// ReleaseGpuResources.
void GlRenderBackend::SetSuspended(bool s) {
    _impl->suspended = s;
}
bool GlRenderBackend::suspended() const {
    return _impl->suspended;
}
void GlRenderBackend::ReleaseGpuResources() {
    _impl->Release();
}
GlTargetSize GlRenderBackend::sceneTargetSize() const {
    return _impl->drawnSize;
}
const GlFrameStats& GlRenderBackend::lastFrameStats() const {
    return _impl->last;
}
// Still growing until FinishFrame moves it into lastFrameStats.
const GlFrameStats& GlRenderBackend::currentFrameStats() const {
    return _impl->current;
}
std::string GlRenderBackend::glVersion() const {
    return _impl->gl.version;
}
std::string GlRenderBackend::glRenderer() const {
    return _impl->gl.renderer;
}
bool GlRenderBackend::gles() const {
    return _impl->gl.dialect == GlslDialect::Es300;
}
size_t GlRenderBackend::gpuMeshCount() const {
    return _impl->meshes.size();
}
// Release destroys the cache, after which the count is 0.
size_t GlRenderBackend::gpuTextureCount() const {
    return _impl->textures ? _impl->textures->size() : 0;
}

}  // namespace furrow
