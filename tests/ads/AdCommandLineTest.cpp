// The local ad networks' command-line options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLineOptions.h"

namespace {

// Each row is parsed into new options, so nothing carries over between rows. The empty row fixes
// the defaults: fill 1, latency 1 and no forced failures.
TEST(AdCommandLine, SetsFillLatencyAndFailuresOrNamesTheBadValue) {
    struct Case {
        std::vector<std::string> args;
        float fill;
        double latency;
        bool failLoad, failShow;
        const char* error;  // "" when the line is good
    };
    // The row with both and then none shows that a repeated option takes its last value and that
    // none clears both flags. The nan row matters because NaN compares false with either limit, so
    // a check for values below 0 or above 1 would let it through.
    const Case cases[] = {
        {{}, 1, 1, false, false, ""},
        {{"--ad-fill", "0.25", "--ad-latency=0"}, 0.25f, 0, false, false, ""},
        {{"--ad-fail", "load"}, 1, 1, true, false, ""},
        {{"--ad-fail", "show"}, 1, 1, false, true, ""},
        {{"--ad-fail", "both", "--ad-fail", "none"}, 1, 1, false, false, ""},
        {{"--ad-fill", "1.5"}, 1, 1, false, false, "option --ad-fill: '1.5' is not a fill rate from 0 to 1"},
        {{"--ad-fill", "nan"}, 1, 1, false, false, "option --ad-fill: 'nan' is not a fill rate from 0 to 1"},
        {{"--ad-latency", "-1"}, 1, 1, false, false,
         "option --ad-latency: '-1' is not a number of seconds from 0 to 3600"},
        {{"--ad-fail", "sometimes"}, 1, 1, false, false,
         "option --ad-fail: 'sometimes' is not none, load, show or both"},
        {{"--ad-fill"}, 1, 1, false, false, "option --ad-fill needs a value"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        CommandLineOptions o;
        std::string error;
        const bool ok = CommandLineOptions::parse(c.args, o, error);
        // Compared for good rows too, where the text must stay empty.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ok, std::string(c.error).empty());
        // The values in a bad row are fillers; what a failed parse leaves in the options is not
        // tested.
        if (!ok) continue;
        EXPECT_EQ(o.ads.fill, c.fill);
        EXPECT_EQ(o.ads.latency, c.latency);
        EXPECT_EQ(o.ads.failLoad, c.failLoad);
        EXPECT_EQ(o.ads.failShow, c.failShow);
    }
    EXPECT_NE(CommandLineOptions::usage().find("--ad-fill F"), std::string::npos);
}

}  // namespace
