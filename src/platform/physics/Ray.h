#pragma once
#include "platform/core/Math.h"

namespace eng {

// A ray from an origin along a unit direction.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
