#include "platform/input/Tilt.h"

#include <cmath>

namespace eng {

Vec3 Tilt::fromOrientation(float betaDegrees, float gammaDegrees, int screenAngle) {
    // Gravity (0, 0, -1) of the earth's frame turned into the device's frame
    // by the inverse of the event's Z-X'-Y'' rotation (alpha drops out).
    constexpr float toRadians = 3.14159265358979f / 180.0f;
    const float b = betaDegrees * toRadians, g = gammaDegrees * toRadians;
    const Vec3 device{std::sin(g) * std::cos(b), -std::sin(b), -std::cos(g) * std::cos(b)};
    return toScreen(device, screenAngle);
}

Vec3 Tilt::fromMotion(Vec3 a, int screenAngle) {
    constexpr float standardGravity = 9.80665f;
    return toScreen(Vec3{-a.x, -a.y, -a.z} / standardGravity, screenAngle);
}

Vec3 Tilt::toScreen(Vec3 d, int screenAngle) {
    switch (((screenAngle % 360) + 360) % 360) {
        case 90: return {-d.y, d.x, d.z};
        case 180: return {-d.x, -d.y, d.z};
        case 270: return {d.y, -d.x, d.z};
        default: return d;
    }
}

}  // namespace eng
