#include "run_ui/TallyText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The shortest significant digits of |value| that read back as the same
// number (as a float when `single`), and where the decimal point goes:
// |value| = 0.DIGITS x 10^point.
void shortestDigits(double value, bool single, std::string& digits, int& point) {
    const double v = std::fabs(value);
    char buf[64];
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
    point = std::atoi(s.c_str() + e + 1) + 1;
}

std::string fixed(double value, bool single, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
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
    const char next = keep >= 0 && static_cast<std::size_t>(keep) < digits.size() ? digits[static_cast<std::size_t>(keep)] : '0';
    if (next >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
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
    if (decimals > 0) out += "." + kept.substr(whole);
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) out.insert(out.begin(), '-');
    return out;
}

}  // namespace

std::string TallyText::Fixed(double value, int decimals) { return fixed(value, false, decimals); }

std::string TallyText::Fixed(float value, int decimals) { return fixed(static_cast<double>(value), true, decimals); }

std::string TallyText::Plain(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string digits;
    int point = 0;
    shortestDigits(static_cast<double>(value), true, digits, point);
    const int decimals = static_cast<int>(digits.size()) - point;
    return fixed(static_cast<double>(value), true, decimals > 0 ? decimals : 0);
}

std::string TallyText::Int(int value) { return std::to_string(value); }

int TallyText::RoundToInt(float value) {
    const double r = std::nearbyint(static_cast<double>(value));
    if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}
