// The one number formatter against the formatting it replaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "data/NumberText.h"
#include "platform/core/Random.h"

namespace {

// The expected text comes from the C library. The longest result here, 17 digits with sign, point
// and a three-digit exponent, takes 24 characters, so 64 are enough.
std::string printfG(double value, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    return buf;
}

// Copies the bytes instead of casting a pointer, which would break the aliasing rules.
double fromBits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(NumberText, GeneralEqualsPrintfOnHardValues) {
    // Several values sit where rounding changes the notation. At 6 digits 9.99999999e-5 rounds up
    // to 0.0001 and leaves exponent form, and at 9 digits 999999999.5 becomes 1e+09 and enters it.
    const double values[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, 2.5, -2.5, 1e-7, 1e-5, 1e-4, 0.0001234, 9.99999999e-5,
        static_cast<double>(0.1f), 0.1, 1.0 / 3, 2.0 / 3, 0.99999999999, 0.999999999, 0.9999999995,
        123456789.0, 999999999.0, 999999999.5, 1e9, 1e16, 1e17, 9007199254740993.0, 12345678912345678.0,
        static_cast<double>(std::numeric_limits<float>::max()), static_cast<double>(std::numeric_limits<float>::min()),
        static_cast<double>(std::numeric_limits<float>::denorm_min()), 1e308, 5e-324, 2.2250738585072014e-308,
        120.00000000000001, 0.02, 0.06, 2.30891, 271.5f, -86.447f, 1.05e-5, 0.000123456789, 1e21, 1e-21,
        kInf, -kInf, kNaN,
    };
    for (double v : values)
        for (int precision : {1, 6, 7, 9, 17}) {
            SCOPED_TRACE(printfG(v, 17) + " %." + std::to_string(precision) + "g");
            // Comparing texts lets NaN be tested, which is unequal to itself as a number, and
            // tells -0 from 0.
            EXPECT_EQ(NumberText::General(v, precision), printfG(v, precision));
        }
}

TEST(NumberText, GeneralEqualsPrintfOverASweepOfFloatsAndDoubles) {
    // A fixed seed, so a failing value turns up again on the next run.
    eng::Random random(7);
    for (int i = 0; i < 40000; ++i) {
        // Any bit pattern with an exponent from about 1e-12 to 1e12, and a float of it.
        const std::uint64_t bits = (static_cast<std::uint64_t>(random.nextU32()) << 32) | random.nextU32();
        const std::uint64_t exponent = static_cast<std::uint64_t>(random.range(1023 - 40, 1023 + 40));
        // The mask keeps the sign bit and the 52 fraction bits and clears the 11 exponent bits,
        // which are then filled in. An exponent of 1023 gives a magnitude from 1 up to 2. The
        // field stays far from all ones, so no infinity or NaN arises.
        const double d = fromBits((bits & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
        const double f = static_cast<double>(static_cast<float>(d));
        // 17 digits identify any double and 9 any float. ASSERT ends the test at the first
        // difference instead of printing thousands.
        ASSERT_EQ(NumberText::General(d, 17), printfG(d, 17)) << printfG(d, 17);
        ASSERT_EQ(NumberText::General(f, 9), printfG(f, 9)) << printfG(f, 17);
    }
}

TEST(NumberText, FixedEqualsTheShortestDigitsRule) {
    // Halves of the last place, values near them, and the run's magnitudes.
    eng::Random random(11);
    for (int k = 0; k < 6000; ++k) {
        // Runs from 0.005 at k = 0 to 59.995 at k = 5999. Few of these are exact in binary, so the
        // stored value lies slightly to one side of the half.
        const double half = (2 * k + 1) / 200.0;  // x.xx5
        const double values[] = {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9), k / 100.0,
                                 -half, static_cast<double>(random.range(0.0f, 60.0f)) / 3.0, k * 0.0199999};
        for (double v : values)
            for (int decimals : {0, 2}) {
                const float f = static_cast<float>(v);
                ASSERT_EQ(NumberText::Fixed(v, decimals), NumberText::FixedFromShortestDigits(v, false, decimals))
                    << printfG(v, 17) << " F" << decimals;
                // The flag says whose shortest digits count. Widened to double, 0.1f has the
                // shortest digits 0.10000000149011612, but as a float they are just 0.1.
                ASSERT_EQ(NumberText::Fixed(f, decimals),
                          NumberText::FixedFromShortestDigits(static_cast<double>(f), true, decimals))
                    << printfG(f, 9) << "f F" << decimals;
            }
    }
}

TEST(NumberText, FixedEdgeValues) {
    struct Case {
        double value;
        bool single;
        int decimals;
        const char* text;
    };
    // Halves go away from zero, so 0.125 gives 0.13 and 2.5 gives 3, and a result of zero loses
    // its minus. 2.675f is really about 2.67499995, yet it gives 2.68 because its shortest float
    // digits are 2.675.
    const Case cases[] = {
        {0.0, false, 2, "0.00"},   {-0.0, false, 2, "0.00"},     {-0.001, false, 2, "0.00"},
        {1e-7, true, 2, "0.00"},   {0.1, true, 2, "0.10"},        {2.675, true, 2, "2.68"},
        {0.125, false, 2, "0.13"}, {-0.125, false, 2, "-0.13"},   {1.5, true, 0, "2"},
        {2.5, false, 0, "3"},      {3e38, true, 0, "300000000000000000000000000000000000000"},
        {kInf, false, 2, "Infinity"}, {-kInf, true, 0, "-Infinity"}, {kNaN, false, 2, "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printfG(c.value, 17));
        // The value is stored as a double, and the cast back to float picks the float overload.
        EXPECT_EQ(c.single ? NumberText::Fixed(static_cast<float>(c.value), c.decimals) : NumberText::Fixed(c.value, c.decimals),
                  c.text);
    }
    EXPECT_EQ(NumberText::Fixed(1e300, 2), "1" + std::string(300, '0') + ".00");
}

TEST(NumberText, IntAndTheScaledFastPath) {
    // The smallest long long is included because its magnitude does not fit in a long long, so
    // simply negating it would overflow.
    for (long long v : {0LL, -1LL, 7LL, 2147483647LL, -2147483648LL, std::numeric_limits<long long>::min()})
        EXPECT_EQ(NumberText::Int(v), std::to_string(v));

    std::uint64_t scaled = 0;
    // 2.30891 with two decimals is 230.891 hundredths, rounded to 231. FixedText then puts the
    // point back, taking the sign as a separate argument and dropping it for zero.
    ASSERT_TRUE(NumberText::FixedScaled(2.30891, false, 2, scaled));
    EXPECT_EQ(scaled, 231u);
    EXPECT_EQ(NumberText::FixedText(scaled, false, 2), "2.31");
    EXPECT_EQ(NumberText::FixedText(5, true, 2), "-0.05");
    EXPECT_EQ(NumberText::FixedText(0, true, 2), "0.00");
    // A value at a half is left to the shortest digits.
    EXPECT_FALSE(NumberText::FixedScaled(0.125, false, 2, scaled));
    // NaN is refused as well, so the result has to be checked before `scaled` is used.
    EXPECT_FALSE(NumberText::FixedScaled(kNaN, false, 2, scaled));
}
