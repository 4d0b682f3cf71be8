// The tilt a browser reports, as the accelerometer reading the game steers
// with: gravity along the screen's axes, whatever way the screen is turned.
#include "platform/input/Tilt.h"

#include <gtest/gtest.h>

#include <cmath>

using eng::Tilt;
using eng::Vec3;

namespace {

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;

}  // namespace

TEST(Tilt, OrientationGivesGravityInTheScreensAxes) {
    struct Case {
        const char* name;
        float beta, gamma;
        int angle;
        Vec3 want;
    };
    const Case cases[] = {
        {"flat, portrait", 0, 0, 0, {0, 0, -1}},
        {"upright, portrait", 90, 0, 0, {0, -1, 0}},
        {"right edge down, portrait", 0, 30, 0, {s30, 0, -c30}},
        {"left edge down, portrait", 0, -30, 0, {-s30, 0, -c30}},
        // Landscape with the device's top to the left: its bottom is the screen's right.
        {"right edge down, landscape", 30, 0, 90, {s30, 0, -c30}},
        {"upright, landscape", 0, -90, 90, {0, -1, 0}},
        // Landscape the other way round, and a turned angle given as -90.
        {"right edge down, landscape reversed", -30, 0, 270, {s30, 0, -c30}},
        {"right edge down, landscape as -90", -30, 0, -90, {s30, 0, -c30}},
        {"right edge down, upside down", 0, -30, 180, {s30, 0, -c30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(Tilt::fromOrientation(c.beta, c.gamma, c.angle), c.want);
    }
}

TEST(Tilt, MotionPointsAwayFromGravityAndAgreesWithOrientation) {
    // A device whose right edge dips 30 degrees reads gravity's reaction along -x.
    const Vec3 reading{-9.80665f * s30, 0, 9.80665f * c30};
    for (int angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        expectNear(Tilt::fromMotion(Tilt::toScreen(reading, 0), angle), Tilt::fromOrientation(0, 30, angle));
    }
}
