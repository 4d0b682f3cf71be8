/*
 * Turns the text of the local ad networks' options into fields of AdOptions. handles() tests only
 * the name; parse() checks the value, using number() for the two numeric options, and writes the
 * matching fields. Bad input leaves the options untouched and comes back as false with a message.
 */
#include "ads/AdCommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"

namespace {
bool number(const std::string& v, double lo, double hi, double& out) {
    // Filtering the characters first keeps out forms strtod would accept: leading spaces,
    // hexadecimal, inf and nan.
    if (v.empty() || v.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    // strtod reports overflow through errno but never clears it, so a stale error would reject a
    // good value.
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    // The end check refuses a partly read value: "1e" stops after the 1. Both bounds are
    // inclusive.
    if (errno != 0 || end != v.c_str() + v.size() || !std::isfinite(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}
}  // namespace

bool AdCommandLine::handles(const std::string& option) {
    return option == "--ad-fill" || option == "--ad-latency" || option == "--ad-fail";
}

bool AdCommandLine::parse(const std::string& option, const std::string& value, eng::AdOptions& out,
                          std::string& error) {
    auto bad = [&](const char* what) {
        error = "option " + option + ": '" + eng::clipped(value) + "' is not " + what;
        return false;
    };
    double d = 0;
    if (option == "--ad-fill") {
        if (!number(value, 0, 1, d)) return bad("a fill rate from 0 to 1");
        out.fill = static_cast<float>(d);
    } else if (option == "--ad-latency") {
        if (!number(value, 0, 3600, d)) return bad("a number of seconds from 0 to 3600");
        out.latency = d;
    } else if (option == "--ad-fail") {
        // Each word sets both flags, so a repeated option fully replaces the earlier choice.
        if (value == "none") {
            out.failLoad = out.failShow = false;
        } else if (value == "load") {
            out.failLoad = true;
            out.failShow = false;
        } else if (value == "show") {
            out.failLoad = false;
            out.failShow = true;
        } else if (value == "both") {
            out.failLoad = out.failShow = true;
        } else {
            return bad("none, load, show or both");
        }
    } else {
        error = "unknown option " + eng::clipped(option);
        return false;
    }
    return true;
}

const char* AdCommandLine::usage() {
    return "  --ad-fill F            chance (0 to 1) that a local ad load is served (default 1)\n"
           "  --ad-latency S         seconds from an ad load to its outcome (default 1)\n"
           "  --ad-fail WHAT         none, load, show or both: which ad operations fail (default none)\n";
}
