// The classic generation in a window, with the pointer as a player's: the
// panel menu's Classic garage entry, a paint bought in the classic garage,
// a level from the classic level selection driven with the classic pedal key;
// and the same way in with the keyboard alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "VirtualDisplay.h"
#include "WindowProgram.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool waitForLog(const std::string& log, const std::string& needle, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
        if (readFile(log).find(needle) != std::string::npos) return true;
        pause(0.25);
    }
    return false;
}

}  // namespace

// A first launch of the game in its own data folder, in a window on a private
// display (skipped where there is none); at the end the window is closed and
// its log must hold no error.
class ClassicWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string display = VirtualDisplay::privateOrCurrent(server);
        const std::string skip = WindowProgram::unavailable(display);
        if (!skip.empty()) GTEST_SKIP() << skip;
        dir = WindowProgram::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        trace = dir + "/trace.jsonl", log = dir + "/game.log";
        program = std::make_unique<WindowProgram>(WindowProgram::Options{
            OVERTAKE_BINARY, {"--data-dir", dir, "--log", log, "--trace", trace}, dir,
            {{"ASAN_OPTIONS", "detect_leaks=0"}}, display});
        std::string error;
        ASSERT_TRUE(program->start(error)) << error;
        ASSERT_TRUE(program->waitForWindow(120)) << program->output();
    }

    void TearDown() override {
        if (!program) return;
        if (program->running() && program->closeWindow()) program->waitForExit(60);
        program->stop();
        EXPECT_EQ(readFile(log).find("[error]"), std::string::npos) << readFile(log);
    }

    // Waits up to a minute for the trace's first step of a run.
    bool waitForRun() {
        for (int i = 0; i < 240 && program->running(); ++i) {
            if (readFile(trace).find("\"t\":") != std::string::npos) return true;
            pause(0.25);
        }
        return readFile(trace).find("\"t\":") != std::string::npos;
    }

    std::unique_ptr<VirtualDisplay> server;
    std::string dir, trace, log;
    std::unique_ptr<WindowProgram> program;
};

TEST_F(ClassicWindow, SwitchBuyAPaintPickALevelAndDrive) {
    WindowProgram& game = *program;
    pause(7);  // the splash goes on to the menu after 2 s

    const float w = static_cast<float>(game.width()), h = static_cast<float>(game.height());
    // The panel canvas: 1280 x 720 reference, matched half by width and half by height.
    const float scale = std::exp2(0.5f * std::log2(w / 1280) + 0.5f * std::log2(h / 720));
    // The classic screens: 10 units from top to bottom about the window's centre.
    auto classic = [&](float x, float y) {
        return game.movePointer(0.5f + x * (h / 10) / w, 0.5f - y / 10) && game.click();
    };
    ASSERT_TRUE(game.movePointer((w - 174 * scale) / w, (h - 56 * scale) / h) && game.click());
    pause(3);  // the menu is built again and its buttons slide in
    ASSERT_TRUE(classic(-6.4f, -0.9f));  // Play
    pause(1.5);
    ASSERT_TRUE(classic(-7.4f, -4.1f));  // the paint tab
    pause(1);
    ASSERT_TRUE(classic(-8.2f, -3.05f));  // Red
    pause(1);
    ASSERT_TRUE(classic(-1.7f, -1.0f));  // YES
    EXPECT_TRUE(waitForLog(log, "PURCHASED PAINT", 10)) << readFile(log);
    pause(1);
    ASSERT_TRUE(classic(4.6f, -4.0f));  // Select level
    pause(1);
    ASSERT_TRUE(classic(-6.4f, -2.6f));  // highway
    const bool driving = waitForRun();
    ASSERT_TRUE(driving) << "no level started\n" << readFile(log);
    // After the tilt tutorial, the accelerator key of the classic screen.
    auto lastSpeed = [&] {
        const std::string run = readFile(trace);
        const auto at = run.rfind("\"actualSpeed\":");
        return at == std::string::npos ? -1.0f : std::stof(run.substr(at + 14));
    };
    pause(4);
    ASSERT_TRUE(game.movePointer(0.5f, 0.3f));
    const float before = lastSpeed();
    ASSERT_TRUE(game.keyDown("Up"));
    pause(3);
    ASSERT_TRUE(game.keyUp("Up"));
    EXPECT_GT(lastSpeed(), before + 1) << "the car gathered speed";
}

TEST_F(ClassicWindow, TheKeyboardAloneGoesFromThePanelMenuToAClassicLevel) {
    WindowProgram& game = *program;
    // Under the pointer the window has the keyboard; the top middle holds no control.
    ASSERT_TRUE(game.movePointer(0.5f, 0.3f));
    pause(7);  // the splash goes on to the menu after 2 s

    // The panel menu: the first key shows the focus on Play; right to the
    // store links, down past the coin garage to the classic garage.
    auto press = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            if (!game.key(k)) return false;
            pause(0.6);
        }
        return true;
    };
    ASSERT_TRUE(press({"Return", "Right", "Down", "Down", "Return"}));
    ASSERT_TRUE(waitForLog(log, "ClassicMenus", 20)) << "the classic menus did not open\n" << readFile(log);
    pause(3);  // the menu is built again and its buttons slide in
    // The classic main menu: the first key shows the focus on Play; each new
    // screen's focus starts on its way on (Select level, the first level).
    ASSERT_TRUE(press({"Return", "Return"}));
    pause(1);
    ASSERT_TRUE(press({"Return"}));
    pause(1);
    ASSERT_TRUE(press({"Return"}));
    const bool driving = waitForRun();
    EXPECT_TRUE(driving) << "no level started\n" << readFile(log);
}
