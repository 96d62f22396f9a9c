/*
 * Builds sprites and converts their pixel region to texture coordinates.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"

namespace furrow {

std::shared_ptr<const Sprite> Sprite::Create(std::string name,
                                             std::shared_ptr<const Texture> texture, Rect region) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    // Must follow the texture assignment, since the size is read from the stored texture.
    Vec2 size = s->textureSize();
    s->rect = region.width > 0 && region.height > 0 ? region : Rect{0, 0, size.x, size.y};
    return s;
}

Vec2 Sprite::textureSize() const {
    if (!texture) {
        return {1, 1};
    }
    return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Rect Sprite::uvRect() const {
    Vec2 size = textureSize();
    float w = size.x > 0 ? size.x : 1;
    float h = size.y > 0 ? size.y : 1;
    // In a texture 128 wide, a region at x 32 and 64 wide gives x 0.25 and width 0.5.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace furrow
