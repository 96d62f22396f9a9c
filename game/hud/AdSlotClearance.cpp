/*
 * Works out, in canvas units, how far each group must drop to sit below the reserved banner slots,
 * and writes that into its elements' anchored y. AddGroup records the starting heights, OnUpdate
 * watches the screen size and canvas scale, and a change in either calls Apply. Apply measures
 * from the recorded builtY and not from the current y, so repeated layouts don't add up and a
 * group returns to its built place once nothing overlaps.
 */
#include "game/hud/AdSlotClearance.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace furrow {

void AdSlotClearance::AddGroup(std::vector<Member> members) {
    for (Member& m : members) {
        if (RectTransform* r = m.rect.Get()) {
            m.builtY = r->anchoredPosition.y;
        }
    }
    _groups.push_back(std::move(members));
    // No screen has a negative size, so the next OnUpdate sees a change and lays out with the new
    // group included.
    _laidOutFor = {-1, -1};
}

void AdSlotClearance::OnUpdate() {
    const Vec2 screen = Screen::size();
    const Canvas* canvas = nullptr;
    for (const auto& group : _groups) {
        for (const Member& m : group) {
            if (const RectTransform* r = m.rect.Get(); r && !canvas) {
                canvas = r->canvas();
            }
        }
    }
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    if (screen.x != _laidOutFor.x || screen.y != _laidOutFor.y || scale != _scaleFor) {
        Apply();
    }
}

void AdSlotClearance::Apply() {
    const Vec2 screen = Screen::size();
    _laidOutFor = screen;
    for (auto& group : _groups) {
        const RectTransform* first = nullptr;
        for (const Member& m : group) {
            first = first ? first : m.rect.Get();
        }
        const Canvas* canvas = first ? first->canvas() : nullptr;
        if (!canvas) {
            continue;
        }
        const float scale = canvas->scaleFactor();
        _scaleFor = scale;
        const Vec2 area = canvas->size();
        // How far the group must come down, in canvas units, for every member to clear
        // every slot.
        float drop = 0;
        for (const Member& m : group) {
            const RectTransform* r = m.rect.Get();
            if (!r) {
                continue;
            }
            const float x = m.slides ? m.shownX : r->anchoredPosition.x;
            const float width = (r->anchorMax.x - r->anchorMin.x) * area.x + r->sizeDelta.x;
            const float height = (r->anchorMax.y - r->anchorMin.y) * area.y + r->sizeDelta.y;
            const float left = r->anchorMin.x * area.x + x - r->pivot.x * width;
            // Anchors are fractions of the canvas and y grows upward: anchor height, plus built
            // offset, plus the share of the height above the pivot.
            const float top = r->anchorMax.y * area.y + m.builtY + (1 - r->pivot.y) * height;
            for (const Slot& slot : reserved) {
                const AdRect px = BannerSlotRect(slot.size, slot.position, screen.x, screen.y);
                // Slots come in screen pixels, so they are divided by the scale to compare with
                // elements: at scale 2, a slot bottom at 1000 pixels lies at 500 units.
                const float slotLeft = px.x / scale, slotRight = (px.x + px.width) / scale;
                const float slotBottom = px.y / scale, slotTop = (px.y + px.height) / scale;
                const bool acrossX = left < slotRight && left + width > slotLeft;
                const bool acrossY = top > slotBottom && top - height < slotTop;
                if (acrossX && acrossY) {
                    // With that bottom at 500 and an element top at 540, the drop is 540 - 500 + 8
                    // = 48. The largest drop in the group applies to every member, which keeps
                    // their spacing.
                    drop = std::max(drop, top - slotBottom + kGap);
                }
            }
        }
        for (const Member& m : group) {
            if (RectTransform* r = m.rect.Get()) {
                r->anchoredPosition.y = m.builtY - drop;
            }
        }
    }
}

}  // namespace furrow
