#pragma once
// GlTextureCache: GL copies of engine Textures, uploaded on first use and again when a
// texture's revision moves. Entries follow the texture object itself (through a weak
// reference), so a new texture that happens to reuse a freed one's address is uploaded
// afresh instead of showing the old pixels.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/platform/GlApi.h"
#include "engine/render/Texture.h"

namespace furrow {

class GlTextureCache {
public:
    explicit GlTextureCache(const GlApi& gl);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Repeating and mipmapped for surfaces; clamped for sprites. A missing or empty
    // texture gives the white one.
    GLuint Get(const std::shared_ptr<const Texture>& texture, bool clamp, uint64_t frame);
    GLuint white() const { return _white; }
    // Drops textures that are gone or unused since `frame - keepFrames`.
    void Collect(uint64_t frame, uint64_t keepFrames);
    void Release();
    size_t size() const { return _entries.size(); }
    size_t uploads() const { return _uploads; }

private:
    struct Key {
        const Texture* texture;
        bool clamp;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>{}(k.texture) ^ (k.clamp ? 0x9e3779b9u : 0u);
        }
    };
    struct Entry {
        GLuint id = 0;
        std::weak_ptr<const Texture> source;
        uint64_t revision = 0;
        uint64_t lastUsed = 0;
    };
    void Upload(Entry& e, const Texture& t, bool clamp);

    const GlApi& _gl;
    GLuint _white = 0;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    size_t _uploads = 0;
};

}  // namespace furrow
