/*
 * Converts seconds to the nearest whole tick: 0.02 s becomes 12000.
 */
#include "platform/core/Time.h"

#include <cmath>

namespace eng {

std::int64_t Time::toTicks(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(ticksPerSecond)));
}

} // namespace eng
