// Whole headless runs against runs recorded earlier: the same arguments must
// give a byte-identical trace and summary. The record keeps each run's
// summary, the trace's line count and FNV-1a hash, and every 200th trace line,
// so a difference is reported at the first recorded line that differs.
//
// Re-record (only when a change is meant to alter the game's behaviour):
//   OVERTAKE_RECORD_RUNS=1 build/dev/tests/test_integration --gtest_filter='*RecordedRun*'
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

// The records live in the source tree, not the build tree, so recording again changes files under
// version control paths and needs no copying back.
const fs::path kRecordDir = fs::path(OVERTAKE_SOURCE_DIR) / "tests/integration/recorded";
// A record stores the line number beside each sampled line, so comparison never uses this value
// and a change here leaves existing records usable.
constexpr int kSampleEvery = 200;

struct RunCase {
    std::string name;
    std::vector<std::string> args;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of a byte
// dump of the struct, so it must stay in the same namespace as RunCase.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Every level with a crash and its tally, the benchmark's long run, a run
// without traffic and a scripted run through the steering panels and the pause.
std::vector<RunCase> cases() {
    std::vector<RunCase> out;
    const char* levels[] = {"highway",     "City",         "Desert",      "Japan",       "Snow",
                            "MidNightCity", "CompleteCity", "Desert_new", "Desert_Egypt"};
    int seed = 3;
    // Braced initialisers are evaluated left to right, so the car is taken from the seed before
    // seed++ moves it on: highway gets car 3 and seed 3, Japan car 0 and seed 6, Desert_Egypt car
    // 5 and seed 11. A level inserted in the middle shifts the seeds and cars after it, and their
    // records then fail the argument check.
    for (const char* level : levels)
        out.push_back({std::string("crash-") + level,
                       {"--level", level, "--car", std::to_string(seed % 6), "--seed", std::to_string(seed++),
                        "--drive", "autopilot", "--autopilot-seconds", "20", "--seconds", "45"}});
    out.push_back({"bench-highway",
                   {"--level", "highway", "--car", "2", "--seed", "1", "--drive", "autopilot", "--autopilot-seconds",
                    "1e9", "--seconds", "120"}});
    out.push_back({"no-traffic-Snow", {"--level", "Snow", "--drive", "autopilot", "--seconds", "20", "--no-traffic"}});
    // "@script" is a placeholder that runCase swaps for the path of a temporary file. The record
    // keeps the placeholder, so its arguments compare equal although the folder differs from run
    // to run.
    out.push_back({"script-City", {"--level", "City", "--seed", "11", "--seconds", "40", "--drive", "@script"}});
    return out;
}

// Only the placeholder goes into the record, not this text, so an edit here passes the argument
// check and can show up only as a changed summary or trace.
const char* kScript =
    "{\"t\":0,\"hold\":\"accelerate\"}\n"
    "{\"t\":1,\"tap\":\"Btn_ShowControls\"}\n"
    "{\"t\":1.5,\"tap\":\"Btn_Buttons\"}\n"
    "{\"t\":3,\"axis\":\"Horizontal\",\"value\":0.6}\n"
    "{\"t\":4,\"axis\":\"Horizontal\",\"value\":-0.4}\n"
    "{\"t\":5,\"axis\":\"Horizontal\",\"value\":0}\n"
    "{\"t\":8,\"hold\":\"brake\"}\n"
    "{\"t\":9,\"release\":\"brake\"}\n"
    "{\"t\":10,\"tap\":\"Btn_Pause\"}\n"
    "{\"t\":12,\"tap\":\"Btn_Resume\"}\n"
    "{\"t\":14,\"key\":\"Left\",\"down\":true}\n"
    "{\"t\":14.5,\"key\":\"Left\",\"down\":false}\n"
    "{\"t\":20,\"tilt\":0.3}\n"
    "{\"t\":30,\"release\":\"accelerate\"}\n";

std::string fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps values above 127 from being sign-extended into the upper
    // bits of h, which would make the hash depend on the platform's char.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    // Zero padding fixes the text at 16 digits, which with the terminator fills buf exactly; the
    // cast matches the format where uint64_t is unsigned long.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// What one run left behind. The hash covers the raw trace text, line ends included, while lines
// holds it split for naming a difference.
struct Outcome {
    int status = -1;
    std::string summary;
    std::string err;
    std::vector<std::string> lines;
    std::string hash;
};

// Runs the program once through the shell and gathers its files. The folder must exist already;
// file names derive from the case name, so cases sharing a folder would not collide.
Outcome runCase(const RunCase& c, const fs::path& dir) {
    const fs::path data = dir / c.name;
    const fs::path trace = dir / (c.name + ".trace");
    const fs::path script = dir / (c.name + ".jsonl");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(script) << kScript;
    std::string cmd = testsupport::shellQuote(OVERTAKE_BINARY) + " --headless --data-dir " + testsupport::shellQuote(data.string()) + " --trace " +
                      testsupport::shellQuote(trace.string());
    for (const std::string& a : c.args) cmd += " " + testsupport::shellQuote(a == "@script" ? script.string() : a);
    const fs::path out = dir / (c.name + ".out");
    const fs::path err = dir / (c.name + ".err");
    // Errors go to their own file so that the summary holds standard output alone, and the empty
    // input keeps the program from waiting on a terminal.
    cmd += " >" + testsupport::shellQuote(out.string()) + " 2>" + testsupport::shellQuote(err.string()) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    Outcome o;
    // std::system returns a wait status, not an exit code. A shell that did not exit normally
    // leaves -1, which the test's check for 0 rejects.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.summary = readFile(out);
    o.err = readFile(err);
    const std::string text = readFile(trace);
    o.hash = fnv1a(text);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) o.lines.push_back(line);
    return o;
}

