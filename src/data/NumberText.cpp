/*
 * Turns numbers into text by a fast route and a slower fallback. Fixed point first asks
 * FixedScaled for a rounded integer, which FixedText then lays out; a value too close to a half,
 * or too large, goes through its shortest round-trip digits instead. The %g form first tries exact
 * 128-bit integer arithmetic and leaves to snprintf what does not fit. The tables are constant, so
 * calls share no changing state.
 */
#include "data/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using u128 = unsigned __int128;

// Indexed by the number of decimals, so kMaxFastDecimals must stay the last index.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kMaxFastDecimals = 9;

// Holds 10^0 to 10^38. The next power would overflow 128 bits, so the table cannot grow.
struct Pow10Table {
    u128 value[39];
    constexpr Pow10Table() : value() {
        value[0] = 1;
        for (int i = 1; i < 39; ++i) value[i] = value[i - 1] * 10;
    }
};
constexpr Pow10Table kPow10Int;

// Position of the highest set bit: 0 gives 0, 1 gives 1, 10 gives 4. The clz builtin is undefined
// for 0, hence both tests.
int bitLength(u128 v) {
    const std::uint64_t high = static_cast<std::uint64_t>(v >> 64);
    const std::uint64_t low = static_cast<std::uint64_t>(v);
    if (high) return 128 - __builtin_clzll(high);
    return low ? 64 - __builtin_clzll(low) : 0;
}

// ---------------------------------------------------------------- the tallies' rule, exactly

// The shortest significant digits of |value| that read back as the same
// number (as a float when `single`), and where the decimal point goes:
// |value| = 0.DIGITS x 10^point.
void shortestDigits(double value, bool single, std::string& digits, int& point) {
    const double v = std::fabs(value);
    char buf[64];
    // Tries ever longer texts until one reads back equal. 17 digits are enough for a double, so
    // buf holds a match when the loop ends.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
        const bool same = single ? std::strtof(buf, nullptr) == static_cast<float>(v) : std::strtod(buf, nullptr) == v;
        if (same) break;
    }
    // buf is "d.ddde+XX" (or "de+XX").
    const std::string s(buf);
    const std::size_t e = s.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    // The printed exponent counts from after the first digit, point from before it: 12.5 prints as
    // 1.25e+01, giving digits "125" and point 2.
    point = std::atoi(s.c_str() + e + 1) + 1;
}

// Rounds the decimal text, not the binary value. 0.125 to 2 places has digits "125" and point 0:
// it keeps "12", the dropped 5 makes it "13", and padding to "013" gives "0.13".
std::string fixedFromShortest(double value, bool single, int decimals) {
    std::string digits;
    int point = 0;
    shortestDigits(value, single, digits, point);

    // Every digit up to `decimals` places, plus the first one dropped.
    const int keep = point + decimals;  // digits kept, counted from the 10^(point-1) place
    std::string kept;
    if (keep > 0) {
        kept = digits.substr(0, static_cast<std::size_t>(keep) < digits.size() ? static_cast<std::size_t>(keep) : digits.size());
        kept.append(static_cast<std::size_t>(keep) - kept.size(), '0');
    }
    // With keep at 0 the first digit itself decides, so 0.5 to no places gives "1". Below 0 the
    // value is under a tenth of the last place and rounds to zero.
    const char next = keep >= 0 && static_cast<std::size_t>(keep) < digits.size() ? digits[static_cast<std::size_t>(keep)] : '0';
    if (next >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        // Carries through nines: 9.99 to 1 place keeps "99", which turns to "00" and gains a
        // leading 1, so the text is "10.0".
        for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) kept[static_cast<std::size_t>(i)] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    // Leading zeros so there is one integer digit and `decimals` after the point.
    const std::size_t minimum = static_cast<std::size_t>(decimals) + 1;
    if (kept.size() < minimum) kept.insert(kept.begin(), minimum - kept.size(), '0');

    const std::size_t whole = kept.size() - static_cast<std::size_t>(decimals);
    std::string out = kept.substr(0, whole);
    const std::size_t firstNonZero = out.find_first_not_of('0');
    out = firstNonZero == std::string::npos ? "0" : out.substr(firstNonZero);
    if (decimals > 0) {
        out += '.';
        out.append(kept, whole, std::string::npos);
    }
    // Tests the rounded digits rather than value, so -0.001 to 2 places gives "0.00" without a
    // sign.
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) out = '-' + out;
    return out;
}

