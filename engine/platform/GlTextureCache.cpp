/*
 * Turns engine textures into GL texture names, keyed by texture and wrap mode, so one used both
 * clamped and repeating is held twice. Get finds the entry, has Upload fill it when its source or
 * revision differs, and stamps it with the caller's frame number; Collect later reads those stamps
 * to decide what to delete. Uploading leaves the texture bound on whichever unit is active.
 */
#include "engine/platform/GlTextureCache.h"

namespace furrow {
namespace {

// The game's own textures (ground, icons, noise) are at most a few hundred pixels a side:
// their mipmaps are made on the CPU, a software driver's glGenerateMipmap costing far more.
constexpr long kCpuMipmapMaxPixels = 512L * 512L;

}  // namespace

GlTextureCache::GlTextureCache(const GlApi& gl) : _gl(gl) {
    const uint8_t white[4] = {255, 255, 255, 255};
    _gl.glGenTextures(1, &_white);
    _gl.glBindTexture(GL_TEXTURE_2D, _white);
    _gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and would not sample as white.
    _gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    _gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    Release();
}

void GlTextureCache::Release() {
    for (auto& [key, e] : _entries) {
        _gl.glDeleteTextures(1, &e.id);
    }
    _entries.clear();
    if (_white) {
        _gl.glDeleteTextures(1, &_white);
        // Zeroed so that the destructor can run Release again after an explicit call without
        // deleting twice.
        _white = 0;
    }
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Texture>& texture, bool clamp,
                           uint64_t frame) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return _white;
    }
    Entry& e = _entries[Key{texture.get(), clamp}];
    bool same = !e.source.expired() && e.source.lock() == texture;
    if (!e.id || !same || e.revision != texture->revision()) {
        e.source = texture;
        e.revision = texture->revision();
        Upload(e, *texture, clamp);
    }
    e.lastUsed = frame;
    return e.id;
}

void GlTextureCache::Upload(Entry& e, const Texture& t, bool clamp) {
    // A changed texture keeps its GL name and only has its contents replaced.
    if (!e.id) {
        _gl.glGenTextures(1, &e.id);
    }
    _gl.glBindTexture(GL_TEXTURE_2D, e.id);
    _gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of a Texture is its bottom row, as GL expects.
    _gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels().data());
    GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    _gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    _gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    _gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (clamp) {
        _gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        if (static_cast<long>(t.width()) * t.height() <= kCpuMipmapMaxPixels) {
            // Level 0 is already in place, so the chain's first image goes to level 1.
            int level = 0;
            for (const MipLevel& m : t.MipChain()) {
                _gl.glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, m.width, m.height, 0, GL_RGBA,
                                 GL_UNSIGNED_BYTE, m.pixels.data());
            }
        } else {
            _gl.glGenerateMipmap(GL_TEXTURE_2D);
        }
        _gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    ++_uploads;
}

void GlTextureCache::Collect(uint64_t frame, uint64_t keepFrames) {
    std::erase_if(_entries, [&](const auto& kv) {
        const Entry& e = kv.second;
        // With lastUsed 100 and keepFrames 60 an entry survives up to frame 160 and goes at 161.
        // Adding, rather than subtracting from `frame`, keeps the unsigned numbers from wrapping
        // in the first frames.
        if (!e.source.expired() && e.lastUsed + keepFrames >= frame) {
            return false;
        }
        _gl.glDeleteTextures(1, &e.id);
        return true;
    });
}

}  // namespace furrow
