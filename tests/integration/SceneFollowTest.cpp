// Headless runs that start at the splash and follow the game's scene changes,
// driven through the menus by scripted taps: the loop a player lives in, with
// the store checked at each point, and a kill right after a purchase.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/Files.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

constexpr int kStartBank = 12000;
constexpr int kStartCoins = 77;

// The second catalogue car, the one the script buys.
int secondCarPrice() {
    std::ifstream in(fs::path(OVERTAKE_SOURCE_DIR) / "assets/resources/SO_PlayerVehicles.json");
    return nlohmann::json::parse(in)["ClsCars"][1]["Price"].get<int>();
}

// Splash (left by a tap on its logo, before its 2 s), the garage: the next car,
// bought; its level selection, the first level, driven straight on until it
// crashes. The tally's main-menu button is tapped every second from then on:
// until it has slid in, a tap finds it hidden or off the screen (a logged error,
// the run goes on). Back in the menu, close the interstitial the tally's button
// shows over it, then quit.
std::string loopScript() {
    std::ostringstream s;
    s << "{\"t\":0.3,\"tap\":\"Logo\"}\n"
         "{\"t\":1.5,\"tap\":\"Btn_VehicleSelection\"}\n"
         "{\"t\":2.5,\"tap\":\"Btn_NextVehicle\"}\n"
         "{\"t\":6,\"tap\":\"Btn_BuyVehicle\"}\n"
         "{\"t\":7,\"tap\":\"Btn_BuyYes\"}\n"
         "{\"t\":8,\"tap\":\"Btn_LevelSelection\"}\n"
         "{\"t\":9,\"tap\":\"Btn_Level (1)\"}\n"
         "{\"t\":10,\"hold\":\"accelerate\"}\n";
    for (int t = 12; t <= 80; ++t) s << "{\"t\":" << t << ",\"tap\":\"Btn_MainMenu\"}\n";
    s << "{\"t\":81,\"tap\":\"Btn_AdClose\"}\n"
         "{\"t\":82,\"tap\":\"Btn_Quit\"}\n"
         "{\"t\":83,\"tap\":\"Btn_QuitYes\"}\n";
    return s.str();
}

struct Store {
    int bank, coins, boughtCar, selected, best;
};

Store readStore(const fs::path& data) {
    eng::Log log;
    auto prefs = eng::SqlitePrefStore::open((data / "prefs.sqlite").string(), log);
    return {prefs->getInt("MoneyInBank", -1), prefs->getInt("TotalCoins", -1), prefs->getInt("Mitsu", -1),
            prefs->getInt("SelectedCarIndex", -1), prefs->getInt("highwayHighScore", -1)};
}

// When each scene after the first was loaded, from the log's scene lines.
std::vector<std::pair<std::string, double>> sceneLoads(const std::string& log) {
    std::vector<std::pair<std::string, double>> loads;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const std::string mark = "[info] Headless run: scene \"";
        if (line.rfind(mark, 0) != 0) continue;
        const std::size_t end = line.find('"', mark.size());
        const std::size_t at = line.find(" loaded at ");
        loads.emplace_back(line.substr(mark.size(), end - mark.size()), std::stod(line.substr(at + 11)));
    }
    return loads;
}

class SceneFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path.empty());
        std::ofstream(path("loop.jsonl")) << loopScript();
    }

    fs::path path(const std::string& name) const { return fs::path(dir_.path) / name; }

    // A data folder past its first launch, with a bank balance for a car.
    fs::path presetStore(const std::string& name) {
        const fs::path data = path(name);
        fs::create_directories(data);
        eng::Log log;
        auto prefs = eng::SqlitePrefStore::open((data / "prefs.sqlite").string(), log);
        prefs->setInt("FirstGameRun", 1);  // else the first launch resets the balances
        prefs->setInt("MoneyInBank", kStartBank);
        prefs->setInt("TotalCoins", kStartCoins);
        return data;
    }

    struct Run {
        nlohmann::json summary;
        std::string log;
        std::string trace;
    };

    // The loop script from the splash for `seconds` on a fresh preset store.
    Run loop(const std::string& name, double seconds) {
        const fs::path data = presetStore(name);
        const fs::path out = path(name + ".out"), log = path(name + ".log"), trace = path(name + ".trace");
        std::ostringstream cmd;
        cmd << testsupport::shellQuote(OVERTAKE_BINARY) << " --headless --scene 0 --seconds " << seconds
            << " --data-dir " << testsupport::shellQuote(data.string()) << " --drive "
            << testsupport::shellQuote(path("loop.jsonl").string()) << " --log " << testsupport::shellQuote(log.string())
            << " --trace " << testsupport::shellQuote(trace.string()) << " >" << testsupport::shellQuote(out.string())
            << " 2>&1 </dev/null";
        EXPECT_EQ(std::system(cmd.str().c_str()), 0) << readFile(out);
        Run r;
        r.summary = nlohmann::json::parse(readFile(out));
        r.log = readFile(log);
        r.trace = readFile(trace);
        return r;
    }

    testsupport::TempDir dir_{"overtake-scenes"};
};

}  // namespace