std::string fixed(double value, bool single, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    std::uint64_t scaled = 0;
    if (NumberText::FixedScaled(value, single, decimals, scaled)) return NumberText::FixedText(scaled, value < 0, decimals);
    return fixedFromShortest(value, single, decimals);
}

// ---------------------------------------------------------------- printf's %g, exactly

// round-half-even(m x 2^e x 10^k), when it fits in 128-bit arithmetic.
bool scaleRound(std::uint64_t m, int e, int k, u128& out) {
    // Keeps k inside the power table and the shifts below the 128-bit width.
    if (k > 38 || k < -38 || e > 70 || e < -125) return false;
    u128 num = m;
    const int mBits = bitLength(num);
    if (k >= 0) {
        // A product has at most as many bits as its factors together, so this test comes before
        // the multiplication and rules out overflow.
        if (mBits + bitLength(kPow10Int.value[k]) + (e > 0 ? e : 0) > 126) return false;
        num *= kPow10Int.value[k];
        if (e > 0) num <<= e;
        if (e >= 0) {
            out = num;
            return true;
        }
        // A power-of-two divisor: shift and look at the bits shifted out.
        const int shift = -e;
        // A tie goes to the even neighbour: 5 shifted by 1 leaves q = 2 with a remainder of
        // exactly half and stays 2, while 7 leaves q = 3 and becomes 4.
        const u128 q = num >> shift;
        const u128 r = num & ((u128(1) << shift) - 1);
        const u128 half = u128(1) << (shift - 1);
        out = q + ((r > half || (r == half && (q & 1))) ? 1 : 0);
        return true;
    }
    if (e > 0) {
        if (mBits + e > 126) return false;
        num <<= e;
    }
    u128 den = kPow10Int.value[-k];
    if (e < 0) {
        if (bitLength(den) - e > 126) return false;
        den <<= -e;
    }
    const u128 q = num / den;
    const u128 r = num % den;
    // Doubling cannot overflow: den is at most 10^38 or 126 bits long, and r is smaller than den.
    const u128 twice = r * 2;
    out = q + ((twice > den || (twice == den && (q & 1))) ? 1 : 0);
    return true;
}

// "%.*g" of a finite, non-zero value by exact integer arithmetic; false when
// the value is out of its range (then snprintf writes it).
bool generalExact(std::string& out, double value, int precision) {
    // Callers pass a precision of at least 1. Up to 17 digits also fit the 64-bit cast below.
    if (precision > 17) return false;
    const double a = std::fabs(value);
    int e2 = 0;
    const double m0 = std::frexp(a, &e2);
    // A double has 53 significant bits, so this is an exact integer and a = m x 2^e.
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(m0, 53));
    int e = e2 - 53;
    // Dropping zero bits lets more values fit scaleRound: 0.75 becomes m = 3, e = -2. The loop
    // would never end for zero, which is why the caller handles it first.
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    int x = static_cast<int>(std::floor(std::log10(a)));
    const u128 low = kPow10Int.value[precision - 1];
    const u128 high = kPow10Int.value[precision];
    u128 n = 0;
    // The logarithm can be one off near a power of ten, and rounding can add a digit. 9.99 at
    // precision 2 first gives 100, which is too long, so x rises to 1 and n becomes 10.
    for (int tries = 0;; ++tries) {
        if (tries == 4 || !scaleRound(m, e, precision - 1 - x, n)) return false;
        if (n < low)
            --x;
        else if (n >= high)
            ++x;
        else
            break;
    }

    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(n)).ptr;
    int count = static_cast<int>(end - digits);  // == precision
    // Trailing zeros never show.
    while (count > 1 && digits[count - 1] == '0') --count;

    if (std::signbit(value)) out += '-';
    // The %g rule: plain notation for exponents from -4 up to precision - 1. At precision 6,
    // 100000 stays plain but 1000000 becomes "1e+06".
    if (x < precision && x >= -4) {
        if (x >= 0) {
            const int whole = x + 1;
            // Puts back the integer zeros stripped above: 1200 has the digits "12" and a whole
            // part of 4 places.
            if (count <= whole) {
                out.append(digits, static_cast<std::size_t>(count));
                out.append(static_cast<std::size_t>(whole - count), '0');
            } else {
                out.append(digits, static_cast<std::size_t>(whole));
                out += '.';
                out.append(digits + whole, static_cast<std::size_t>(count - whole));
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-x - 1), '0');
            out.append(digits, static_cast<std::size_t>(count));
        }
        return true;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out += 'e';
    out += x < 0 ? '-' : '+';
    const int ax = x < 0 ? -x : x;
    if (ax < 10) out += '0';
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, ax);
    out.append(buf, r.ptr);
    return true;
}

}  // namespace

