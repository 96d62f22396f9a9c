/*
 * Turns a list of UI items into textured triangles and draws them in list order with as few draw
 * calls as the order allows. Draw() sets the GL state, then for each item applies the clip and
 * appends vertices already transformed to screen pixels. Vertices gather in one array until the
 * texture or clip box changes, or the glyph atlas must be cleared; Flush() then uploads and draws
 * them. Plain images sample white texels in the atlas texture, so they can share a batch with
 * text. Anything that changes the texture, scissor or atlas contents must therefore flush first.
 */
#include "engine/platform/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>

#include "engine/platform/GlShaders.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace furrow {
namespace {

// Sideways shift per unit of height above the baseline.
constexpr float kItalicSlant = 0.2f;
// Opaque white rows above and columns right of the glyphs in the atlas texture. Besides
// giving plain images a white to sample, the border makes the texture's sides not powers of
// two, like the sprites' textures: a software rasteriser then needs no separate shader
// variant for the two.
constexpr int kWhiteBorder = 4;

// A white RGBA texel of `alpha`, as it lies in memory.
uint32_t Texel(uint8_t alpha) {
    // Going through bytes puts alpha fourth in memory on either byte order, as GL_RGBA with
    // GL_UNSIGNED_BYTE reads it.
    const uint8_t bytes[4] = {255, 255, 255, alpha};
    uint32_t t = 0;
    std::memcpy(&t, bytes, sizeof t);
    return t;
}

// Coverage values [begin, end) as white texels with that alpha.
void ToRgba(const std::vector<uint8_t>& coverage, int begin, int end, std::vector<uint8_t>& out) {
    // The range counts pixels, not rows, and output starts at index 0 for `begin`.
    out.resize(static_cast<size_t>(end - begin) * 4);
    for (int i = begin; i < end; ++i) {
        uint8_t* p = out.data() + static_cast<size_t>(i - begin) * 4;
        // Uncovered texels stay white too, so filtering across a glyph's edge fades the alpha
        // without darkening the colour.
        p[0] = p[1] = p[2] = 255;
        p[3] = coverage[static_cast<size_t>(i)];
    }
}

// Where a local point of `drawRect` samples the sprite.
Vec2 UvOf(Vec2 p, const Rect& drawRect, const Rect& uvRect) {
    // A point a quarter of the way across the rect gets the UV a quarter of the way across uvRect.
    // A side of zero length maps to the low edge instead of dividing by zero.
    float tx = drawRect.width != 0 ? (p.x - drawRect.x) / drawRect.width : 0;
    float ty = drawRect.height != 0 ? (p.y - drawRect.y) / drawRect.height : 0;
    return {uvRect.x + tx * uvRect.width, uvRect.y + ty * uvRect.height};
}

// The point where a ray from `c` (inside or on the edge of `r`) at `degrees` leaves `r`.
Vec2 RayToEdge(Vec2 c, float degrees, const Rect& r) {
    float a = degrees * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    // At least one component of a unit direction is above 0.7 in size, so one of the tests below
    // replaces this start value.
    float t = 1e30f;
    // The small threshold skips an axis the ray runs along: cos(90°) in floats is not quite 0 and
    // would give a meaningless distance. From the centre of a 100 x 50 rect at 45°, x allows 70.7
    // and y 35.4, so the ray leaves through the top at (75, 50).
    if (d.x > 1e-6f) {
        t = std::min(t, (r.xMax() - c.x) / d.x);
    } else if (d.x < -1e-6f) {
        t = std::min(t, (r.xMin() - c.x) / d.x);
    }
    if (d.y > 1e-6f) {
        t = std::min(t, (r.yMax() - c.y) / d.y);
    } else if (d.y < -1e-6f) {
        t = std::min(t, (r.yMin() - c.y) / d.y);
    }
    // Rounding can put the start just past an edge, which would send the ray backwards.
    t = std::max(t, 0.0f);
    return {c.x + d.x * t, c.y + d.y * t};
}

// The wedge of a radial fill as a fan: the centre, then the rim from the start angle to
// the end, through every corner of the rect the sweep passes.
std::vector<Vec2> RadialFan(const Image& image, const Rect& r) {
    // Wraps any integer into 0..3, negative ones included: -1 becomes 3.
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    const float amount = image.fillAmount();
    Vec2 centre = r.center();
    float inward = 0;  // the direction from the centre into the rect, degrees
    float span = 360;
    switch (image.fillMethod) {
        case FillMethod::Radial90: {
            // Corners counter-clockwise from the lower-left.
            const Vec2 corners[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
            const float in[4] = {45, 135, 225, 315};
            centre = corners[origin];
            inward = in[origin];
            span = 90;
            break;
        }
        case FillMethod::Radial180: {
            // Edges counter-clockwise from the bottom.
            const Vec2 mids[4] = {{r.center().x, r.yMin()},
                                  {r.xMax(), r.center().y},
                                  {r.center().x, r.yMax()},
                                  {r.xMin(), r.center().y}};
            const float in[4] = {90, 180, 270, 0};
            centre = mids[origin];
            inward = in[origin];
            span = 180;
            break;
        }
        default: {
            // The start points from the centre to the bottom, right, top or left.
            const float start[4] = {270, 0, 90, 180};
            inward = start[origin] + 180;
            span = 360;
            break;
        }
    }
    // Clockwise sweeps run towards smaller angles.
    float dir = image.fillClockwise ? -1.0f : 1.0f;
    // A partial span is centred on the inward direction. For Radial90 at the lower-left corner
    // (inward 45), a clockwise fill starts at 90 and runs to 0, a counter-clockwise one the
    // reverse. A full circle starts at its origin whichever way it turns.
    float from = span >= 360 ? inward - 180 : inward - dir * span * 0.5f;
    float sweep = span * amount;
    std::vector<Vec2> fan{centre, RayToEdge(centre, from, r)};
    std::vector<std::pair<float, Vec2>> passed;
    const Vec2 corners[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
    for (Vec2 k : corners) {
        Vec2 d = k - centre;
        // For Radial90 the centre is itself a corner and has no direction to measure.
        if (d.Length() < 1e-4f) {
            continue;
        }
        float a = std::atan2(d.y, d.x) * kRad2Deg;
        // How far along the sweep the corner lies, in [0, 360).
        float along = std::fmod((a - from) * dir + 720.0f, 360.0f);
        // Corners on either end of the sweep are left out because RayToEdge() supplies those
        // points. For a square filled half clockwise from the top, the sweep is 180: the
        // upper-right corner lies at 45 and the lower-right at 135, so both join; the lower-left
        // at 225 does not.
        if (along > 1e-3f && along < sweep - 1e-3f) {
            passed.emplace_back(along, k);
        }
    }
    // The corners were visited counter-clockwise from the lower-left, but the fan needs them in
    // the order the sweep meets them.
    std::sort(passed.begin(), passed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : passed) {
        fan.push_back(p.second);
    }
    fan.push_back(RayToEdge(centre, from + dir * sweep, r));
    return fan;
}

}  // namespace

// Builds the program first, so a failed build returns null with `error` set before any buffer or
// texture is made. Needs a current context.
std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(const GlApi& gl, GlTextureCache& textures,
                                                   std::shared_ptr<const FontFace> font,
                                                   std::string& error) {
    std::unique_ptr<GlUiRenderer> r(new GlUiRenderer(gl, textures, std::move(font)));
    r->_program = GlProgram::Build(gl, "ui", glsl::kUiVertex, glsl::kUiFragment, error);
    if (!r->_program) {
        return nullptr;
    }
    r->_uScreenSize = r->_program->Uniform("uScreenSize");
    r->_uTexture = r->_program->Uniform("uTexture");

    gl.glGenVertexArrays(1, &r->_vao);
    gl.glGenBuffers(1, &r->_vbo);
    // The vertex array remembers the attribute layout and the buffer bound while it is set.
    // Locations 0, 1 and 2 must match kUiVertex.
    gl.glBindVertexArray(r->_vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, r->_vbo);
    auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    gl.glEnableVertexAttribArray(2);
    gl.glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    gl.glBindVertexArray(0);

    const int s = r->_atlas.size();
    const int side = s + kWhiteBorder;
    gl.glGenTextures(1, &r->_atlasTexture);
    gl.glBindTexture(GL_TEXTURE_2D, r->_atlasTexture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Opaque white around the glyphs, for the images that have no sprite; clear white where
    // the glyphs go, as a new atlas holds none yet.
    std::vector<uint32_t> texels(static_cast<size_t>(side) * side, Texel(255));
    // Clears just the first `s` texels of each glyph row, so the columns to the right and the rows
    // above keep their opaque white.
    for (int y = 0; y < s; ++y) {
        std::fill_n(texels.begin() + static_cast<std::ptrdiff_t>(y) * side, s, Texel(0));
    }
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    texels.data());
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The texture already equals the empty atlas, so the first upload need not send it all.
    r->_atlas.MarkUploaded();
    return r;
}

GlUiRenderer::GlUiRenderer(const GlApi& gl, GlTextureCache& textures,
                           std::shared_ptr<const FontFace> font)
    : _gl(gl), _textures(textures), _atlas(std::move(font)) {}

GlUiRenderer::~GlUiRenderer() {
    Release();
}

// May run again after an explicit call, for instance from the destructor: Create() makes the three
// GL objects together, so a zero `_vbo` stands for all of them. Draw() then returns 0, as the
// program is gone.
void GlUiRenderer::Release() {
    _program.reset();
    if (_vbo) {
        _gl.glDeleteBuffers(1, &_vbo);
        _gl.glDeleteVertexArrays(1, &_vao);
        _gl.glDeleteTextures(1, &_atlasTexture);
        _vbo = _vao = _atlasTexture = 0;
    }
}

// Returns the number of draw calls made. The framebuffer and viewport are the caller's to set, and
// depth testing and face culling are left off on return.
int GlUiRenderer::Draw(const std::vector<UiDrawItem>& items, Vec2 screenSize, uint64_t frame) {
    if (!_program || items.empty()) {
        return 0;
    }
    _drawCalls = 0;
    _vertices.clear();
    _batchTexture = 0;
    _gl.glDisable(GL_DEPTH_TEST);
    _gl.glDepthMask(GL_FALSE);
    _gl.glDisable(GL_CULL_FACE);
    _gl.glEnable(GL_BLEND);
    // Straight alpha for colour; the frame's own alpha stays opaque under the UI.
    _gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program->Use();
    _gl.glUniform2f(_uScreenSize, screenSize.x, screenSize.y);
    _gl.glUniform1i(_uTexture, 0);
    _gl.glActiveTexture(GL_TEXTURE0);
    _gl.glBindVertexArray(_vao);
    _gl.glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The cached clip state must agree with GL before the first item, or Clip() could skip a
    // change that is needed.
    _clipOn = false;
    _gl.glDisable(GL_SCISSOR_TEST);
    // With depth testing off, later items cover earlier ones, so the list order is the stacking
    // order and must not be sorted by texture.
    for (const UiDrawItem& item : items) {
        Clip(item);
        if (item.kind == UiDrawKind::Text && item.text) {
            DrawText(item);
        } else if (item.image) {
            DrawImage(item, frame);
        }
    }
    Flush();
    _gl.glDisable(GL_SCISSOR_TEST);
    _gl.glBindVertexArray(0);
    _gl.glDisable(GL_BLEND);
    // Depth clears obey this mask too, so leaving it off would stop the next frame's clear from
    // working.
    _gl.glDepthMask(GL_TRUE);
    return _drawCalls;
}

// Call before appending vertices: those already waiting belong to the old texture and are drawn
// with it before the switch.
void GlUiRenderer::Use(GLuint texture) {
    if (texture != _batchTexture) {
        Flush();
        _batchTexture = texture;
    }
}

void GlUiRenderer::Clip(const UiDrawItem& item) {
    std::array<GLint, 4> box{};
    if (item.clipped) {
        // Outward to whole pixels, so an edge pixel the mask half covers still shows.
        const Rect& r = item.clipRect;
        const auto x0 = static_cast<GLint>(std::floor(r.xMin()));
        const auto y0 = static_cast<GLint>(std::floor(r.yMin()));
        const auto x1 = static_cast<GLint>(std::ceil(r.xMax()));
        const auto y1 = static_cast<GLint>(std::ceil(r.yMax()));
        // An edge pair of 10.4 and 20.2 becomes 10 and 21, a width of 11. An inverted rect is held
        // to size 0, which hides the item, since glScissor rejects negative sizes.
        box = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // While clipping is off the box has no effect, so two unclipped items in a row stay in one
    // batch.
    if (item.clipped == _clipOn && (!_clipOn || box == _clipBox)) {
        return;
    }
    // Waiting vertices belong under the previous scissor and must be drawn before it changes.
    Flush();
    if (item.clipped) {
        if (!_clipOn) {
            _gl.glEnable(GL_SCISSOR_TEST);
        }
        _gl.glScissor(box[0], box[1], box[2], box[3]);
    } else {
        _gl.glDisable(GL_SCISSOR_TEST);
    }
    _clipOn = item.clipped;
    _clipBox = box;
}

// Draws what has gathered and empties the array, keeping the batch texture so that more vertices
// can follow. An empty array costs no draw call.
void GlUiRenderer::Flush() {
    if (_vertices.empty()) {
        return;
    }
    // Glyphs added to the atlas while the batch was gathering must reach the texture before it is
    // sampled.
    if (_batchTexture == _atlasTexture) {
        UploadAtlas();
    }
    // Bound afresh for each batch, because texture cache uploads and UploadAtlas() change the
    // binding in between.
    _gl.glBindTexture(GL_TEXTURE_2D, _batchTexture);
    _gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(UiVertex)),
                     _vertices.data(), GL_STREAM_DRAW);
    _gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++_drawCalls;
    _vertices.clear();
}

Rect GlUiRenderer::WhiteUv() const {
    // Inside the white rows, clear of the glyphs below them even when filtered.
    const float side = static_cast<float>(_atlas.size() + kWhiteBorder);
    // For an atlas of 1024 the white rows are 1024 to 1027; 1025.5 and 1026.5 are the centres of
    // the second and third. A smaller kWhiteBorder needs these offsets checked again.
    const float v0 = (static_cast<float>(_atlas.size()) + 1.5f) / side;
    const float v1 = (static_cast<float>(_atlas.size()) + 2.5f) / side;
    return Rect::MinMax({0.25f, v0}, {0.75f, v1});
}

// Sends just the rows touched since the last upload, at the glyph area's width, so the white
// border is left alone. Rows 10 to 14 of a 512 atlas are pixels 5120 to 7168, or 8192 bytes as
// RGBA.
void GlUiRenderer::UploadAtlas() {
    int begin = _atlas.dirtyRowBegin(), end = _atlas.dirtyRowEnd();
    if (end <= begin) {
        return;
    }
    const int s = _atlas.size();
    ToRgba(_atlas.pixels(), begin * s, end * s, _upload);
    _gl.glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    _gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, s, end - begin, GL_RGBA, GL_UNSIGNED_BYTE,
                        _upload.data());
    _atlas.MarkUploaded();
}

