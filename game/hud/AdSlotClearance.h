#pragma once
// AdSlotClearance: keeps a screen's own elements out of the advert banner slots. A banner
// has a fixed size in screen pixels while the layout scales with the window, so which
// elements a slot would cover changes with the window's size: on each new size, a group of
// elements that reaches into a reserved slot moves down, as one, to just below it.
//
// Groups are for elements stacked in a column (the banner slots of the HUD), which must move
// together to stay apart. Each element hangs from the top of a parent that fills its canvas.

#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace furrow {
class RectTransform;
}

namespace furrow {

class AdSlotClearance : public Component {
public:
    struct Slot {
        AdSize size;
        AdPosition position = AdPosition::Top;
    };
    struct Member {
        Ref<RectTransform> rect;
        // Where a sliding element stands once shown (its anchored x); the laid-out x otherwise.
        bool slides = false;
        float shownX = 0;
        float builtY = 0;
    };

    // Canvas units kept between a slot and what moves below it.
    static constexpr float kGap = 8;

    std::vector<Slot> reserved;

    // Adds a group; its elements' anchored y as built is where they stand with room to spare.
    void AddGroup(std::vector<Member> members);

    void OnUpdate() override;
    // Lays the groups out for the screen as it is now.
    void Apply();

private:
    std::vector<std::vector<Member>> _groups;
    Vec2 _laidOutFor{-1, -1};
    float _scaleFor = -1;
};

}  // namespace furrow
