#pragma once
#include <string>

// Number texts of the end-of-run tallies (through NumberText).
class TallyText {
public:
    // Fixed-point with `decimals` digits ("F0", "F2"), from the shortest
    // decimal that reads back as the same value (of its own precision),
    // rounded half away from zero; no group separators; "-0" never appears.
    static std::string Fixed(double value, int decimals);
    static std::string Fixed(float value, int decimals);
    // The plain text of a float: the shortest decimal that reads back as the
    // same float, without an exponent for whole values.
    static std::string Plain(float value);
    // Decimal digits of an int.
    static std::string Int(int value);
    // Nearest int, halves to the even neighbour; held to the int range.
    static int RoundToInt(float value);
};
