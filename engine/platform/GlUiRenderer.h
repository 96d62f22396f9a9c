#pragma once
// GlUiRenderer: draws the UI draw list (images with their fills and slices, texts through
// the glyph atlas) over the frame, back to front, batching consecutive quads that share a
// texture into one draw.
//
// Every UI texture is sampled alike (RGBA, linear, clamped): the glyph atlas is kept as
// white texels with the coverage in alpha, with an opaque white border beside the glyphs
// for the images that have no sprite. One program and one sampler set-up means a software driver
// builds a single variant of the UI shader for the first frame, not one per texture kind,
// and plain panels batch with their text. Items clipped by a mask are drawn under a scissor of
// their clip rectangle; a change of clip starts a new batch.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/GlProgram.h"
#include "engine/platform/GlTextureCache.h"
#include "engine/platform/GlyphAtlas.h"
#include "engine/ui/Rect.h"

namespace furrow {

struct UiDrawItem;

class GlUiRenderer {
public:
    // Null, with the reason in `error`, when the UI program does not build.
    static std::unique_ptr<GlUiRenderer> Create(const GlApi& gl, GlTextureCache& textures,
                                                std::shared_ptr<const FontFace> font,
                                                std::string& error);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Draws into the bound framebuffer of `screenSize` pixels; returns the draw calls made.
    int Draw(const std::vector<UiDrawItem>& items, Vec2 screenSize, uint64_t frame);
    void Release();

    GlyphAtlas& atlas() { return _atlas; }

private:
    struct UiVertex {
        float x, y, u, v;
        float r, g, b, a;
    };

    GlUiRenderer(const GlApi& gl, GlTextureCache& textures, std::shared_ptr<const FontFace> font);
    void DrawImage(const UiDrawItem& item, uint64_t frame);
    void DrawText(const UiDrawItem& item);
    void Use(GLuint texture);
    // The scissor for `item`, flushing what was batched under another one.
    void Clip(const UiDrawItem& item);
    void Flush();
    // A convex polygon in the element's own space as a triangle fan around its first point.
    void EmitFan(const UiDrawItem& item, const std::vector<Vec2>& local,
                 const std::vector<Vec2>& uv, Vec4 colour);
    void EmitQuad(const UiDrawItem& item, Rect local, Rect uv, Vec4 colour);
    void UploadAtlas();
    // Where a plain-colour image samples the atlas.
    Rect WhiteUv() const;

    const GlApi& _gl;
    GlTextureCache& _textures;
    GlyphAtlas _atlas;
    std::unique_ptr<GlProgram> _program;
    GLuint _vao = 0, _vbo = 0, _atlasTexture = 0;
    GLint _uScreenSize = -1, _uTexture = -1;
    std::vector<UiVertex> _vertices;
    std::vector<uint8_t> _upload;  // atlas rows as RGBA on their way to the GPU
    GLuint _batchTexture = 0;
    // The scissor in force, in framebuffer pixels: x, y, width, height.
    bool _clipOn = false;
    std::array<GLint, 4> _clipBox{};
    int _drawCalls = 0;
};

}  // namespace furrow
