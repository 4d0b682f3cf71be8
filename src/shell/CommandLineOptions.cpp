/*
 * Turns argument strings into a filled options object, or into one message saying what is wrong.
 * parse() works in two stages: a loop that splits each argument, converts its value and stores it,
 * then checks on combinations, which wait until the loop is over so that the order of the options
 * does not matter. The number readers are stricter than the C library calls they use and write
 * their result on success alone. windowSeed() is for use after parsing and depends on the flag
 * that records whether a seed was given.
 */
#include "shell/CommandLineOptions.h"

#include "ads/AdCommandLine.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Whole decimal number without sign, within [0, max].
bool parseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
    // 20 digits are enough for the largest 64-bit value, 18446744073709551615; longer text is
    // refused even if the extra digits are leading zeros.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull() leaves errno alone on success, so an old value must be cleared for the overflow
    // test below to mean anything: 99999999999999999999 passes the digit check and then sets
    // ERANGE.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

// A 64-bit mix (SplitMix64's finaliser): clock readings a few ticks apart
// give unrelated seeds.
std::uint64_t mix(std::uint64_t z) {
    // Unsigned arithmetic wraps, as the mix needs. Each step can be undone (the multipliers are
    // odd), so different inputs give different 64-bit results.
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The clock counts ticks of 1/600000 s in 64 bits: a limit must be at least a
// few ticks long and well within what the tick count holds.
constexpr double kMinSeconds = 0.00001;
constexpr double kMaxSeconds = 1e12;

// A plain decimal number of seconds ("30", "0.5", "1e9") within the clock's range.
bool parseSeconds(const std::string& text, double& out) {
    // The form is checked by hand because strtod() alone would also take leading spaces, a sign,
    // "inf", "nan" and hexadecimal. For "1.5e3" the mantissa counts 2 digits, the exponent 1, and
    // i ends at 5, the text's length.
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits may stand on either side of the point, so "5." and ".5" pass while "." does not.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    const double v = std::strtod(text.c_str(), nullptr);
    // Text of the right form can still be out of range: "1e999" becomes infinity and "0" is below
    // the minimum; both are refused.
    if (!(v >= kMinSeconds && v <= kMaxSeconds)) return false;
    out = v;
    return true;
}

}  // namespace

int CommandLineOptions::fail(std::ostream& err, const std::string& message, int status) {
    err << "overtake: " << message << "\n";
    return status;
}

std::string CommandLineOptions::usage() {
    return "Usage:\n"
           "  overtake                      open the window at the start screen\n"
           "  overtake --level NAME         open a scene in the window\n"
           "  overtake --headless --level NAME [options]\n"
           "                                run one level without window or sound\n"
           "  overtake --headless --scene NAME|INDEX [options]\n"
           "                                start at any scene and follow the scene changes\n"
           "\n"
           "Options:\n"
           "  --headless             no window, no sound, fixed 1/60 s frames\n"
           "  --level NAME           scene name (any case); headless: a level\n"
           "  --scene NAME|INDEX     headless: the scene to start at (0 splash, 1 menu, 2 on levels)\n"
           "  --car N                catalogue car to drive (default: the saved selection)\n"
           "  --seed N               random seed, 0 to 4294967295 (default: 1 headless,\n"
           "                         from the clock in a window)\n"
           "  --seconds S            end a headless run after S seconds of frames (default 600)\n"
           "  --drive FILE|autopilot input script (JSON Lines) or the built-in driver\n"
           "  --autopilot-seconds S  seconds the autopilot dodges before it lets the car crash (default 90)\n"
           "  --trace FILE           write the run's state per fixed step (JSON Lines; window too)\n"
           "  --log FILE             write every engine log line to FILE\n"
           "  --data-dir DIR         folder of prefs.sqlite (default $XDG_DATA_HOME/overtake\n"
           "                         or ~/.local/share/overtake)\n"
           "  --no-traffic           place and spawn no traffic cars\n" +
           std::string(AdCommandLine::usage()) +
           "  --help                 this text\n"
           "  --version              the program's version\n"
           "\n"
           "A headless run prints one JSON object with the run's figures on stdout.\n"
           "Exit status: 0 done, 1 no window could be opened, 2 bad command line or input.\n";
}