nlohmann::json recordOf(const RunCase& c, const Outcome& o) {
    // [step, line] pairs in step order.
    nlohmann::json samples = nlohmann::json::array();
    for (std::size_t i = 0; i < o.lines.size(); i += kSampleEvery) samples.push_back({i + 1, o.lines[i]});
    if (!o.lines.empty() && (o.lines.size() - 1) % kSampleEvery != 0)
        samples.push_back({o.lines.size(), o.lines.back()});
    return {{"name", c.name}, {"args", c.args}, {"summary", o.summary}, {"lines", o.lines.size()},
            {"hash", o.hash},  {"samples", samples}};
}

}  // namespace

class RecordedRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RecordedRunTest, RepeatsItsTraceAndSummaryByteForByte) {
    const RunCase& c = GetParam();
    const fs::path file = kRecordDir / (c.name + ".json");
    testsupport::TempDir dir("overtake-recorded");
    ASSERT_FALSE(dir.path.empty());
    const Outcome got = runCase(c, dir.path);
    // A failed run stops here, before the recording branch, so it cannot overwrite a good record.
    ASSERT_EQ(got.status, 0) << got.err;

    // The variable's presence is enough, whatever its value. Skipping afterwards keeps a fresh
    // record from being reported as a passed comparison.
    if (std::getenv("OVERTAKE_RECORD_RUNS")) {
        fs::create_directories(kRecordDir);
        std::ofstream(file, std::ios::binary) << recordOf(c, got).dump(1) << "\n";
        GTEST_SKIP() << "recorded into " << file;
    }

    std::ifstream in(file);
    ASSERT_TRUE(in) << "no record at " << file;
    const nlohmann::json want = nlohmann::json::parse(in);
    // Compared before the results, because other arguments would make the differences below
    // meaningless.
    ASSERT_EQ(want["args"], nlohmann::json(c.args)) << "the record was made with other arguments; re-record";
    // This and the line count are non-fatal, so the trace is still searched for its first
    // difference.
    EXPECT_EQ(got.summary, want["summary"].get<std::string>());
    EXPECT_EQ(got.lines.size(), want["lines"].get<std::size_t>());
    if (got.hash == want["hash"].get<std::string>()) return;
    // Name the first recorded line that differs.
    for (const nlohmann::json& sample : want["samples"]) {
        const auto k = sample[0].get<std::size_t>();
        const auto line = sample[1].get<std::string>();
        const std::string have = k <= got.lines.size() ? got.lines[k - 1] : std::string("(no line)");
        if (have != line) {
            ADD_FAILURE() << "trace line " << k << " differs:\n  recorded " << line << "\n  now      " << have;
            return;
        }
    }
    ADD_FAILURE() << "the trace differs between recorded lines (hash " << got.hash << ", recorded "
                  << want["hash"].get<std::string>() << ")";
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordedRunTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             std::string n;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "no-traffic-Snow" becomes "no_traffic_Snow". Case names
                             // must stay distinct after this replacement.
                             for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });
