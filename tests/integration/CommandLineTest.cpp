// Reading the program's command line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/CommandLineOptions.h"

// A window's seed: --seed when given (0 included), else mixed from the
// launch's clock, so launches a moment apart differ; headless keeps 1.
TEST(CommandLine, AWindowSeedsFromTheClockUnlessToldTheSeed) {
    // The same options object and error string go through all the parses below, so these checks
    // also rely on a later parse not being disturbed by what an earlier one left behind.
    CommandLineOptions o;
    std::string error;
    // An empty list succeeds: outside headless mode no option is required, whereas --headless
    // alone is refused for want of a level or scene.
    ASSERT_TRUE(CommandLineOptions::parse({}, o, error));
    EXPECT_EQ(o.seed, 1u) << "the headless default";
    EXPECT_FALSE(o.seedGiven);
    // The clock reading is an argument of windowSeed rather than read inside it, which lets the
    // test fix the time and compare exact neighbours.
    const std::uint64_t now = 1766649600000000000ull;  // a clock reading in nanoseconds
    // Two calls with one reading must agree, so the mixing may keep no state between calls.
    EXPECT_EQ(o.windowSeed(now), o.windowSeed(now));
    // One nanosecond and one whole second are both tried. A mix that used only the part below a
    // second would pass this check and fail the next, and one that dropped the low digits would do
    // the opposite.
    EXPECT_NE(o.windowSeed(now), o.windowSeed(now + 1));
    EXPECT_NE(o.windowSeed(now), o.windowSeed(now + 1000000000ull));
    EXPECT_NE(o.windowSeed(now), 1u);

    // "1" equals the headless default and "0" looks like an unset value, so neither can be told
    // from "not given" by the number alone; seedGiven has to carry that fact.
    for (const char* given : {"1", "0", "77"}) {
        ASSERT_TRUE(CommandLineOptions::parse({"--seed", given}, o, error));
        EXPECT_TRUE(o.seedGiven);
        EXPECT_EQ(o.windowSeed(now), std::stoul(given));
        // Moving the clock by one changes nothing once a seed is given.
        EXPECT_EQ(o.windowSeed(now + 1), std::stoul(given));
    }
}

TEST(CommandLine, ReadsEveryOptionInBothForms) {
    CommandLineOptions o;
    std::string error;
    // The list mixes "--name value" with "--name=value". The seed 4294967295 is the largest
    // unsigned 32-bit value, so reading it through a signed 32-bit type would fail here.
    ASSERT_TRUE(CommandLineOptions::parse({"--headless", "--level", "highway", "--car=3", "--seed", "4294967295",
                                           "--seconds", "12.5", "--drive", "autopilot", "--autopilot-seconds=20",
                                           "--trace", "t.jsonl", "--log=l.txt", "--data-dir", "/tmp/d",
                                           "--no-traffic"},
                                          o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.level, "highway");
    EXPECT_EQ(o.car, 3);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.drive, "autopilot");
    EXPECT_DOUBLE_EQ(o.autopilotSeconds, 20);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.log, "l.txt");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.noTraffic);

    // Parsing again into the used object must put the fields back to their defaults; otherwise
    // headless, seed 4294967295 and car 3 would survive from the call above.
    ASSERT_TRUE(CommandLineOptions::parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_FALSE(o.car);
    // This leaves level set to "City", so that the next parse, which gives only a scene, shows the
    // old level being cleared. Keeping both would look like the pair that is refused as giving the
    // first scene twice.
    ASSERT_TRUE(CommandLineOptions::parse({"--level", "City"}, o, error));
    ASSERT_TRUE(CommandLineOptions::parse({"--headless", "--scene=1"}, o, error)) << error;
    EXPECT_EQ(o.scene, "1");
    EXPECT_TRUE(o.level.empty());
    // Help and version are accepted alone, without a level or scene.
    ASSERT_TRUE(CommandLineOptions::parse({"-h"}, o, error));
    EXPECT_TRUE(o.help);
    ASSERT_TRUE(CommandLineOptions::parse({"--version"}, o, error));
    EXPECT_TRUE(o.version);
}

