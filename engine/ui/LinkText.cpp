/*
 * Finds the link under a pointer by testing laid-out glyph boxes in the text's local space, and
 * reports a click only when the press found the same link.
 */
#include "engine/ui/LinkText.h"

#include "engine/ui/RectTransform.h"

namespace furrow {

std::string LinkText::LinkAt(Vec2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return {};
    }
    Vec2 local = rt->ScreenToLocal(screenPoint);
    const TextLayoutResult& layout = Layout();
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.style.link >= 0 && g.box.Contains(local)) {
            return layout.links[static_cast<size_t>(g.style.link)];
        }
    }
    return {};
}

void LinkText::OnPointerDown(const PointerEvent& e) {
    _pressedLink = LinkAt(e.position);
}

void LinkText::OnPointerClick(const PointerEvent& e) {
    std::string link = LinkAt(e.position);
    // Names are compared, not positions, so two links sharing a name count as one.
    if (!link.empty() && link == _pressedLink) {
        onLinkClick.Invoke(link);
    }
    _pressedLink.clear();
}

}  // namespace furrow
