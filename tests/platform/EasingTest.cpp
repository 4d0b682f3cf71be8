// Easing curves against values of the Penner equations (four-argument form with
// b = 0, c = 1, d = 1), evaluated independently.
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/Easing.h"

using namespace eng;

namespace {
// The entries at t = 0 and t = 1 are there to make the row readable: the test compares the three
// inner ones and checks the ends separately, without a tolerance.
struct CurveRow {
    Ease curve;
    float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};
}  // namespace

TEST(Easing, PennerCurvesAtQuarterPoints) {
    // Two rows worked through at t = 0.25: OutQuad is 1 - 0.75 * 0.75 = 0.4375, and InBack is
    // 0.0625 * (2.70158 * 0.25 - 1.70158) = -0.0641365625. The Back and Elastic curves leave the
    // range from 0 to 1 on purpose, so results must not be clamped.
    const std::vector<CurveRow> rows = {
        {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
        {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
        {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
        {Ease::InCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
        {Ease::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
        {Ease::InOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
        {Ease::InQuart, {0, 0.00390625f, 0.0625f, 0.31640625f, 1}},
        {Ease::OutQuart, {0, 0.68359375f, 0.9375f, 0.99609375f, 1}},
        {Ease::InOutQuart, {0, 0.03125f, 0.5f, 0.96875f, 1}},
        {Ease::InQuint, {0, 0.0009765625f, 0.03125f, 0.237304688f, 1}},
        {Ease::OutQuint, {0, 0.762695312f, 0.96875f, 0.999023438f, 1}},
        {Ease::InOutQuint, {0, 0.015625f, 0.5f, 0.984375f, 1}},
        {Ease::InSine, {0, 0.0761204675f, 0.292893219f, 0.617316568f, 1}},
        {Ease::OutSine, {0, 0.382683432f, 0.707106781f, 0.923879533f, 1}},
        {Ease::InOutSine, {0, 0.146446609f, 0.5f, 0.853553391f, 1}},
        {Ease::InExpo, {0, 0.00552427173f, 0.03125f, 0.176776695f, 1}},
        {Ease::OutExpo, {0, 0.823223305f, 0.96875f, 0.994475728f, 1}},
        {Ease::InOutExpo, {0, 0.015625f, 0.5f, 0.984375f, 1}},
        {Ease::InCirc, {0, 0.0317541634f, 0.133974596f, 0.338562172f, 1}},
        {Ease::OutCirc, {0, 0.661437828f, 0.866025404f, 0.968245837f, 1}},
        {Ease::InOutCirc, {0, 0.0669872981f, 0.5f, 0.933012702f, 1}},
        {Ease::InBack, {0, -0.0641365625f, -0.0876975f, 0.182590312f, 1}},
        {Ease::OutBack, {0, 0.817409688f, 1.0876975f, 1.06413656f, 1}},
        {Ease::InOutBack, {0, -0.0996818437f, 0.5f, 1.09968184f, 1}},
        {Ease::InElastic, {0, -0.00552427173f, -0.015625f, 0.0883883476f, 1}},
        {Ease::OutElastic, {0, 0.911611652f, 1.015625f, 1.00552427f, 1}},
        {Ease::InOutElastic, {0, 0.0119694444f, 0.5f, 0.988030556f, 1}},
        {Ease::InBounce, {0, 0.02734375f, 0.234375f, 0.52734375f, 1}},
        {Ease::OutBounce, {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
        {Ease::InOutBounce, {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
    };
    // Linear plus ten families of three makes 31 rows. The check relies on InOutBounce being the
    // last enumerator and on values that count up from zero; a curve appended after it has to be
    // named here instead.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Ease::InOutBounce) + 1) << "every curve has a row";
    const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const auto& row : rows) {
        // Adds the curve's number to a failure message, since the checks below do not print it
        // themselves.
        SCOPED_TRACE(static_cast<int>(row.curve));
        for (int i = 1; i < 4; ++i) EXPECT_NEAR(ease(row.curve, ts[i]), row.at[i], 1e-5f) << "t=" << ts[i];
        // The ends are exact, so a finished tween lands on its target.
        EXPECT_EQ(ease(row.curve, 0.0f), 0.0f);
        // Some formulas miss their ends: InExpo as 2^(10(t - 1)) gives about 0.00098 at t = 0. The
        // ends therefore need handling of their own rather than the bare formula.
        EXPECT_EQ(ease(row.curve, 1.0f), 1.0f);
        // Outside [0, 1] the curve holds its ends.
        EXPECT_EQ(ease(row.curve, -0.5f), 0.0f);
        // Left to run on, InQuad would give 0.25 at t = -0.5 and 2.25 at t = 1.5.
        EXPECT_EQ(ease(row.curve, 1.5f), 1.0f);
    }
}

TEST(Easing, PiecewiseSegmentsAndOvershoot) {
    // Points in the pieces the quarter table does not reach.
    const struct {
        Ease curve;
        float t, expected;
    } cases[] = {
        {Ease::OutBounce, 0.95f, 0.98453125f},     // last bounce
        {Ease::InBounce, 0.1f, 0.011875f},
        {Ease::OutElastic, 0.1f, 1.25f},           // first overshoot
        {Ease::InOutElastic, 0.6f, 1.11746158f},
        {Ease::InOutBack, 0.3f, -0.078833484f},
        {Ease::InOutExpo, 0.6f, 0.875f},
        {Ease::InOutCirc, 0.6f, 0.8f},
    };
    for (const auto& c : cases) EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5f) << static_cast<int>(c.curve);
}
