// The real game from its start screen in a window on a private X server:
// the splash goes on to the menu, and the keyboard alone presses through the
// garage and the level selection to a level.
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
#include "platform/render/GlTextureCache.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The menu's Play button (orange, lower left) is on the screen.
bool menuShowing(const eng::TextureImage& frame) {
    if (frame.empty()) return false;
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    const float scale = std::exp2(0.5f * std::log2(w / 1280) + 0.5f * std::log2(h / 720));
    const int x = static_cast<int>(204 * scale), fromBottom = static_cast<int>(234 * scale);
    for (int y : {fromBottom, frame.height - 1 - fromBottom}) {
        if (x < 0 || x >= frame.width || y < 0 || y >= frame.height) continue;
        const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
        if (p[0] > 180 && p[1] > 50 && p[1] < 130 && p[2] < 70) return true;
    }
    return false;
}

}  // namespace

TEST(MenuWindow, StartsAtTheSplashAndTheKeyboardReachesALevel) {
    std::unique_ptr<VirtualDisplay> server;
    const std::string display = VirtualDisplay::privateOrCurrent(server);
    const std::string skip = WindowProgram::unavailable(display);
    if (!skip.empty()) GTEST_SKIP() << skip;
    const std::string dir = WindowProgram::freshFolder("menu-window");
    const std::string trace = dir + "/trace.jsonl";
    WindowProgram game({OVERTAKE_BINARY,
                        {"--data-dir", dir, "--log", dir + "/game.log", "--trace", trace},
                        dir,
                        {{"ASAN_OPTIONS", "detect_leaks=0"}},
                        display});
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    ASSERT_TRUE(game.waitForWindow(120)) << game.output();
    // Under the pointer the window has the keyboard; the top middle holds no control.
    ASSERT_TRUE(game.movePointer(0.5f, 0.3f));

    bool menu = false;
    for (int i = 0; i < 240 && !menu && game.running(); ++i) {
        pause(0.25);
        menu = menuShowing(game.grab());
    }
    ASSERT_TRUE(menu) << "the menu did not follow the splash\n" << game.output();
    EXPECT_EQ(readFile(trace), "") << "no level is traced before one is chosen";

    // Play (the first key only shows the focus), then from the garage's back
    // button over the upgrades to Select level, then the first level.
    for (const char* k : {"Return", "Return", "Right", "Down", "Down", "Right", "Return", "Down", "Return"}) {
        ASSERT_TRUE(game.key(k)) << k;
        pause(0.6);
    }
    bool driving = false;
    for (int i = 0; i < 240 && !driving && game.running(); ++i) {
        pause(0.25);
        driving = readFile(trace).find("\"t\":") != std::string::npos;
    }
    EXPECT_TRUE(driving) << "no level started\n" << readFile(dir + "/game.log");
    if (game.running() && game.closeWindow()) game.waitForExit(60);
    game.stop();
    const std::string log = readFile(dir + "/game.log");
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}
