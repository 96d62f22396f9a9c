#pragma once
// MinMaxRangeAttribute: the range a RangedFloat field's two values may take, for the tools
// that edit it. Nothing reads it at run time.

namespace furrow {

class MinMaxRangeAttribute {
public:
    constexpr MinMaxRangeAttribute(float min, float max) : _min(min), _max(max) {}

    constexpr float Min() const { return _min; }
    constexpr float Max() const { return _max; }

private:
    float _min;
    float _max;
};

}  // namespace furrow