// `local` and `uv` must have equal length. Each triangle joins point 0 to two neighbouring points,
// so a quad gives six vertices and fewer than three points give none. Transforming here, not in
// the shader, lets items with different matrices share a draw call.
void GlUiRenderer::EmitFan(const UiDrawItem& item, const std::vector<Vec2>& local,
                           const std::vector<Vec2>& uv, Vec4 c) {
    auto vertex = [&](size_t i) {
        Vec3 p = item.localToScreen.TransformPoint({local[i].x, local[i].y, 0});
        return UiVertex{p.x, p.y, uv[i].x, uv[i].y, c.x, c.y, c.z, c.w};
    };
    for (size_t i = 1; i + 1 < local.size(); ++i) {
        _vertices.push_back(vertex(0));
        _vertices.push_back(vertex(i));
        _vertices.push_back(vertex(i + 1));
    }
}

// Drops empty or inverted rects, which is how nine-slice pieces without a border vanish. Corners
// and UVs run in the same order, counter-clockwise from the lower-left.
void GlUiRenderer::EmitQuad(const UiDrawItem& item, Rect r, Rect uv, Vec4 c) {
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    EmitFan(item, {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}},
            {uv.min(), {uv.xMax(), uv.yMin()}, uv.max(), {uv.xMin(), uv.yMax()}}, c);
}

