#pragma once
#include "platform/core/Math.h"

namespace eng {

// The accelerometer reading the game steers with, from what a browser
// reports: gravity's direction in g along the screen's axes as the player
// sees them (x right, y up, z out of the screen), so a screen whose right edge
// dips reads a positive x in portrait and landscape alike, held flat or upright.
class Tilt {
public:
    // From a deviceorientation event's beta and gamma (degrees) and the
    // screen's rotation from the device's natural orientation (0, 90, 180, 270).
    static Vec3 fromOrientation(float betaDegrees, float gammaDegrees, int screenAngle);
    // From a devicemotion event's accelerationIncludingGravity (m/s^2, the
    // device's axes), which points away from gravity.
    static Vec3 fromMotion(Vec3 accelerationIncludingGravity, int screenAngle);
    // A device vector in the screen's axes.
    static Vec3 toScreen(Vec3 device, int screenAngle);
};

}  // namespace eng
