/*
 * Passes number formatting on to NumberText and rounds floats to int without overflow.
 */
#include "run_ui/TallyText.h"

#include <cmath>
#include <limits>
#include <string>

#include "data/NumberText.h"

std::string TallyText::Fixed(double value, int decimals) { return NumberText::Fixed(value, decimals); }

std::string TallyText::Fixed(float value, int decimals) { return NumberText::Fixed(value, decimals); }

std::string TallyText::Plain(float value) { return NumberText::Plain(value); }

std::string TallyText::Int(int value) { return NumberText::Int(value); }

int TallyText::RoundToInt(float value) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(static_cast<double>(value));
    // Written as a negated test so that NaN also returns here instead of reaching the cast.
    if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}
