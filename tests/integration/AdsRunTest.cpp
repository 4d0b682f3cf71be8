// A whole headless run from the menu through a level, its crash and tally,
// back to the menu behind the tally's interstitial: the log lines come in
// order and the menu loads once, with or without an ad to show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/TempDir.h"

namespace {

const char* kScript =
    "{\"t\":2,\"tap\":\"Btn_VehicleSelection\"}\n"
    "{\"t\":3,\"tap\":\"Btn_LevelSelection\"}\n"
    "{\"t\":4,\"tap\":\"Btn_Level (1)\"}\n"
    "{\"t\":6,\"hold\":\"accelerate\"}\n"   // straight on into the traffic: a crash by 30 s
    "{\"t\":45,\"tap\":\"Btn_MainMenu\"}\n"  // the tally's buttons are in by then
    "{\"t\":49,\"tap\":\"Btn_AdClose\"}\n";  // the card's close button shows after 3 s

// The log lines containing any of `needles`, in order.
std::vector<std::string> picked(const std::string& log, const std::vector<std::string>& needles) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        for (const std::string& n : needles)
            if (line.find(n) != std::string::npos) {
                out.push_back(n);
                break;
            }
    return out;
}

TEST(AdsRun, MenuLevelCrashTallyAndBackToTheMenuBehindAnInterstitial) {
    struct Case {
        const char* name;
        const char* options;
        std::vector<std::string> order;
    };
    const std::string tapMenu = "tap \"Btn_MainMenu\" reached";
    const std::string menu = "scene \"MainMenu\" (build index 1) loaded";
    const std::string level = "scene \"highway\" (build index 2) loaded";
    const Case cases[] = {
        {"an ad to show", "",
         {menu, level, "delegateShowInterstitial == ShowAdmobInterstitial", tapMenu,
          "HandleInterstitialOpened event received", menu, "tap \"Btn_AdClose\" reached",
          "HandleInterstitialClosed event received"}},
        // The ad was ready, so the menu comes at once; no card opens.
        {"show fails", "--ad-fail show",
         {menu, level, "delegateShowInterstitial == ShowAdmobInterstitial", tapMenu, menu}},
        // Three retries five seconds apart, then the menu without an ad.
        {"no fill", "--ad-fill 0",
         {menu, level, "delegateShowInterstitial == null", tapMenu, "delegateShowInterstitial == null",
          "delegateShowInterstitial == null", "delegateShowInterstitial == null", menu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("overtake-ads");
        ASSERT_FALSE(dir.path.empty());
        const std::string script = dir.path + "/drive.jsonl";
        std::ofstream(script) << kScript;
        const std::string log = dir.path + "/log.txt";
        const std::string cmd = std::string(OVERTAKE_BINARY) + " --headless --scene MainMenu --seconds 70 --drive " +
                                script + " --log " + log + " --data-dir " + dir.path + "/data " + c.options +
                                " >" + dir.path + "/out.json 2>" + dir.path + "/err.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << testsupport::readFile(dir.path + "/err.txt");
        const std::string text = testsupport::readFile(log);
        EXPECT_EQ(picked(text, {tapMenu, menu, level, "delegateShowInterstitial == ShowAdmobInterstitial",
                                "delegateShowInterstitial == null", "HandleInterstitialOpened event received",
                                "HandleInterstitialClosed event received", "tap \"Btn_AdClose\" reached"}),
                  c.order);
        EXPECT_NE(testsupport::readFile(dir.path + "/out.json").find("\"crashed\":true"), std::string::npos);
    }
}

}  // namespace
