#pragma once
// RangedFloat: a pair of values a tuning field picks between (a random delay, a pitch
// spread); MinMaxRangeAttribute says which range the two may take.

namespace furrow {

struct RangedFloat {
    float minValue = 0;
    float maxValue = 0;
};

}  // namespace furrow