// Picks the texture, then emits one of three shapes: a filled part, a plain quad or nine slices.
void GlUiRenderer::DrawImage(const UiDrawItem& item, uint64_t frame) {
    const Image& image = *item.image;
    const Sprite* sprite = item.sprite;
    // Plain colour samples the atlas's white rows, so it batches with the text around it.
    GLuint texture = _atlasTexture;
    Rect uvRect = WhiteUv();
    if (sprite && sprite->texture) {
        texture = _textures.Get(sprite->texture, true, frame);
        uvRect = sprite->uvRect();
    }
    Use(texture);
    const Rect& draw = item.drawRect;
    if (draw.width <= 0 || draw.height <= 0) {
        return;
    }
    if (image.type == ImageType::Filled) {
        // At zero a radial sweep would still produce a fan, one without area.
        if (image.fillAmount() <= 0) {
            return;
        }
        if (image.fillMethod == FillMethod::Horizontal ||
            image.fillMethod == FillMethod::Vertical) {
            // The UVs are cut along with the rect, so the picture is revealed and not squeezed: a
            // fillRect over the left quarter shows the sprite's left quarter.
            const Rect& f = item.fillRect;
            Vec2 a = UvOf(f.min(), draw, uvRect), b = UvOf(f.max(), draw, uvRect);
            EmitQuad(item, f, Rect::MinMax(a, b), item.color);
            return;
        }
        std::vector<Vec2> fan = RadialFan(image, draw);
        std::vector<Vec2> uv;
        uv.reserve(fan.size());
        for (Vec2 p : fan) {
            uv.push_back(UvOf(p, draw, uvRect));
        }
        EmitFan(item, fan, uv, item.color);
        return;
    }
    bool sliced = image.type == ImageType::Sliced && sprite &&
                  (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 ||
                   sprite->border.w > 0);
    if (!sliced) {
        EmitQuad(item, draw, uvRect, item.color);
        return;
    }
    // Nine slices: the corners keep their size, the edges and the centre stretch.
    float unit = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
    // Borders are texels in the order left, bottom, right, top. At 200 pixels per unit, `unit` is
    // 0.5 and a border of 20 texels covers 10 units.
    float l = sprite->border.x * unit, b = sprite->border.y * unit;
    float r = sprite->border.z * unit, t = sprite->border.w * unit;
    // Borders wider than the rect shrink together so the slices never cross.
    float sx = l + r > draw.width ? draw.width / (l + r) : 1.0f;
    float sy = b + t > draw.height ? draw.height / (b + t) : 1.0f;
    // Left and right borders of 30 each in a rect 40 wide are scaled by 2/3 to 20 each, leaving a
    // middle column of about zero width.
    l *= sx, r *= sx, b *= sy, t *= sy;
    const float xs[4] = {draw.xMin(), draw.xMin() + l, draw.xMax() - r, draw.xMax()};
    const float ys[4] = {draw.yMin(), draw.yMin() + b, draw.yMax() - t, draw.yMax()};
    Vec2 ts = sprite->textureSize();
    ts = {std::max(ts.x, 1.0f), std::max(ts.y, 1.0f)};
    // UVs use the unscaled borders, so a corner that was shrunk on screen still shows its whole
    // picture.
    const float us[4] = {uvRect.xMin(), uvRect.xMin() + sprite->border.x / ts.x,
                         uvRect.xMax() - sprite->border.z / ts.x, uvRect.xMax()};
    const float vs[4] = {uvRect.yMin(), uvRect.yMin() + sprite->border.y / ts.y,
                         uvRect.yMax() - sprite->border.w / ts.y, uvRect.yMax()};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EmitQuad(item, Rect::MinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}),
                     Rect::MinMax({us[x], vs[y]}, {us[x + 1], vs[y + 1]}), item.color);
        }
    }
}

