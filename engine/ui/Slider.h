#pragma once
// Slider: a value between minValue and maxValue, shown by stretching `fillRect` and
// placing `handleRect` along the slider, and set by pressing or dragging on it while
// interactable.

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace furrow {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Heard when the value changes (not when it is set to what it already was).
    UiEvent<float> onValueChanged;

    // Always inside the range, even after the range changed.
    float value() const { return Constrain(_value); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void OnAfterUpdate() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    bool HoldsPointerDrags() const override { return IsInteractable(); }

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPoint);

    float _value = 0;
};

}  // namespace furrow
