#pragma once
// Sprite: a named region of a texture, shared by every image that shows it.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace furrow {

class Texture;

class Sprite {
public:
    std::string name;
    std::shared_ptr<const Texture> texture;  // none draws the image's plain colour
    Rect rect{0, 0, 1, 1};                   // in texture pixels from the lower-left corner
    Vec2 pivot{0.5f, 0.5f};
    Vec4 border{};  // nine-slice insets in pixels: left, bottom, right, top
    float pixelsPerUnit = 100;

    // The whole texture when `region` is left empty.
    static std::shared_ptr<const Sprite> Create(std::string name,
                                                std::shared_ptr<const Texture> texture,
                                                Rect region = {});

    Vec2 textureSize() const;
    // Texture coordinates of the region, 0..1.
    Rect uvRect() const;
    float aspect() const { return rect.height > 0 ? rect.width / rect.height : 1.0f; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace furrow
