/*
 * Keeps a raw number, reads it through the current range and turns it into anchors for the fill
 * and the handle. Pressing and dragging run the other way, from screen point to place along the
 * track to normalized value to Set, which stores, redraws and then notifies. The visuals are also
 * refreshed on enable and after each update.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace furrow {

float Slider::Constrain(float v) const {
    // minValue may lie above maxValue, and std::clamp needs its bounds in order.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    // Taken through the range, not from _value: if _value is 8 and the range has shrunk to 0..5,
    // setting 5 counts as no change and stays silent.
    float before = value();
    _value = Constrain(v);
    UpdateVisuals();
    if (notify && _value != before) {
        onValueChanged.Invoke(_value);
    }
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // An empty range gives 0 instead of a division by zero. A descending one works too: from 10 to
    // 0, the value 4 gives 0.6.
    return std::fabs(span) < 1e-9f ? 0.0f : (value() - minValue) / span;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(minValue, maxValue, Clamp01(t)));
}

void Slider::OnEnable() {
    UpdateVisuals();
}

// The range may have been changed directly.
void Slider::OnAfterUpdate() {
    Selectable::OnAfterUpdate();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        if (reversed) {
            // A reversed fill grows from the far end: at t = 0.3 it covers 0.7 to 1.
            setAxis(lo, 1 - t);
        } else {
            setAxis(hi, t);
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        float at = reversed ? 1 - t : t;
        // Both anchors meet at one point along the slider and still span 0 to 1 across it.
        setAxis(lo, at);
        setAxis(hi, at);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    // The track is the fill's parent when there is one: the fill stretches across it.
    const RectTransform* track = GetComponent<RectTransform>();
    if (RectTransform* fill = fillRect.Get()) {
        if (Transform* p = fill->transform().parent()) {
            if (auto* rt = p->object().GetComponent<RectTransform>()) {
                track = rt;
            }
        }
    }
    if (!track) {
        return;
    }
    Rect r = track->rect();
    Vec2 local = track->ScreenToLocal(screenPoint);
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float length = vertical ? r.height : r.width;
    if (length <= 0) {
        return;
    }
    // A rect starting at -50 and 100 wide puts a local x of -20 at 0.3. Points past the ends fall
    // outside 0..1 and are clamped in SetNormalizedValue.
    float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base call records the press and tints; the value then jumps to the pressed point without
    // waiting for a drag.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) {
        SetFromPointer(e.position);
    }
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    if (IsInteractable()) {
        SetFromPointer(e.position);
    }
}

}  // namespace furrow
