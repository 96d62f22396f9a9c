#pragma once
// One finger on the screen, as the frame sees it. Positions are screen pixels with the
// origin at the bottom-left and y up, like the pointer.

#include "engine/core/Math.h"

namespace furrow {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vec2 position;
    Vec2 deltaPosition;  // moved since the previous frame
    TouchPhase phase = TouchPhase::Canceled;

    bool operator==(const Touch&) const = default;
};

}  // namespace furrow
