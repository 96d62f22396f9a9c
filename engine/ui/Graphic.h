#pragma once
// Graphic: the base of everything the UI draws (images, texts). It has a colour, a tint
// that a control may lay over it (a pressed button darkens its image), and decides
// whether it catches the pointer.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiKind.h"

namespace furrow {

class RectTransform;

class Graphic : public Component {
public:
    Graphic() { SetKindTag(static_cast<std::uint8_t>(UiKind::Graphic)); }

    Vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Every graphic needs a rectangle: one is added when the graphic is created.
    void OnCreate() override;

    RectTransform* rectTransform() const;

    Vec4 tint() const { return _tint; }
    void SetTint(Vec4 tint) { _tint = tint; }

    // colour × tint, before any group alpha.
    Vec4 tintedColor() const;

private:
    Vec4 _tint{1, 1, 1, 1};
};

}  // namespace furrow
