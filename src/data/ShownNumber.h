#pragma once
#include <cstdint>
#include <string>

// The text of a number shown on screen, rebuilt only when the shown digits
// change: a label written every step from a value that moves by less than its
// last digit costs a comparison, not a formatting.
class ShownNumber {
public:
    // NumberText::Fixed of the value.
    const std::string& Fixed(double value, int decimals) { return fixed(value, false, decimals); }
    const std::string& Fixed(float value, int decimals) { return fixed(static_cast<double>(value), true, decimals); }
    // NumberText::Int of the value.
    const std::string& Int(long long value);

    // The text last returned ("" before the first call).
    const std::string& text() const { return text_; }

private:
    const std::string& fixed(double value, bool single, int decimals);

    enum class Kind { None, Fixed, Int };
    Kind kind_ = Kind::None;
    bool single_ = false;
    bool negative_ = false;
    int decimals_ = 0;
    std::uint64_t shown_ = 0;
    long long int_ = 0;
    std::string text_;
};