TEST_F(SceneFollowTest, FromTheSplashThroughAPurchaseALevelAndItsTallyBackToTheMenu) {
    const int price = secondCarPrice();
    ASSERT_LE(price, kStartBank);

    // The whole loop: it ends at the quit, long before its time.
    const Run whole = loop("whole", 200);
    const auto loads = sceneLoads(whole.log);
    ASSERT_EQ(loads.size(), 4u) << whole.log;
    EXPECT_EQ(loads[0], std::make_pair(std::string("Splash"), 0.0));
    EXPECT_EQ(loads[1].first, "MainMenu");
    EXPECT_LT(loads[1].second, 2.0) << "the tap on the logo did not leave the splash before its timer";
    EXPECT_EQ(loads[2].first, "highway");
    EXPECT_EQ(loads[3].first, "MainMenu");
    const double inLevel = loads[2].second, backInMenu = loads[3].second;
    EXPECT_NE(whole.log.find("loop.jsonl:1: tap \"Logo\" reached the pointer"), std::string::npos);
    EXPECT_NE(whole.log.find("loop.jsonl:5: tap \"Btn_BuyYes\" reached \"Btn_BuyYes\""), std::string::npos);
    EXPECT_NE(whole.log.find("[error] " + path("loop.jsonl").string() + ":9: tap \"Btn_MainMenu\": "),
              std::string::npos)
        << "a tap before the tally's button slid in names its script line";
    EXPECT_EQ(whole.summary["steps"], 4150) << "the quit at 83 s ended the run";
    EXPECT_EQ(whole.summary["scene"], "MainMenu");

    // One line per fixed step over every scene, numbered on, naming its scene.
    std::istringstream in(whole.trace);
    std::vector<std::string> scenes;
    std::int64_t step = 0;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        ASSERT_EQ(j["step"], ++step);
        if (scenes.empty() || scenes.back() != j["scene"]) scenes.push_back(j["scene"]);
    }
    EXPECT_EQ(step, 4150);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu", "highway", "MainMenu"}));

    // The same loop cut short at each point, each time on a fresh copy of the store.
    const int bought = kStartBank - price;
    struct Point {
        const char* name;
        double seconds;
        const char* scene;
        const char* level;
        bool crashed;
        bool paid;
        int boughtCar;
    };
    const Point points[] = {
        {"in the menu", 1.0, "MainMenu", "", false, false, 0},
        {"after the purchase", 8.5, "MainMenu", "", false, false, 1},
        {"driving", inLevel + 3, "highway", "highway", false, false, 1},
        {"after the tally", backInMenu - 0.1, "highway", "highway", true, true, 1},
        {"back in the menu", backInMenu + 1, "MainMenu", "highway", true, true, 1},
    };
    int cash = -1;
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        const std::string name = std::string("at") + std::to_string(static_cast<int>(p.seconds * 1000));
        const Run r = loop(name, p.seconds);
        const Store store = readStore(path(name));
        EXPECT_EQ(r.summary["scene"], p.scene);
        EXPECT_EQ(r.summary["level"], p.level);
        EXPECT_EQ(r.summary["crashed"], p.crashed);
        EXPECT_EQ(store.boughtCar, p.boughtCar);
        EXPECT_EQ(store.coins, kStartCoins);
        EXPECT_EQ(r.summary["TotalCoins"], kStartCoins);
        if (p.boughtCar == 1) {
            EXPECT_EQ(store.selected, 1) << "buying the car selects it";
            EXPECT_EQ(r.summary["car"], 1);
        }
        if (!p.paid) {
            EXPECT_EQ(store.bank, p.boughtCar ? bought : kStartBank);
            EXPECT_EQ(store.best, -1);
        } else {
            // Paid once, whether the run is still at the tally or back in the menu.
            if (cash < 0) cash = r.summary["totalCash"].get<int>();
            EXPECT_GT(cash, 0);
            EXPECT_EQ(r.summary["totalCash"], cash);
            EXPECT_EQ(store.bank, bought + cash);
            EXPECT_EQ(store.best, static_cast<int>(r.summary["finalScore"].get<float>()));
            EXPECT_EQ(r.summary["highScore"], store.best);
        }
        EXPECT_EQ(r.summary["MoneyInBank"], store.bank);
    }
    EXPECT_EQ(readStore(path("whole")).bank, bought + cash);
}

// The program as a child process, killed outright once the log shows the
// purchase done; the store must hold the car, the payment and the selection.
TEST_F(SceneFollowTest, AKillRightAfterAPurchaseLosesNothing) {
    const fs::path data = presetStore("data");
    const fs::path log = path("kill.log");
    // The loop's menu part, then an idle menu for as long as it takes.
    std::ofstream(path("buy.jsonl")) << "{\"t\":0.3,\"tap\":\"Logo\"}\n"
                                        "{\"t\":1.5,\"tap\":\"Btn_VehicleSelection\"}\n"
                                        "{\"t\":2.5,\"tap\":\"Btn_NextVehicle\"}\n"
                                        "{\"t\":6,\"tap\":\"Btn_BuyVehicle\"}\n"
                                        "{\"t\":7,\"tap\":\"Btn_BuyYes\"}\n";
    std::vector<std::string> args{OVERTAKE_BINARY, "--headless", "--scene", "Splash", "--seconds", "1e9",
                                  "--data-dir", data.string(), "--drive", path("buy.jsonl").string(),
                                  "--log", log.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    const std::string err = path("kill.err").string();
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // The purchase logs its line, then the tap that made it logs what it reached.
    const std::string done = "buy.jsonl:5: tap \"Btn_BuyYes\" reached";
    bool seen = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        const std::string text = readFile(log);
        const std::size_t purchase = text.find("PURCHASED CAR");
        seen = purchase != std::string::npos && text.find(done, purchase) != std::string::npos;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(seen) << "no purchase within a minute:\n" << readFile(log) << readFile(err);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before the kill";

    const Store store = readStore(data);
    EXPECT_EQ(store.boughtCar, 1);
    EXPECT_EQ(store.selected, 1);
    EXPECT_EQ(store.bank, kStartBank - secondCarPrice());
    EXPECT_EQ(store.coins, kStartCoins);
}
