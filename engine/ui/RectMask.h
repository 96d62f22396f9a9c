#pragma once
// RectMask: clips everything below its element to the element's rectangle. What lies
// outside is neither drawn nor hit by the pointer; masks inside masks clip to the overlap
// of both. A turned element clips to the screen-aligned bounds of its corners.

#include "engine/core/Component.h"
#include "engine/ui/UiKind.h"

namespace furrow {

class RectMask : public Component {
public:
    RectMask() { SetKindTag(static_cast<std::uint8_t>(UiKind::RectMask)); }
};

}  // namespace furrow
