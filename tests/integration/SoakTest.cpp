// A soak of the real program on one shared store: rounds of runs at once on
// random levels, cars, seeds and drives (the autopilot or a random script),
// some of them killed part-way. After every round the store must open
// without damage, pass SQLite's integrity check, and no balance may have gone
// down (runs only pay in).
//
// The choices come from a fixed seed; OVERTAKE_SOAK_ROUNDS sets the rounds
// (default 5 of 4 runs) for a longer soak by hand.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Returns "ok" for a sound database, otherwise the first problem SQLite reports. "cannot open"
// also stands for a check that could not be prepared or gave no row. Opening read-only means a
// missing file is not created by the check.
std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The text belongs to the statement, so it is copied into out before the finalize, which
        // accepts a null statement if preparing failed.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a handle even when opening fails, so the close is outside the
    // success branch.
    sqlite3_close(db);
    return out;
}

// A random drive script: pedals, steering, taps and keys at random times.
std::string randomScript(std::mt19937& rng) {
    // Fragments of script lines without their time; the loop below puts the time in front and adds
    // the braces.
    const char* lines[] = {"\"hold\":\"accelerate\"",  "\"release\":\"accelerate\"", "\"hold\":\"brake\"",
                           "\"release\":\"brake\"",    "\"tap\":\"Btn_Pause\"",      "\"tap\":\"Btn_Resume\"",
                           "\"tap\":\"Btn_ShowControls\"", "\"tap\":\"Btn_Buttons\"", "\"tap\":\"Btn_Replay\"",
                           "\"axis\":\"Horizontal\",\"value\":0.7", "\"axis\":\"Horizontal\",\"value\":-0.7",
                           "\"tilt\":0.4",            "\"key\":\"Left\",\"down\":true", "\"key\":\"Left\",\"down\":false"};
    std::ostringstream out;
    out << "{\"t\":0,\"hold\":\"accelerate\"}\n";
    double t = 0;
    for (int i = 0; i < 12; ++i) {
        // Times add up, so lines stay in time order. Twelve gaps of 0.1 to 3 s can reach about 36
        // s, past the end of a shorter run.
        t += std::uniform_real_distribution<double>(0.1, 3.0)(rng);
        out << "{\"t\":" << t << "," << lines[rng() % std::size(lines)] << "}\n";
    }
    return out.str();
}

}  // namespace

TEST(SoakTest, RunsAndKillsOnOneStoreNeverDamageItOrLowerABalance) {
    testsupport::TempDir dir("overtake-soak");
    ASSERT_FALSE(dir.path.empty());
    const std::string data = dir.path + "/data";
    const std::string store = data + "/prefs.sqlite";
    const char* rounds = std::getenv("OVERTAKE_SOAK_ROUNDS");
    // Unset and empty both mean 5 rounds. Text that is not a number gives 0, and then the final
    // check on the bank fails because nothing ran.
    const int roundCount = rounds && *rounds ? std::atoi(rounds) : 5;
    const char* levels[] = {"highway", "City", "Desert", "Japan", "Snow", "MidNightCity", "CompleteCity",
                            "Desert_new", "Desert_Egypt"};
    std::mt19937 rng(424242);

    // One short run has the fresh folder to itself and must succeed before several runs share it.
    ASSERT_EQ(std::system((testsupport::shellQuote(OVERTAKE_BINARY) + " --headless --level highway --seconds 0.5 --data-dir " +
                           testsupport::shellQuote(data) + " >/dev/null 2>&1 </dev/null")
                              .c_str()),
              0);
    int bank = 0;
    int coins = 0;
    int runs = 0;
    int kills = 0;
    for (int round = 0; round < roundCount; ++round) {
        std::string cmd;
        // runs counts on across rounds, which keeps script names unique: the second round starts
        // at s4.jsonl.
        for (int i = 0; i < 4; ++i, ++runs) {
            // Cars range from 0 to 5 and durations from 10 to 39 s.
            std::string args = " --headless --data-dir " + testsupport::shellQuote(data) + " --level " + levels[rng() % 9] +
                               " --car " + std::to_string(rng() % 6) + " --seed " + std::to_string(rng()) +
                               " --seconds " + std::to_string(10 + rng() % 30);
            if (rng() % 2) {
                args += " --drive autopilot --autopilot-seconds " + std::to_string(2 + rng() % 12);
            } else {
                const std::string script = dir.path + "/s" + std::to_string(runs) + ".jsonl";
                std::ofstream(script) << randomScript(rng);
                args += " --drive " + testsupport::shellQuote(script);
            }
            std::string prefix;
            // About one run in three gets a time limit of 0.2 to 2.1 s, well below the shortest
            // duration asked for. kills counts the limits handed out, not the signals delivered.
            if (rng() % 3 == 0) {
                ++kills;
                prefix = "timeout -s KILL " + std::to_string(0.2 + (rng() % 20) / 10.0) + " ";
            }
            cmd += prefix + testsupport::shellQuote(OVERTAKE_BINARY) + args + " >/dev/null 2>>" + testsupport::shellQuote(dir.path + "/err") +
                   " </dev/null & ";
        }
        // The trailing & starts the four runs side by side, and wait holds the shell until they
        // have ended, so nothing from this round is still writing when the store is examined. Exit
        // codes are not looked at, since killed runs fail by design.
        std::system((cmd + "wait").c_str());

        SCOPED_TRACE("after round " + std::to_string(round + 1));
        // The file is checked before SqlitePrefStore opens it, so the result describes what the
        // runs left.
        ASSERT_EQ(integrity(store), "ok");
        eng::Log log;
        auto prefs = eng::SqlitePrefStore::open(store, log);
        ASSERT_TRUE(prefs->isPersistent());
        for (const auto& line : log.lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
        // Both balances are compared with the previous round before the baselines move up; the
        // first round compares with 0.
        EXPECT_GE(prefs->getInt("MoneyInBank", 0), bank) << "the bank went down";
        EXPECT_GE(prefs->getInt("TotalCoins", 0), coins) << "the coins went down";
        bank = prefs->getInt("MoneyInBank", 0);
        coins = prefs->getInt("TotalCoins", 0);
        // A fresh store put in place of a damaged one would pass the integrity check, so the file
        // set aside is looked for by name.
        EXPECT_FALSE(fs::exists(store + ".damaged-1")) << "the store was moved aside as damaged";
    }
    // Balances stuck at 0 would satisfy the comparisons in every round, so this proves that some
    // run did pay in.
    EXPECT_GT(bank, 0) << "no run paid anything";
    RecordProperty("runs", runs);
    RecordProperty("kills", kills);
    std::cout << "soaked " << runs << " runs, " << kills << " of them killed; bank " << bank << "\n";
}