bool CommandLineOptions::parse(const std::vector<std::string>& args, CommandLineOptions& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse stays in out.
    out = CommandLineOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            const std::size_t eq = name.find('=');
            // The split is at the first '=', so "--log=a=b" gives the name --log and the value
            // "a=b".
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = "option " + eng::clipped(name) + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        auto value = [&](std::string& target) {
            // "--level=" counts as having a value, an empty one; the text options below test for
            // that themselves.
            if (inlineValue) {
                target = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = "option " + eng::clipped(name) + " needs a value";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option. The next
            // argument is taken as it is, even if it starts with a dash.
            target = args[++i];
            return true;
        };
        auto bad = [&](const std::string& v, const std::string& what) {
            error = "option " + name + ": '" + eng::clipped(v) + "' is not " + what;
            return false;
        };

        std::string v;
        if (name == "--help" || name == "-h") {
            if (!flag(out.help)) return false;
        } else if (name == "--version") {
            if (!flag(out.version)) return false;
        } else if (name == "--headless") {
            if (!flag(out.headless)) return false;
        } else if (name == "--no-traffic") {
            if (!flag(out.noTraffic)) return false;
        } else if (name == "--level") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a scene name");
            out.level = v;
        } else if (name == "--scene") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a scene name or build index");
            out.scene = v;
        } else if (name == "--car") {
            if (!value(v)) return false;
            unsigned long long n = 0;
            // The limit is the largest int, so the cast below loses nothing.
            if (!parseUnsigned(v, static_cast<unsigned long long>(std::numeric_limits<int>::max()), n))
                return bad(v, "a car number (0, 1, 2 ...)");
            out.car = static_cast<int>(n);
        } else if (name == "--seed") {
            if (!value(v)) return false;
            unsigned long long n = 0;
            if (!parseUnsigned(v, std::numeric_limits<std::uint32_t>::max(), n))
                return bad(v, "a seed from 0 to 4294967295");
            out.seed = static_cast<std::uint32_t>(n);
            // Tells --seed 1 apart from the default of 1, which windowSeed() needs.
            out.seedGiven = true;
        } else if (name == "--seconds") {
            if (!value(v)) return false;
            if (!parseSeconds(v, out.seconds)) return bad(v, "a number of seconds from 0.00001 to 1e12");
            out.secondsGiven = true;
        } else if (name == "--autopilot-seconds") {
            if (!value(v)) return false;
            if (!parseSeconds(v, out.autopilotSeconds))
                return bad(v, "a number of seconds from 0.00001 to 1e12");
            out.autopilotSecondsGiven = true;
        } else if (name == "--drive") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a script file or 'autopilot'");
            out.drive = v;
        } else if (name == "--trace") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a file name");
            out.trace = v;
        } else if (name == "--log") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a file name");
            out.log = v;
        } else if (name == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a folder");
            out.dataDir = v;
        } else if (AdCommandLine::handles(name)) {
            if (!value(v) || !AdCommandLine::parse(name, v, out.ads, error)) return false;
        } else if (name.rfind("-", 0) == 0) {
            error = "unknown option " + eng::clipped(name) + " (see --help)";
            return false;
        } else {
            error = "unexpected argument '" + eng::clipped(name) + "' (see --help)";
            return false;
        }
    }
    // Help and version skip the combination checks below, but a bad option anywhere in the
    // arguments has already failed: "--help --bogus" is an error.
    if (out.help || out.version) return true;

    if (!out.headless) {
        // Holds the first offending option in the order of this chain, so the message names one
        // option even when several are given.
        const char* headlessOnly = nullptr;
        if (!out.drive.empty()) headlessOnly = "--drive";
        else if (out.secondsGiven) headlessOnly = "--seconds";
        else if (out.noTraffic) headlessOnly = "--no-traffic";
        else if (!out.scene.empty()) headlessOnly = "--scene";
        else if (out.autopilotSecondsGiven) headlessOnly = "--autopilot-seconds";
        if (headlessOnly) {
            error = std::string("option ") + headlessOnly + " needs --headless";
            return false;
        }
    } else if (out.level.empty() && out.scene.empty()) {
        error = "option --headless needs --level NAME or --scene NAME|INDEX";
        return false;
    } else if (!out.level.empty() && !out.scene.empty()) {
        error = "options --level and --scene both give the first scene; give one";
        return false;
    }
    // Without --headless the option was refused above, so this catches headless runs with a script
    // or with no driver.
    if (out.autopilotSecondsGiven && out.drive != "autopilot") {
        error = "option --autopilot-seconds needs --drive autopilot";
        return false;
    }
    return true;
}

std::uint32_t CommandLineOptions::windowSeed(std::uint64_t clockTicks) const {
    if (seedGiven) return seed;
    // Keeps the upper 32 of the 64 mixed bits; the same clock reading gives the same seed.
    return static_cast<std::uint32_t>(mix(clockTicks) >> 32);
}
