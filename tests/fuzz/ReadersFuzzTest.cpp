// A seeded mutation loop over every reader of outside input: drive scripts,
// command lines, data assets and preference files. Each case of the corpus
// (tests/fuzz/corpus/<reader>/, seeds and every input that once failed) runs
// as it is, then mutated. A reader must accept the input or name what is
// wrong in one short line; it must never throw, crash or trip a sanitizer.
//
// The loop is the same on every run (fixed seed). OVERTAKE_FUZZ_ITERATIONS
// sets the mutations per reader (default 1500) and OVERTAKE_FUZZ_SEED the
// seed, for a longer hunt by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataAssets.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "shell/CommandLineOptions.h"
#include "shell/HeadlessDriveScript.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(OVERTAKE_SOURCE_DIR) / "tests/fuzz/corpus";

std::size_t iterations() {
    const char* v = std::getenv("OVERTAKE_FUZZ_ITERATIONS");
    return v && *v ? static_cast<std::size_t>(std::strtoull(v, nullptr, 10)) : 1500;
}

std::uint32_t seed() {
    const char* v = std::getenv("OVERTAKE_FUZZ_SEED");
    return v && *v ? static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10)) : 20261225u;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> corpus(const std::string& reader) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kCorpus / reader))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(readFile(f));
    return out;
}

// Values that readers get wrong: beyond every range, not numbers, huge.
const std::vector<std::string> kTokens = {
    "1e400", "-1e400", "1e-400", "18446744073709551615", "-9223372036854775809", "2147483648", "-2147483649",
    "4294967296", "0x10", " 5", "NaN", "Infinity", "-0", "1e308", "2e13", "1e-7", "null", "true", "[]", "{}",
    "\"\"", std::string(1, '\0'), "\n", "\"\\u0000\"", "\"\\ud800\"", "\xff\xfe", "#", "{\"t\":", "9999999999999",
    std::string(3000, '9'), std::string(5000, 'x'), "\"" + std::string(4000, 'a') + "\""};

class Mutator {
public:
    explicit Mutator(std::uint32_t s) : rng_(s) {}

    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::string mutate(std::string s) {
        const int rounds = 1 + static_cast<int>(below(3));
        for (int r = 0; r < rounds; ++r) {
            const std::size_t at = below(s.size() + 1);
            switch (below(7)) {
                case 0:  // flip a bit
                    if (!s.empty()) s[below(s.size())] ^= static_cast<char>(1u << below(8));
                    break;
                case 1:  // a random byte
                    s.insert(at, 1, static_cast<char>(below(256)));
                    break;
                case 2:  // cut a stretch
                    if (!s.empty()) s.erase(below(s.size()), 1 + below(16));
                    break;
                case 3:  // repeat a stretch
                    if (!s.empty()) {
                        const std::size_t from = below(s.size());
                        s.insert(at, s.substr(from, 1 + below(32)));
                    }
                    break;
                case 4:  // a hard value in place of a number
                {
                    const std::size_t d = s.find_first_of("0123456789", below(s.size() + 1));
                    const std::string& token = kTokens[below(kTokens.size())];
                    if (d == std::string::npos)
                        s.insert(at, token);
                    else
                        s.replace(d, s.find_first_not_of("0123456789.-e", d) - d, token);
                    break;
                }
                default:  // a hard value anywhere
                    s.insert(at, kTokens[below(kTokens.size())]);
                    break;
            }
        }
        return s;
    }

private:
    std::mt19937 rng_;
};

// The error a reader gives must be one line of reasonable length.
void expectClearError(const std::string& error, const std::string& input) {
    EXPECT_FALSE(error.empty()) << "rejected without a reason: " << testing::PrintToString(input.substr(0, 300));
    EXPECT_EQ(error.find('\n'), std::string::npos) << "more than one line: " << error.substr(0, 300);
    EXPECT_LT(error.size(), 1000u) << "echoes too much: " << error.substr(0, 300);
}