TEST(CommandLine, BadArgumentsNameTheOption) {
    // One argument list and the complete message it must produce.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The rows surround their one fault with otherwise valid options, since an earlier complaint
    // would hide the one meant. Limits are tried just outside: seed 4294967296 is one above the
    // largest, and 1e-7 and 2e13 lie below 0.00001 and above 1e12. The long option is 5002 bytes
    // with its two dashes; the message shows its first 80, the dashes and 78 x's, then the full
    // size.
    const std::vector<Case> cases{
        {{"--fast"}, "unknown option --fast (see --help)"},
        {{"highway"}, "unexpected argument 'highway' (see --help)"},
        {{"--level"}, "option --level needs a value"},
        {{"--headless"}, "option --headless needs --level NAME or --scene NAME|INDEX"},
        {{"--headless", "--level", "highway", "--scene", "1"},
         "options --level and --scene both give the first scene; give one"},
        {{"--headless", "--scene="}, "option --scene: '' is not a scene name or build index"},
        {{"--scene", "MainMenu"}, "option --scene needs --headless"},
        {{"--headless", "--level", "highway", "--car", "-1"}, "option --car: '-1' is not a car number (0, 1, 2 ...)"},
        {{"--headless", "--level", "highway", "--car", "two"}, "option --car: 'two' is not a car number (0, 1, 2 ...)"},
        {{"--headless", "--level", "highway", "--seed", "4294967296"},
         "option --seed: '4294967296' is not a seed from 0 to 4294967295"},
        {{"--headless", "--level", "highway", "--seconds", "0"},
         "option --seconds: '0' is not a number of seconds from 0.00001 to 1e12"},
        {{"--headless", "--level", "highway", "--seconds", "nan"},
         "option --seconds: 'nan' is not a number of seconds from 0.00001 to 1e12"},
        // Beyond the clock either way, or not plainly a decimal number.
        {{"--headless", "--level", "highway", "--seconds", "1e-7"},
         "option --seconds: '1e-7' is not a number of seconds from 0.00001 to 1e12"},
        {{"--headless", "--level", "highway", "--seconds", "2e13"},
         "option --seconds: '2e13' is not a number of seconds from 0.00001 to 1e12"},
        {{"--headless", "--level", "highway", "--seconds", "1e308"},
         "option --seconds: '1e308' is not a number of seconds from 0.00001 to 1e12"},
        {{"--headless", "--level", "highway", "--seconds", "0x10"},
         "option --seconds: '0x10' is not a number of seconds from 0.00001 to 1e12"},
        {{"--headless", "--level", "highway", "--seconds", " 5"},
         "option --seconds: ' 5' is not a number of seconds from 0.00001 to 1e12"},
        {{"--headless", "--level", "highway", "--drive", "autopilot", "--autopilot-seconds", "1e-7"},
         "option --autopilot-seconds: '1e-7' is not a number of seconds from 0.00001 to 1e12"},
        {{"--headless", "--level", "highway", "--drive", "autopilot", "--autopilot-seconds", "2e13"},
         "option --autopilot-seconds: '2e13' is not a number of seconds from 0.00001 to 1e12"},
        {{"--" + std::string(5000, 'x')}, "unknown option --" + std::string(78, 'x') + "... (5002 bytes) (see --help)"},
        {{"--headless", "--level", "highway", "--no-traffic=yes"}, "option --no-traffic takes no value"},
        {{"--headless", "--level", "highway", "--autopilot-seconds", "5"},
         "option --autopilot-seconds needs --drive autopilot"},
        {{"--level", "highway", "--drive", "autopilot"}, "option --drive needs --headless"},
        {{"--level", "highway", "--no-traffic"}, "option --no-traffic needs --headless"},
    };
    for (const Case& c : cases) {
        // Fresh options and a fresh error string for each case keep a message from one row from
        // satisfying the next.
        CommandLineOptions o;
        std::string error;
        EXPECT_FALSE(CommandLineOptions::parse(c.args, o, error)) << c.error;
        // The whole text is compared, so a change of wording in the parser has to be made in the
        // table too.
        EXPECT_EQ(error, c.error);
    }
}
