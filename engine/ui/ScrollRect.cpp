/*
 * Keeps one vertical offset and derives the content's position and the scroll bar from it. Wheel,
 * stick, key steps, drags and focus changes all go through SetScrollOffset, which stores the
 * wanted value and lets Refresh clamp and apply it. OnUpdate calls Refresh before reading input,
 * so a changed text or viewport size is taken into account first.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiTree.h"

namespace furrow {

void ScrollRect::OnCreate() {
    if (!GetComponent<RectMask>()) {
        object().AddComponent<RectMask>();
    }
}

ScrollRect* ScrollRect::Around(const SceneObject& obj) {
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
        for (ScrollRect* view : t->object().GetComponents<ScrollRect>()) {
            const RectTransform* c = view->content.Get();
            // An object under the view but outside its content, such as a scroll bar handle,
            // doesn't count, and the search goes on upward.
            if (view->enabled() && c && obj.transform().IsChildOf(c->transform())) {
                return view;
            }
        }
    }
    return nullptr;
}

float ScrollRect::ViewHeight() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->rect().height : 0;
}

float ScrollRect::maxScrollOffset() const {
    const RectTransform* c = content.Get();
    return c ? std::max(0.0f, c->rect().height - ViewHeight()) : 0;
}

void ScrollRect::SetScrollOffset(float offset) {
    _offset = offset;
    Refresh();
}

bool ScrollRect::Step(int direction) {
    const float before = _offset;
    ScrollBy(direction > 0 ? keyStep : -keyStep);
    // ScrollBy has already clamped the offset, so an unchanged value means the end was reached.
    return _offset != before;
}

void ScrollRect::Refresh() {
    RectTransform* c = content.Get();
    if (!c) {
        _offset = 0;
        return;
    }
    // With anchors and pivot at the top edge, anchoredPosition.y can be the offset itself. The
    // text is fitted next, before the height is read, so the clamp uses the new height.
    c->anchorMin.y = 1;
    c->anchorMax.y = 1;
    c->pivot.y = 1;
    if (fitContentToText) {
        if (const Text* text = c->GetComponent<Text>()) {
            c->SetSizeWithCurrentAnchors(RectAxis::Vertical,
                                         text->Layout().extent.y + contentPadding);
        }
    }
    const float contentHeight = c->rect().height;
    const float maxOffset = std::max(0.0f, contentHeight - ViewHeight());
    _offset = std::clamp(_offset, 0.0f, maxOffset);
    c->anchoredPosition.y = _offset;

    RectTransform* track = scrollbarTrack.Get();
    if (!track) {
        return;
    }
    const bool needed = maxOffset > 0;
    if (track->object().activeSelf() != needed) {
        track->object().SetActive(needed);
    }
    RectTransform* handle = scrollbarHandle.Get();
    // Leaving when nothing needs scrolling also keeps maxOffset from being zero in the division
    // below.
    if (!needed || !handle) {
        return;
    }
    const float trackLength = track->rect().height;
    float share = contentHeight > 0 ? ViewHeight() / contentHeight : 1;
    if (trackLength > 0) {
        // Keeps the handle at least minHandleSize long, but no longer than the track. With a view
        // of 200, content of 4000 and a track of 200, the share rises from 0.05 to 28/200 = 0.14.
        share = std::max(share, std::min(1.0f, minHandleSize / trackLength));
    }
    // The handle travels over what its own length leaves free. With a share of 0.25 and the offset
    // halfway, top is 0.375 and the anchors run from 0.375 to 0.625.
    const float top = (1 - share) * (_offset / maxOffset);
    handle->anchorMin = {0, 1 - top - share};
    handle->anchorMax = {1, 1 - top};
    handle->pivot = {0.5f, 0.5f};
    handle->anchoredPosition = {};
    handle->sizeDelta = {0, 0};
}

float ScrollRect::LocalY(Vec2 screenPoint) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->ScreenToLocal(screenPoint).y : 0;
}

bool ScrollRect::PointerOver(Vec2 screenPoint) const {
    // Only when the view is what the pointer would touch: a dialog over it takes the wheel.
    const std::vector<UiHit> hits = UiTree::RaycastAll(screenPoint);
    return !hits.empty() && hits.front().receivesEvents &&
           hits.front().graphic->transform().IsChildOf(transform());
}

void ScrollRect::OnUpdate() {
    Refresh();
    if (const float wheel = Input::GetAxis(ActionNames::MouseScrollWheel);
        wheel != 0 && PointerOver(Input::mousePosition())) {
        // Turning the wheel away from you moves toward the top.
        ScrollBy(-wheel * wheelSensitivity);
    }
    Selectable* focus = Selectable::focused();
    if (focus == this) {
        const float stick = Input::GetAxis(ActionNames::Vertical);
        if (std::fabs(stick) >= UiNavigator::kAxisRelease) {
            ScrollBy(-stick * stickSpeed * Time::unscaledDeltaTime);
        }
    }
    // Acts only when the focus changes; doing it each frame would pull the view back whenever the
    // user scrolled away from the focused control.
    if (focus != _seenFocus.Get()) {
        _seenFocus = focus;
        if (focus && focus != this && Around(focus->object()) == this) {
            if (const RectTransform* rt = focus->GetComponent<RectTransform>()) {
                ScrollIntoView(*rt);
            }
        }
    }
}

void ScrollRect::ScrollIntoView(const RectTransform& element) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !content.Get()) {
        return;
    }
    // The content must be in its current place before the element's corners are measured against
    // the view.
    Refresh();
    float top = -1e30f, bottom = 1e30f;
    for (const Vec3& corner : element.GetWorldCorners()) {
        const float y = rt->ScreenToLocal({corner.x, corner.y}).y;
        top = std::max(top, y);
        bottom = std::min(bottom, y);
    }
    const Rect view = rt->rect();
    const float viewTop = view.yMax() - focusMargin;
    const float viewBottom = view.yMin() + focusMargin;
    // Content moves up as the offset grows, so a point below the view needs a larger one.
    if (top > viewTop || top - bottom > viewTop - viewBottom) {
        // A control too tall for the view is lined up by its top, as both edges can't fit. With
        // viewTop 188 and top 230 the offset drops by 42.
        ScrollBy(viewTop - top);
    } else if (bottom < viewBottom) {
        ScrollBy(viewBottom - bottom);
    }
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    Refresh();
    _dragStartOffset = _offset;
    // Measured from the press, so movement made before the drag began counts too.
    _dragStartY = LocalY(e.pressPosition);
}

// Computed from the drag's start, not from the last event, so clamping at an end leaves no drift.
// From offset 100, a press at 40 now at 70 gives 130.
void ScrollRect::OnDrag(const PointerEvent& e) {
    // The content follows the finger: dragging up shows what lies further down.
    SetScrollOffset(_dragStartOffset + LocalY(e.position) - _dragStartY);
}

}  // namespace furrow
