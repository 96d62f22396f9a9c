#pragma once
// The kind tags of the UI's element classes (Component::kindTag). The walks that lay out,
// hit-test and draw the UI every frame ask these instead of dynamic_cast; each class sets its
// tag in its constructor, and copies keep it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace furrow {

enum class UiKind : std::uint8_t {
    None,
    RectTransform,
    RectMask,
    CanvasGroup,
    Canvas,
    Graphic,  // a graphic of a class of its own: neither an image nor a text
    Image,
    Text,
};

inline UiKind UiKindOf(const Component& c) {
    return static_cast<UiKind>(c.kindTag());
}

inline bool IsGraphicKind(UiKind kind) {
    return kind >= UiKind::Graphic;
}

// The first component of `kind` on `obj` (any graphic for UiKind::Graphic), enabled or not.
template <class T>
T* FirstOfKind(const SceneObject& obj, UiKind kind) {
    for (const auto& c : obj.components()) {
        const UiKind k = UiKindOf(*c);
        if (k == kind || (kind == UiKind::Graphic && IsGraphicKind(k))) {
            return static_cast<T*>(c.get());
        }
    }
    return nullptr;
}

}  // namespace furrow
