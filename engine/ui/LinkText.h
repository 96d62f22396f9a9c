#pragma once
// LinkText: a rich text whose <link="name">…</link> parts can be tapped. A tap that goes
// down and comes up on the same link reports the link's name to onLinkClick.

#include <string>

#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace furrow {

class LinkText : public Text, public PointerHandler {
public:
    UiEvent<const std::string&> onLinkClick;

    // The link under a screen point, or an empty string.
    std::string LinkAt(Vec2 screenPoint) const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    std::string _pressedLink;
};

}  // namespace furrow
