// Application services and the headless driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/AppServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentDevice.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

using namespace eng;

namespace {

// Counts into an int owned by the test, so the number of quits delivered can be read without
// reaching into the component.
struct QuitCounter : Component {
    int* quits;
    explicit QuitCounter(int& q) : quits(&q) {}
    void onQuit() override { ++*quits; }
};

// Asks to quit on its nth update.
struct Quitter : Component {
    int left;
    explicit Quitter(int n) : left(n) {}
    void onUpdate() override {
        // Counting down before the test for zero makes n = 5 ask on the fifth update; later
        // updates go below zero and do not ask again.
        if (--left == 0) engine().app().quit();
    }
};

}  // namespace

TEST(AppUrl, OnlyWebAddressesReachTheOpenerAsArguments) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The rows that open have an http or https scheme, in either letter case, and something after
    // the slashes. Another scheme, an empty address, a leading dash, a space or a line break is
    // enough to be refused.
    const std::vector<Case> cases{
        {"https://example.com/app?id=1&x=2", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"https://a.b/$(rm%20-rf);`x`|y&z", true},  // shell characters are plain argument text
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"-https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A new engine for each row, so a log line left by an earlier refusal cannot satisfy the
        // check for a later one.
        Engine engine;
        std::vector<std::vector<std::string>> calls;
        // Records the arguments in place of starting a program; returning true makes openUrl
        // report success.
        engine.app().setUrlOpener([&](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        });
        EXPECT_EQ(engine.app().openUrl(c.url), c.opens) << c.url;
        if (c.opens) {
            // Asserted rather than expected, because calls[0] below needs an element.
            ASSERT_EQ(calls.size(), 1u) << c.url;
            // The whole address is one argument after the program name, unchanged, so no part of
            // it can become a second argument.
            EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(calls.empty()) << c.url;
            EXPECT_TRUE(engine.log().contains("Not a web address, not opened: ")) << c.url;
        }
    }
}

TEST(AppUrl, OpenerFailureIsLoggedAndSpawnReportsExecFailure) {
    Engine engine;
    // An accepted address still fails when the opener returns false; openUrl passes that result on
    // and logs the address.
    engine.app().setUrlOpener([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(engine.app().openUrl("https://example.com"));
    EXPECT_TRUE(engine.log().contains("Could not open the address: https://example.com"));

    // These calls start real processes. A program that does not exist must give false, so the
    // failure to execute has to get back to the caller; an empty argument list has no program to
    // start.
    EXPECT_TRUE(AppServices::spawnDetached({"true"}));
    EXPECT_FALSE(AppServices::spawnDetached({"/nonexistent/opener-program", "https://example.com"}));
    EXPECT_FALSE(AppServices::spawnDetached({}));
}

TEST(AppServices, SettingsKeepWhatWasSet) {
    Engine engine;
    AppServices& app = engine.app();
    EXPECT_EQ(app.sleepTimeout(), AppServices::SystemSetting);
    app.setSleepTimeout(AppServices::NeverSleep);
    EXPECT_EQ(app.sleepTimeout(), -1);

    EXPECT_EQ(AppServices::qualityNames(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    // Levels outside the four names are clamped to the nearest end: -1 becomes 0 and 7 becomes 3.
    for (auto [set, got] : std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {-1, 0}, {7, 3}}) {
        app.setQualityLevel(set);
        EXPECT_EQ(app.qualityLevel(), got) << set;
    }

    EXPECT_TRUE(app.networkReachable());
    app.setNetworkReachable(false);
    EXPECT_FALSE(app.networkReachable());

    EXPECT_FALSE(app.isMobile());
    engine.input().setMobile(true);
    EXPECT_TRUE(app.isMobile()) << "read from input";

    // Only stores a request; the width stays at 1280 here because no driver runs in this test.
    app.setResolution(640, 1136, false);
    EXPECT_EQ(app.screenWidth(), 1280) << "the size changes only when a driver applies the request";
    ASSERT_TRUE(app.resolutionRequest());
    EXPECT_EQ(app.resolutionRequest()->height, 1136);
}

TEST(HeadlessDriver, RunsUntilQuitThenDeliversQuitOnce) {
    Engine engine;
    int quits = 0;
    GameObject& obj = engine.createObject("app");
    obj.addComponent<QuitCounter>(quits);
    // The fifth update falls in frame index 4. That frame is still finished, so five frames count
    // as run and the after-frame callback sees index 4 too.
    obj.addComponent<Quitter>(5);
    int deviceOpens = 0;  // a factory handed in is never used headless
    engine.audio().setDeviceFactory([&] {
        ++deviceOpens;
        return std::unique_ptr<AudioDevice>();
    });
    HeadlessDriver driver(engine);
    std::vector<std::int64_t> before, after;
    driver.setBeforeFrame([&](std::int64_t i) { before.push_back(i); });
    driver.setAfterFrame([&](std::int64_t i) { after.push_back(i); });
    EXPECT_EQ(driver.run(), HeadlessDriver::Stop::Quit);
    EXPECT_EQ(driver.framesRun(), 5);
    EXPECT_EQ(before, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(after, before);
    EXPECT_EQ(quits, 1);
    // The driver steps the clock by 1/60 s a frame when given no other step, however long the
    // frames really take.
    EXPECT_NEAR(engine.time().unscaledTime(), 5.0 / 60, 1e-9);
    EXPECT_NE(dynamic_cast<SilentDevice*>(&engine.audio().device()), nullptr);
    EXPECT_EQ(deviceOpens, 0);

    // The request to quit outlasts the run, so running again stops for the same reason.
    EXPECT_EQ(driver.run(), HeadlessDriver::Stop::Quit);
    EXPECT_EQ(quits, 1) << "a second run does not deliver the quit again";
}

TEST(HeadlessDriver, LimitsStopTheRunAndResolutionApplies) {
    Engine engine;
    int quits = 0;
    engine.createObject("app").addComponent<QuitCounter>(quits);
    HeadlessDriver driver(engine, 0.02);
    // With this off, reaching a limit ends the run without telling the components to quit, and the
    // same driver can go on later.
    driver.setQuitAtLimit(false);
    driver.setFrameLimit(10);
    EXPECT_EQ(driver.run(), HeadlessDriver::Stop::FrameLimit);
    EXPECT_EQ(driver.framesRun(), 10);
    EXPECT_EQ(quits, 0);

    engine.app().setResolution(640, 1136, false);
    // Zero lifts the frame limit, leaving the time limit to end the second run.
    driver.setFrameLimit(0);
    // The time limit is measured from the start of this run: 1.0 / 0.02 gives 50 frames. Counted
    // together with the first run's 0.2 s it would give only 40.
    driver.setTimeLimit(1.0);
    driver.setQuitAtLimit(true);
    EXPECT_EQ(driver.run(), HeadlessDriver::Stop::TimeLimit);
    EXPECT_EQ(driver.framesRun(), 60) << "10 before, then exactly 50 frames of 0.02 s";
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(engine.app().screenWidth(), 640);
    EXPECT_EQ(engine.app().screenHeight(), 1136);
    // Applying the request also clears it.
    EXPECT_FALSE(engine.app().resolutionRequest());
}