// Runs `read` on every corpus case, then on mutations of them; `read` returns
// the error ("" when accepted).
void fuzz(const std::string& reader, const std::function<std::string(const std::string&)>& read) {
    const std::vector<std::string> seeds = corpus(reader);
    ASSERT_FALSE(seeds.empty()) << "no corpus for " << reader;
    auto once = [&](const std::string& input) {
        std::string error;
        try {
            error = read(input);
        } catch (const std::exception& e) {
            ADD_FAILURE() << reader << " threw " << e.what() << " on " << testing::PrintToString(input.substr(0, 300));
            return false;
        }
        if (!error.empty()) expectClearError(error, input);
        return !::testing::Test::HasFailure();
    };
    for (const std::string& s : seeds)
        if (!once(s)) return;
    Mutator m(seed());
    for (std::size_t i = 0, n = iterations(); i < n; ++i)
        if (!once(m.mutate(seeds[m.below(seeds.size())]))) return;
}

}  // namespace

TEST(ReadersFuzzTest, DriveScripts) {
    fuzz("drive", [](const std::string& text) {
        std::istringstream in(text);
        HeadlessDriveScript script;
        std::string error;
        return HeadlessDriveScript::parse(in, "fuzz.jsonl", script, error) ? std::string() : error;
    });
}

// One argument per line of a corpus case.
TEST(ReadersFuzzTest, CommandLines) {
    fuzz("options", [](const std::string& text) {
        std::vector<std::string> args;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) args.push_back(line);
        CommandLineOptions options;
        std::string error;
        return CommandLineOptions::parse(args, options, error) ? std::string() : error;
    });
}

// A corpus case names the asset it replaces on its first line; the rest is the asset.
TEST(ReadersFuzzTest, DataAssets) {
    testsupport::TempDir dir("overtake-fuzz-assets");
    const fs::path shipped = fs::path(OVERTAKE_SOURCE_DIR) / "assets/resources";
    const fs::path copy = fs::path(dir.path) / "resources";
    fs::copy(shipped, copy, fs::copy_options::recursive);
    std::string lastName;
    fuzz("assets", [&](const std::string& text) {
        // The asset the previous case replaced goes back to the shipped one.
        if (!lastName.empty()) fs::copy_file(shipped / lastName, copy / lastName, fs::copy_options::overwrite_existing);
        const std::size_t nl = text.find('\n');
        std::string name = text.substr(0, nl);
        // Only shipped asset names: a mutated name must not write outside the copy.
        std::error_code ec;
        if (name.find("..") != std::string::npos || !fs::is_regular_file(shipped / name, ec))
            name = "SO_PlayerVehicles.json";
        lastName = name;
        std::ofstream(copy / name, std::ios::binary | std::ios::trunc)
            << (nl == std::string::npos ? std::string() : text.substr(nl + 1));
        eng::ClassStateRegistry::resetAll();
        eng::Engine engine;
        engine.resources().setDataDirectories({copy.string()});
        std::string error;
        const bool ok = DataAssets::validateAll(engine, error);
        eng::ClassStateRegistry::resetAll();
        return ok ? std::string() : error;
    });
}

// Mutated bytes of a real preference file: the store opens (or moves the file
// aside), takes a write and reads it back; nothing is thrown and the session
// always keeps what it set.
TEST(ReadersFuzzTest, PreferenceFiles) {
    testsupport::TempDir dir("overtake-fuzz-prefs");
    const std::string path = dir.path + "/prefs.sqlite";
    std::string valid;
    {
        eng::Log log;
        auto store = eng::SqlitePrefStore::open(path, log);
        for (int i = 0; i < 40; ++i) store->setInt("car" + std::to_string(i) + "Speed", i * 7);
        store->setFloat("MusicVolume", 0.5f);
        store->setString("VehicleName", "Lambo");
        store->save();
    }
    valid = readFile(path);
    Mutator m(seed());
    const std::size_t n = std::max<std::size_t>(1, iterations() / 10);
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        std::string bytes = valid;
        for (int k = 0, flips = 1 + static_cast<int>(m.below(20)); k < flips; ++k)
            bytes[m.below(bytes.size())] = static_cast<char>(m.below(256));
        std::ofstream(path, std::ios::binary) << bytes;
        eng::Log log;
        try {
            auto store = eng::SqlitePrefStore::open(path, log);
            store->setInt("MoneyInBank", 5);
            ASSERT_EQ(store->getInt("MoneyInBank"), 5);
            store->addInt("MoneyInBank", 1);
            ASSERT_EQ(store->getInt("MoneyInBank"), 6) << [&] { std::string all; for (const auto& l : log.lines()) all += l.text + "\n"; return all; }();
        } catch (const std::exception& e) {
            FAIL() << "the store threw " << e.what() << " on mutation " << i;
        }
    }
}
