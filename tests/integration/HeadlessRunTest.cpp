// Whole headless runs of the real program, each in a fresh data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Files.h"

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

// What one run of the program left: its exit status and its two output streams. Status -1 means
// there was no normal exit.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// A temporary folder for one test, removed afterwards.
class HeadlessRunTest : public ::testing::Test {
protected:
    // TMPDIR is used only when set and not empty. mkdtemp writes the chosen name over the X's in
    // place, so the pattern has to be a writable string, and dir_ is taken from it after the call.
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/overtake-it-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // The error_code form of remove_all does not throw on a file that cannot be deleted, so
    // cleaning up does not fail the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Runs the program with `args`; `env` goes before it (e.g. "env -u DISPLAY").
    Result run(const std::vector<std::string>& args, const std::string& env = "") {
        // The counter gives runs within one test separate output files. It is raised at its second
        // use, so a run's out and err files share a number.
        static int n = 0;
        const fs::path out = path("out" + std::to_string(n));
        const fs::path err = path("err" + std::to_string(n++));
        // Program and arguments are quoted for the shell, while `env` is not: it has to split into
        // a command and its own arguments.
        std::string cmd = env + (env.empty() ? "" : " ") + testsupport::shellQuote(OVERTAKE_BINARY);
        for (const std::string& a : args) cmd += " " + testsupport::shellQuote(a);
        // Input comes from /dev/null, so the program can never wait for a terminal.
        cmd += " >" + testsupport::shellQuote(out.string()) + " 2>" + testsupport::shellQuote(err.string()) + " </dev/null";
        // std::system returns a wait status, not the exit code; the macros below take the code
        // out, and only after a normal exit.
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    // A headless run in `data` (a folder under the test's one).
    Result headless(const std::string& data, std::vector<std::string> args) {
        // The caller's arguments follow these. The bad data folder case relies on that by passing
        // a second --data-dir, which has to win over this one.
        std::vector<std::string> all{"--headless", "--data-dir", path(data).string()};
        all.insert(all.end(), args.begin(), args.end());
        return run(all);
    }

    // Standard output must be exactly one line of JSON. The two checks do not stop the function,
    // so a failed run still goes on to the parser, which throws when there is no valid JSON.
    static nlohmann::json summary(const Result& r) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        return nlohmann::json::parse(r.out);
    }

    fs::path dir_;
};

// Picks the lines that begin with the error tag; the same tag later in a line does not count.
std::vector<std::string> errorLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[error]", 0) == 0) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(HeadlessRunTest, ACrashPaysTheCashIntoTheBankOnceAndStoresTheBestScore) {
    // The level is given in capitals and reported below as "highway", so names match whatever
    // their case. No seed is given, so both runs of this list use the headless default and play
    // out alike.
    const std::vector<std::string> args{"--level", "HIGHWAY", "--drive", "autopilot", "--autopilot-seconds", "25",
                                        "--seconds", "120"};
    const nlohmann::json first = summary(headless("data", args));
    // The payment checks below need a crash, so the test stops here without one.
    ASSERT_TRUE(first["crashed"].get<bool>()) << first;
    EXPECT_EQ(first["level"], "highway");
    EXPECT_EQ(first["car"], 0);
    const int cash = first["totalCash"].get<int>();
    const float score = first["finalScore"].get<float>();
    EXPECT_GT(cash, 0);
    EXPECT_GT(score, 0);
    // A first launch resets the bank to 0; the tally then pays the run's cash once.
    EXPECT_EQ(first["MoneyInBank"], cash);
    // The float score is stored as a whole number by truncation: 812.9 would be kept as 812.
    EXPECT_EQ(first["highScore"], static_cast<int>(score));
    {
        // The inner block closes this store before the second run opens the same file. The default
        // of -1 tells a key that was never written from a stored 0.
        eng::Log log;
        auto store = eng::SqlitePrefStore::open(path("data/prefs.sqlite").string(), log);
        EXPECT_EQ(store->getInt("MoneyInBank", -1), cash);
        EXPECT_EQ(store->getInt("highwayHighScore", -1), static_cast<int>(score));
        EXPECT_EQ(store->getInt("FirstGameRun", 0), 1);
    }

    // The same run again on the saved store: paid again, and an equal score is no new record.
    const nlohmann::json second = summary(headless("data", args));
    // Equal cash shows that the run was repeated, so the bank must hold exactly twice the amount:
    // with 300 earned, 300 and then 600.
    EXPECT_EQ(second["totalCash"], cash);
    EXPECT_EQ(second["MoneyInBank"], 2 * cash);
    EXPECT_EQ(second["highScore"], static_cast<int>(score));
}

