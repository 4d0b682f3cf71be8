#pragma once
#include <cstdint>
#include <string>

// The game's number texts, one formatter for every place that turns a number
// into text: the run screen, the tallies and the headless trace. Each gives
// exactly the digits of the formatting it replaces (std::to_string, printf's
// "%.*g", the tallies' fixed-point rule) without float std::to_chars, so it
// builds on both standard libraries. Common values take an integer-only fast
// path; the rest falls back to snprintf / strtod with the same result.
class NumberText {
public:
    // Decimal digits of an integer, as std::to_string writes them.
    static std::string Int(long long value);
    static void AppendInt(std::string& out, long long value);

    // The tallies' fixed point with `decimals` digits ("F0", "F2"): from the
    // shortest decimal that reads back as the same value (of its own
    // precision), rounded half away from zero; no group separators; "-0"
    // never appears; "NaN", "Infinity", "-Infinity".
    static std::string Fixed(double value, int decimals);
    static std::string Fixed(float value, int decimals);
    // The plain text of a float: the shortest decimal that reads back as the
    // same float, without an exponent for whole values.
    static std::string Plain(float value);

    // printf's "%.*g" of `value` with `precision` significant digits.
    static std::string General(double value, int precision);
    static void AppendGeneral(std::string& out, double value, int precision);

    // What Fixed shows, as an integer: |value| x 10^decimals rounded as Fixed
    // rounds it. False when that cannot be told without the shortest digits
    // (a value within rounding error of a half, or out of range): then only
    // Fixed gives the text.
    static bool FixedScaled(double value, bool single, int decimals, std::uint64_t& scaled);
    // The text of a FixedScaled result; `negative` is the value's sign.
    static std::string FixedText(std::uint64_t scaled, bool negative, int decimals);
    // Fixed always through the shortest digits (the reference of the fast path).
    static std::string FixedFromShortestDigits(double value, bool single, int decimals);
};
