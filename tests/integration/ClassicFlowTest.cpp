// The classic generation end to end, headless, in stages on one data folder:
// the panel menu's switch, purchases in the classic garage, a classic run
// with its crash and tally, and the way back to the classic menu. The store
// is read between the stages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/Files.h"

namespace fs = std::filesystem;

namespace {

class ClassicFlow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/overtake-classic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // One headless run from the menu scene with `script`; the summary, and the
    // log's error lines in `errors`.
    nlohmann::json stage(const std::string& name, const std::string& script, double seconds, std::string& errors) {
        const fs::path drive = dir_ / (name + ".jsonl"), log = dir_ / (name + ".log"), out = dir_ / (name + ".out");
        std::ofstream(drive) << script;
        std::string cmd = testsupport::shellQuote(OVERTAKE_BINARY) + " --headless --scene MainMenu --seconds " +
                          std::to_string(seconds) + " --drive " + testsupport::shellQuote(drive.string()) +
                          " --data-dir " + testsupport::shellQuote((dir_ / "data").string()) + " --log " +
                          testsupport::shellQuote(log.string()) + " >" + testsupport::shellQuote(out.string()) +
                          " </dev/null";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
        errors.clear();
        std::istringstream lines(testsupport::readFile(log));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("[error]", 0) == 0) errors += line + "\n";
        return nlohmann::json::parse(testsupport::readFile(out));
    }

    std::unique_ptr<eng::PrefStore> store() {
        static eng::Log log;
        return eng::SqlitePrefStore::open((dir_ / "data/prefs.sqlite").string(), log);
    }

    fs::path dir_;
};

}  // namespace

TEST_F(ClassicFlow, PanelMenuToClassicGaragePurchasesClassicRunTallyAndBack) {
    std::string errors;

    // 1. The panel menu's entry switches to the classic menus, for good.
    stage("switch", "{\"t\":0.5,\"tap\":\"Btn_ClassicGarage\"}\n", 2, errors);
    EXPECT_EQ(errors, "");
    {
        auto s = store();
        EXPECT_EQ(s->getInt("ClassicGarage", 0), 1);
        EXPECT_EQ(s->getInt("InitialCarsSetupComplete", 0), 1) << "the classic main menu's set-up ran";
        EXPECT_EQ(s->getInt("iscar0Purchased", 0), 1);
        EXPECT_EQ(s->getInt("TotalCoins", 0), 0);
    }

    // 2. A drag that ends on "Play" turns the view and taps nothing; then the
    //    garage: the next car, bought, and a paint for it, with coins.
    const nlohmann::json garage = stage("garage",
                                        "{\"t\":0.6,\"drag\":[520,160],\"to\":[179,295],\"duration\":0.2}\n"
                                        "{\"t\":1.0,\"tap\":\"Play\"}\n"
                                        "{\"t\":1.5,\"tap\":\"next\"}\n"
                                        "{\"t\":3.5,\"tap\":\"buycar\"}\n"
                                        "{\"t\":4.0,\"tap\":\"YES\"}\n"
                                        "{\"t\":7.0,\"tap\":\"paint\"}\n"
                                        "{\"t\":7.5,\"tap\":\"colorRed\"}\n"
                                        "{\"t\":8.0,\"tap\":\"YES\"}\n",
                                        9, errors);
    EXPECT_EQ(errors, "");
    const int afterGarage = 999999 - 10000 - 2000;  // the grant, the car, the paint
    EXPECT_EQ(garage["TotalCoins"], afterGarage);
    {
        auto s = store();
        EXPECT_EQ(s->getInt("selectedCarIndex", -1), 1);
        EXPECT_EQ(s->getInt("iscar1Purchased", 0), 1);
        EXPECT_EQ(s->getInt("MitsuColors/Mitsu_Red", 0), 1);
        EXPECT_EQ(s->getString("Car1Color", ""), "Mitsu_Red");
        EXPECT_EQ(s->getInt("TotalCoins", -1), afterGarage);
        EXPECT_EQ(s->getInt("SelectedCarIndex", -1), 0) << "the panel's selection is its own";
    }

    // 3. The classic level selection, the spinner, a run with the classic
    //    pedal key that ends in traffic, the classic tally, and the way back.
    const nlohmann::json run = stage("run",
                                     "{\"t\":1.0,\"tap\":\"Play\"}\n"
                                     "{\"t\":1.5,\"tap\":\"play\"}\n"
                                     "{\"t\":2.0,\"tap\":\"highway\"}\n"
                                     "{\"t\":6.0,\"key\":\"Up\",\"down\":true}\n"
                                     "{\"t\":30.0,\"tap\":\"mainmenu\"}\n",
                                     34, errors);
    EXPECT_EQ(errors, "");
    ASSERT_TRUE(run["crashed"].get<bool>()) << run;
    EXPECT_EQ(run["level"], "highway");
    EXPECT_EQ(run["car"], 1) << "the garage's car is driven";
    EXPECT_EQ(run["scene"], "MainMenu") << "back at the menu";
    const int cash = run["totalCash"].get<int>();
    EXPECT_GT(cash, 0);
    // The garage's grant at its start, then the run's cash through the classic tally.
    EXPECT_EQ(run["TotalCoins"], afterGarage + 999999 + cash);
    EXPECT_EQ(run["MoneyInBank"], 0) << "the bank balance is the panel tally's";
    {
        auto s = store();
        EXPECT_EQ(s->getInt("TotalCoins", -1), afterGarage + 999999 + cash);
        EXPECT_EQ(s->getInt("highwayHighScore", -1), static_cast<int>(run["finalScore"].get<float>()));
        EXPECT_EQ(s->getInt("tiltPlayTimes", -1), 1);
        EXPECT_EQ(s->getInt("ClassicGarage", 0), 1);
        EXPECT_EQ(s->getInt("SelectedCarIndex", -1), 0) << "given back when the menu was built";
    }
    const std::string runLog = testsupport::readFile(dir_ / "run.log");
    EXPECT_NE(runLog.find("tap \"mainmenu\" reached the 3D object"), std::string::npos);

    // 4. A quit in the middle of a classic run keeps the catalogue's own selection stored.
    const nlohmann::json quit = stage("quit",
                                      "{\"t\":1.0,\"tap\":\"Play\"}\n"
                                      "{\"t\":1.5,\"tap\":\"play\"}\n"
                                      "{\"t\":2.0,\"tap\":\"city\"}\n",
                                      12, errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(quit["scene"], "City");
    EXPECT_EQ(quit["car"], 1);
    EXPECT_EQ(store()->getInt("SelectedCarIndex", -1), 0);
}

TEST_F(ClassicFlow, ATapOnA3DObjectOffScreenOrHiddenIsAnErrorWithItsLine) {
    std::string errors;
    stage("switch", "{\"t\":0.5,\"tap\":\"Btn_ClassicGarage\"}\n", 1, errors);
    // "Play" is still sliding in from the left at 0.1 s; "colorRed" is in a closed group.
    stage("taps", "{\"t\":0.1,\"tap\":\"Play\"}\n{\"t\":0.2,\"tap\":\"colorRed\"}\n", 1, errors);
    EXPECT_NE(errors.find("taps.jsonl:1: tap \"Play\": \"Play\" is not on the screen"), std::string::npos) << errors;
    EXPECT_NE(errors.find("taps.jsonl:2: tap \"colorRed\": no active interface or 3D object named \"colorRed\""),
              std::string::npos)
        << errors;
}
