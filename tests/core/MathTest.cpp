/*
 * Checks the arithmetic helpers at their edges: integer sums and conversions that clamp at the
 * limits, and angle conversions that keep state between calls yet must match the stateless ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Math.h"

namespace {
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
}  // namespace

// Sums and conversions that hold to the 32-bit range instead of wrapping.
TEST(SaturatingMath, SumsAndWholePartsStopAtTheLimits) {
    struct Add {
        int value;
        long long change;
        int expected;
    };
    // The third row matters most: kMax - 1 plus the largest long long overflows even a 64-bit sum,
    // so the clamp cannot rely on adding first and comparing afterwards.
    const Add adds[] = {
        {1, 2, 3},
        {kMax, 1, kMax},
        {kMax - 1, std::numeric_limits<long long>::max(), kMax},
        {kMin, -1, kMin},
        {0, std::numeric_limits<long long>::min(), kMin},
        {kMin, std::numeric_limits<long long>::max(), kMax},
        {-5, 5, 0},
    };
    for (const Add& a : adds) EXPECT_EQ(eng::saturatingAdd(a.value, a.change), a.expected) << a.value << " + " << a.change;

    struct Whole {
        double v;
        int expected;
    };
    // Fractions are cut towards zero, so 2147483646.5 stays one below the limit, while 3e8 * 20 is
    // 6e9 and clamps. NaN has no nearest limit and gives 0.
    const Whole wholes[] = {
        {12.9, 12},   {-12.9, -12}, {2147483646.5, 2147483646}, {2147483647.0, kMax}, {3e8 * 20, kMax},
        {-3e12, kMin}, {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin}, {std::nan(""), 0},
    };
    for (const Whole& w : wholes) EXPECT_EQ(eng::saturatingInt(w.v), w.expected) << w.v;
}

// The remembering conversions give exactly what the plain ones give, whichever
// axes change between calls (signed zeros included).
TEST(EulerMemo, TurnsAndReadBacksMatchThePlainConversionsBitForBit) {
    // Bytes are compared because == would treat 0.0 and -0.0 as equal.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const eng::Vec3 angles[] = {
        {0, 0, 0},     {0, 0, 0},      {-0.0f, 0, 0}, {0, 90, 0},    {0, 91.5f, 0},  {12, 91.5f, 0},
        {12, 91.5f, -3}, {12, 91.5f, -3}, {12, -0.0f, -3}, {359.9f, 720, 1e-7f}, {0, 0, 0},
    };
    // Both objects live across the whole loop, so each row is converted with the state left by the
    // row before; that is why the order of the table matters.
    eng::EulerTurns turns;
    eng::EulerReadBack readBack;
    for (const eng::Vec3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
        const eng::Quat q = eng::quatFromEuler(a);
        EXPECT_TRUE(same(turns(a), q));
        EXPECT_TRUE(same(readBack(q), eng::eulerFromQuat(q)));
        // A second quaternion with w and z negated. For zero angles it is the identity with w =
        // -1: the same rotation in different bits.
        const eng::Quat flipped(-q.w, q.x, q.y, -q.z);
        EXPECT_TRUE(same(readBack(flipped), eng::eulerFromQuat(flipped)));
    }
}
