#pragma once
#include "platform/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as a frame sees it. Positions in screen pixels,
// origin bottom-left, y up; deltaPosition is the movement since the previous frame.
struct Touch {
    int fingerId = -1;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace eng