// Places each glyph in the text's own units and leaves the move to the screen to EmitFan();
// pixelScale decides how large glyphs are rasterised.
void GlUiRenderer::DrawText(const UiDrawItem& item) {
    if (item.pixelScale <= 0) {
        return;
    }
    const TextLayoutResult& layout = item.text->Layout();
    const FontFace& face = _atlas.face();
    // Glyphs of one line share the baseline of its largest size.
    std::map<int, float> lineSize;
    // This pass must finish before any glyph is placed, since a larger glyph later in the line
    // lowers the baseline of those before it.
    for (const PlacedGlyph& g : layout.glyphs) {
        float& s = lineSize[g.line];
        s = std::max(s, g.fontSize);
    }
    Use(_atlasTexture);
    const float atlasSide = static_cast<float>(_atlas.size() + kWhiteBorder);
    for (const PlacedGlyph& g : layout.glyphs) {
        char32_t c = g.style.c;
        if (c <= ' ' || g.fontSize <= 0) {
            continue;
        }
        const AtlasGlyph* a = _atlas.Find(c, g.style.bold, g.fontSize * item.pixelScale);
        if (!a) {
            // Draw what uses the old atlas first, then start it afresh.
            Flush();
            // Waiting vertices hold UVs into the old layout, hence the flush before this. The
            // batch texture is unchanged, so no new Use() is needed; a glyph that still finds no
            // place is skipped.
            _atlas.Clear();
            a = _atlas.Find(c, g.style.bold, g.fontSize * item.pixelScale);
            if (!a) {
                continue;
            }
        }
        if (a->empty()) {
            continue;
        }
        Vec4 colour = item.color;
        // A glyph's own colour replaces the item's, but the alphas multiply, so fading the item
        // fades coloured glyphs too: 0.5 and 0.5 give 0.25.
        if (g.style.hasColor) {
            colour = {g.style.color.x, g.style.color.y, g.style.color.z,
                      g.style.color.w * item.color.w};
        }
        // A glyph rasterised at 32 for a font size of 16 gives 0.5, so a bitmap 20 pixels wide
        // covers 10 units.
        float k = g.fontSize / static_cast<float>(a->rasterSize);  // own units per raster pixel
        float baseline = g.box.yMax() - face.Ascent(lineSize[g.line]);
        float x0 = g.box.x + a->left * k, x1 = x0 + static_cast<float>(a->width) * k;
        float y0 = baseline + a->bottom * k, y1 = y0 + static_cast<float>(a->height) * k;
        float slant0 = 0, slant1 = 0;
        if (g.style.italic) {
            // Measured from the baseline, so parts below it lean left and parts above lean right:
            // a top edge 10 units up moves 2 to the right.
            slant0 = (y0 - baseline) * kItalicSlant;
            slant1 = (y1 - baseline) * kItalicSlant;
        }
        // Divides by the side including the white border, as the texture is that large: x = 257 in
        // a 1024 atlas gives 257 / 1028 = 0.25.
        float u0 = static_cast<float>(a->x) / atlasSide;
        float v0 = static_cast<float>(a->y) / atlasSide;
        float u1 = static_cast<float>(a->x + a->width) / atlasSide;
        float v1 = static_cast<float>(a->y + a->height) / atlasSide;
        EmitFan(item, {{x0 + slant0, y0}, {x1 + slant0, y0}, {x1 + slant1, y1}, {x0 + slant1, y1}},
                {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, colour);
    }
}

}  // namespace furrow