std::string NumberText::Int(long long value) {
    std::string out;
    AppendInt(out, value);
    return out;
}

void NumberText::AppendInt(std::string& out, long long value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

std::string NumberText::Fixed(double value, int decimals) { return fixed(value, false, decimals); }

// The float flag matters after widening: 0.1f to 9 places gives 0.100000000, not the widened
// value's 0.100000001.
std::string NumberText::Fixed(float value, int decimals) { return fixed(static_cast<double>(value), true, decimals); }

std::string NumberText::Plain(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string digits;
    int point = 0;
    shortestDigits(static_cast<double>(value), true, digits, point);
    // Digits beyond the decimal point: 12.5 gives 3 - 2 = 1, while 1200 gives 2 - 4 and so no
    // decimals.
    const int decimals = static_cast<int>(digits.size()) - point;
    return fixed(static_cast<double>(value), true, decimals > 0 ? decimals : 0);
}

std::string NumberText::General(double value, int precision) {
    std::string out;
    AppendGeneral(out, value, precision);
    return out;
}

void NumberText::AppendGeneral(std::string& out, double value, int precision) {
    if (precision < 1) precision = 1;
    if (value == 0 && precision <= 17) {
        out += std::signbit(value) ? "-0" : "0";
        return;
    }
    if (std::isfinite(value) && generalExact(out, value, precision)) return;
    char buf[64];
    // snprintf returns the length it needed even when the text was cut, so a long text is written
    // again into a buffer of that size plus the terminator.
    const int n = std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<std::size_t>(n));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*g", precision, value);
    big.resize(static_cast<std::size_t>(n));
    out += big;
}

bool NumberText::FixedScaled(double value, bool single, int decimals, std::uint64_t& scaled) {
    if (!std::isfinite(value) || decimals < 0 || decimals > kMaxFastDecimals) return false;
    const double a = std::fabs(value);
    const double s = a * kPow10[decimals];
    if (!(s < 4503599627370496.0)) return false;  // 2^52: every integer and half below it is exact
    const double whole = std::floor(s);
    const double frac = s - whole;
    // The shortest digits lie within half a unit in the last place of the
    // value (of a float when `single`), and s is rounded once more: within
    // that distance of a half the shortest digits alone decide.
    int exponent = 0;
    std::frexp(a, &exponent);
    // The spacing of floats or doubles near a, with the smallest subnormal as its floor.
    const double ulp = single ? std::ldexp(1.0, exponent - 24 > -149 ? exponent - 24 : -149)
                              : std::ldexp(1.0, exponent - 53 > -1074 ? exponent - 53 : -1074);
    int scaledExponent = 0;
    std::frexp(s, &scaledExponent);
    const double margin = ulp * kPow10[decimals] + std::ldexp(1.0, scaledExponent - 52);
    // 0.125 to 2 places scales to 12.5 and is refused here; 1.26 to 1 place scales to 12.6 and
    // gives 13.
    if (std::fabs(frac - 0.5) <= margin) return false;
    scaled = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
    return true;
}

std::string NumberText::FixedFromShortestDigits(double value, bool single, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fixedFromShortest(value, single, decimals < 0 ? 0 : decimals);
}

std::string NumberText::FixedText(std::uint64_t scaled, bool negative, int decimals) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, scaled).ptr;
    const std::size_t count = static_cast<std::size_t>(end - digits);
    const std::size_t places = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
    std::string out;
    out.reserve(count + places + 3);
    if (negative && scaled != 0) out += '-';
    // Fills up with zeros when there is no integer digit: 5 with 2 places gives "0.05", and 1250
    // takes the path below to "12.50".
    if (count <= places) {
        out += "0.";
        out.append(places - count, '0');
        out.append(digits, count);
        return out;
    }
    out.append(digits, count - places);
    if (places > 0) {
        out += '.';
        out.append(digits + (count - places), places);
    }
    return out;
}