TEST_F(HeadlessRunTest, TheSameSeedRepeatsTraceAndSummaryExactly) {
    // Runs one seed in a data folder of its own and returns the summary and the trace. Separate
    // folders matter, since the bank appears in the summary and would carry over from a shared
    // store.
    auto once = [&](const std::string& name, const std::string& seed, const std::string& start = "--level=highway") {
        const Result r = headless(name, {start, "--drive", "autopilot", "--autopilot-seconds", "15", "--seconds", "40",
                                         "--seed", seed, "--trace", path(name + ".trace").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return std::make_pair(r.out, readFile(path(name + ".trace")));
    };
    const auto a = once("a", "7");
    const auto b = once("b", "7");
    // Two empty traces would compare equal and prove nothing.
    ASSERT_FALSE(a.second.empty());
    EXPECT_EQ(a.first, b.first);
    // The comparison stands inside EXPECT_TRUE so that a failure prints a short message and not
    // two entire traces.
    EXPECT_TRUE(a.second == b.second) << "traces of the same seed differ";
    // Another seed must change the trace; a program that ignored its seed would pass the checks
    // above.
    const auto c = once("c", "8");
    EXPECT_FALSE(a.second == c.second) << "the seed changes nothing";
    // Started with --scene at the same level, by index or by name, it is the same run.
    for (const std::string start : {"--scene=2", "--scene=HIGHWAY"}) {
        // substr(8) drops "--scene=", giving the folders "d2" and "dHIGHWAY". Both runs are
        // compared with the first one, which used --level.
        const auto d = once("d" + start.substr(8), "7", start);
        EXPECT_EQ(a.first, d.first) << start;
        EXPECT_TRUE(a.second == d.second) << start << ": the trace differs from --level's";
    }

    // One line per fixed step with the documented fields.
    std::istringstream in(a.second);
    std::string line;
    std::int64_t steps = 0;
    while (std::getline(in, line)) {
        const nlohmann::json j = nlohmann::json::parse(line);
        // The counter rises before the comparison, so the first line must be step 1 and no number
        // may be missing or repeated.
        ASSERT_EQ(j["step"], ++steps);
        ASSERT_EQ(j["scene"], "highway");
        for (const char* key : {"t", "actualSpeed", "isDoubleSpeed", "RPM", "currentGear", "maxSpeed", "x", "z",
                                "moveHorizontal", "distTraveled", "finalScore", "totalHighSpeed", "totalOvertakes",
                                "overtakesCounter", "checkpointsCount", "checkpointsCash", "traffic", "isGameEnded"})
            ASSERT_TRUE(j.contains(key)) << key;
    }
    // The summary's step count must equal the number of trace lines.
    EXPECT_EQ(nlohmann::json::parse(a.first)["steps"], steps);
}

TEST_F(HeadlessRunTest, NoTrafficPlacesAndSpawnsNoCar) {
    const Result r = headless("data", {"--level", "highway", "--drive", "autopilot", "--seconds", "20",
                                       "--no-traffic", "--trace", path("t").string()});
    const nlohmann::json s = summary(r);
    EXPECT_FALSE(s["crashed"].get<bool>());
    // The distance shows that the car moved; a car that stood still would also finish without a
    // crash.
    EXPECT_GT(s["distanceTravelled"].get<double>(), 0.1);
    std::istringstream in(readFile(path("t")));
    int lines = 0;
    // Traffic is checked on each line, so a car that appeared for a single step would be noticed.
    for (std::string line; std::getline(in, line); ++lines) ASSERT_EQ(nlohmann::json::parse(line)["traffic"], 0);
    // 20 seconds give 1000 lines, which is 50 fixed steps a second, or 0.02 seconds each.
    EXPECT_EQ(lines, 1000);
}

TEST_F(HeadlessRunTest, BadInputsExitWithStatus2AndAClearMessage) {
    // The fault is on the third line, behind a comment, so the message shows that the real program
    // also counts skipped lines.
    std::ofstream(path("bad.jsonl")) << "{\"t\":0,\"hold\":\"accelerate\"}\n# fine\n{\"t\":1,\"hold\":\"nitro\"}\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Several messages are cut off after the first names or before a limit, so a longer level list
    // or car catalogue does not break them. "mainmenu" names a scene that exists but is no level,
    // and gets a message of its own.
    const std::vector<Case> cases{
        {{"--level", "Atlantis"}, "unknown level 'Atlantis'; the levels are: highway, "},
        {{"--level", "mainmenu"}, "'mainmenu' is not a level; the levels are: highway, "},
        {{"--scene", "Atlantis"}, "option --scene: there is no scene 'Atlantis'; the scenes are: 0 Splash, 1 MainMenu, 2 highway, "},
        {{"--scene", "11"}, "option --scene: there is no scene '11'; the scenes are: 0 Splash, "},
        {{"--level", "highway", "--car", "99"}, "option --car: there is no car 99; the catalogue has cars 0 to "},
        {{"--level", "highway", "--drive", path("bad.jsonl").string()},
         path("bad.jsonl").string() + ":3: \"hold\" must be \"accelerate\" or \"brake\""},
        {{"--level", "highway", "--drive", path("missing.jsonl").string()},
         path("missing.jsonl").string() + ": cannot open the drive script"},
        {{"--level", "highway", "--turbo"}, "unknown option --turbo"},
        {{"--level", "highway", "--seed", "x"}, "option --seed: 'x' is not a seed"},
        {{"--level", "highway", "--trace", path("no/such/dir/t").string()},
         path("no/such/dir/t").string() + ": cannot write the trace file"},
        {{"--level", "highway", "--data-dir", path("bad.jsonl").string()},
         path("bad.jsonl").string() + ": the data folder is not a folder"},
    };
    for (const Case& c : cases) {
        const Result r = headless("data", c.args);
        // Bad input is status 2, apart from the 1 of a window that cannot open. Standard output
        // stays empty, so a reader of summaries never gets part of one.
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find("overtake: " + c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(HeadlessRunTest, WithoutADisplayTheWindowFailsWithOneLine) {
    // This calls run() directly because headless() would add --headless, and then no window would
    // be tried. Both display variables are removed, as either could lead to a working display.
    const Result r = run({"--level", "highway", "--data-dir", path("data").string()}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("overtake: cannot open a window: ", 0), 0u) << r.err;
    // Exactly one newline means that no further messages surround the error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Every level builds and drives a minute of autopilot without a set-up error.
class HeadlessLevelTest : public HeadlessRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeadlessLevelTest, StartsAndRunsAMinuteOfAutopilotWithoutErrors) {
    // The log goes to a file in the test's folder, to be searched for error lines afterwards.
    const Result r = headless("data", {"--level", GetParam(), "--drive", "autopilot", "--seconds", "60", "--log",
                                       path("log").string()});
    const nlohmann::json s = summary(r);
    EXPECT_EQ(s["level"], GetParam());
    // 60 seconds at 50 steps a second are 3000, so the run may end neither early nor late.
    EXPECT_EQ(s["steps"], 3000);
    EXPECT_GT(s["distanceTravelled"].get<double>(), 0.5);
    const std::string log = readFile(path("log"));
    // Without this check, a log that was never written would pass as one without errors.
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(errorLines(log), std::vector<std::string>{});
}

// The last argument names the tests after their levels instead of numbering them. Test names allow
// only letters, digits and underscores, so a level added here must keep to those or be converted.
INSTANTIATE_TEST_SUITE_P(Levels, HeadlessLevelTest,
                         ::testing::Values("highway", "City", "Desert", "Japan", "Snow", "MidNightCity",
                                           "CompleteCity", "Desert_new", "Desert_Egypt"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Runs sharing one store at the same time: every run's payment reaches the bank.
TEST_F(HeadlessRunTest, ConcurrentRunsOnOneStoreAllPay) {
    // The first launch resets the bank to 0. Done once beforehand, it cannot wipe out a payment by
    // one of the four runs. This short run must itself earn nothing, as the final sum leaves it
    // out.
    ASSERT_EQ(headless("data", {"--level", "highway", "--seconds", "0.5"}).status, 0);  // the first-launch set-up
    std::string cmd;
    for (int i = 0; i < 4; ++i) {
        // The trailing & puts the run in the background of one shared shell, so the four overlap.
        // They use the same data folder but have their own seeds and output files.
        cmd += testsupport::shellQuote(OVERTAKE_BINARY) + " --headless --data-dir " + testsupport::shellQuote(path("data").string()) +
               " --level highway --drive autopilot --autopilot-seconds 8 --seconds 60 --seed " + std::to_string(i + 1) +
               " >" + testsupport::shellQuote(path("run" + std::to_string(i)).string()) + " 2>/dev/null </dev/null & ";
    }
    // A plain wait returns 0 whatever the runs returned, so this checks only the shell. A failed
    // run shows up below, where its summary is parsed.
    ASSERT_EQ(std::system((cmd + "wait").c_str()), 0);
    int paid = 0;
    for (int i = 0; i < 4; ++i) {
        const nlohmann::json s = nlohmann::json::parse(readFile(path("run" + std::to_string(i))));
        ASSERT_TRUE(s["crashed"].get<bool>()) << s;
        // The amounts are added up from the summaries. If two runs read the same balance and both
        // wrote back, one payment would be lost and the bank would fall short of this sum.
        paid += s["totalCash"].get<int>();
    }
    // If no run had earned anything, a bank of 0 would match without showing that payments arrive.
    ASSERT_GT(paid, 0);
    eng::Log log;
    EXPECT_EQ(eng::SqlitePrefStore::open(path("data/prefs.sqlite").string(), log)->getInt("MoneyInBank", -1), paid);
}

// A log or trace that cannot be written completely (a full disk) fails the run alike.
TEST_F(HeadlessRunTest, AFullDiskForTheLogOrTraceIsStatus2) {
    for (const std::string option : {"--log", "--trace"}) {
        // /dev/full opens normally and then refuses writes as a full disk does. The failure
        // therefore appears only while writing, unlike the trace path in a missing folder, which
        // cannot be opened at all.
        const Result r = headless("data", {"--level", "highway", "--seconds", "1", option, "/dev/full"});
        EXPECT_EQ(r.status, 2) << option << "\n" << r.err;
        EXPECT_NE(r.err.find("overtake: /dev/full: the " + std::string(option == "--log" ? "log" : "trace") +
                             " could not be written completely"),
                  std::string::npos)
            << r.err;
    }
}

// Stats far outside the catalogue's range in the store (a damaged or edited
// file) load held to it: the run drives at the car's top speed, pays a sane
// amount and ends normally (no overflow anywhere, which the sanitizers check).
TEST_F(HeadlessRunTest, StoredStatsBeyondTheirRangeDriveAsTheCarsLimits) {
    {
        eng::Log log;
        auto store = eng::SqlitePrefStore::open(path("data/prefs.sqlite").string(), log);
        // Marks the store as already launched; a first launch would reset the bank, and the value
        // planted below would not be put to use.
        store->setInt("FirstGameRun", 1);
        store->setInt("car0Speed", 2147483647);
        store->setInt("car0Handling", 2147483647);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // before the minus sign applies.
        store->setInt("car0Brakes", -2147483647 - 1);
        store->setInt("MoneyInBank", -500);
    }
    const nlohmann::json s = summary(headless("data", {"--level", "highway", "--drive", "autopilot", "--autopilot-seconds",
                                                       "20", "--seconds", "60"}));
    EXPECT_TRUE(s["crashed"].get<bool>()) << s;
    // An upper bound on the distance catches a stored speed that was used as it stands.
    EXPECT_LT(s["distanceTravelled"].get<double>(), 5.0) << s;
    EXPECT_GE(s["totalCash"].get<int>(), 0);
    // With 300 earned the bank must read 300; adding to the stored -500 would give -200.
    EXPECT_EQ(s["MoneyInBank"], s["totalCash"]) << "the damaged bank loads as 0, then the run pays";
}
