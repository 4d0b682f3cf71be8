#pragma once
// Component-wise comparison of two vectors within a tolerance.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace testsupport {

inline void expectVec(const eng::Vec3& actual, const eng::Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testsupport
