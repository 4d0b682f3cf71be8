// Whole programs in a window on an X display, driven through the pointer and
// the keyboard like a player.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "VirtualDisplay.h"
#include "WindowProgram.h"
#include "platform/app/WindowDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenCapture.h"

using namespace eng;

namespace {

constexpr const char* echoVariable = "OVERTAKE_WINDOW_ECHO";
std::atomic<bool> terminateRequested{false};

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Input goes to whatever window has the focus on a display, so a test that
// sends keys runs its program on a private server when Xvfb is installed
// (other window tests may be running at the same time); otherwise on the
// current display. Empty name: the current display.
std::string privateDisplay(std::unique_ptr<VirtualDisplay>& server) {
    server = std::make_unique<VirtualDisplay>();
    if (server->ok()) return server->name();
    server.reset();
    return {};
}

std::size_t distinctColours(const TextureImage& img) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        seen.insert(std::uint32_t(img.rgba[i]) << 16 | std::uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    return seen.size();
}

// Prints the input the engine sees, one line per edge, for the harness to read.
struct Echo : Component {
    void onUpdate() override {
        Input& in = engine().input();
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::Escape, Key::G}) {
            if (in.getKeyDown(k)) say("key " + keyName(k) + " down");
            if (in.getKeyUp(k)) say("key " + keyName(k) + " up");
        }
        const Vec2 p = in.pointerPosition();
        if (in.pointerDown()) say("pointer down " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
    }
    static void say(const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
};

}  // namespace

// The program the harness drives in its own test: this binary again, started
// with the echo variable set. Not a test by itself.
TEST(WindowEcho, DISABLED_Child) {
    if (!std::getenv(echoVariable)) GTEST_SKIP() << "runs only as the harness's child";
    signal(SIGTERM, [](int) { terminateRequested = true; });
    Engine engine;
    WindowDriver driver(engine);
    WindowOptions options;
    options.width = 400;
    options.height = 300;
    options.sound = false;
    ASSERT_EQ(driver.open(options), "");
    GameObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.clearColor = Color::rgba8(200, 40, 90);
    engine.createObject("Echo").addComponent<Echo>();
    Echo::say("window open");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (driver.step()) {
        if (terminateRequested || std::chrono::steady_clock::now() > end) driver.requestClose();
    }
    Echo::say("echo done");
}

TEST(WindowHarness, DrivesAWindowProgramWithPointerAndKeys) {
    std::unique_ptr<VirtualDisplay> server;
    const std::string display = privateDisplay(server);
    const std::string missing = WindowProgram::unavailable(display);
    if (!missing.empty()) GTEST_SKIP() << missing;
    WindowProgram program({std::filesystem::read_symlink("/proc/self/exe").string(),
                           {"--gtest_also_run_disabled_tests", "--gtest_filter=WindowEcho.DISABLED_Child"},
                           WindowProgram::freshFolder("echo"),
                           {{echoVariable, "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}},
                           display});
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    ASSERT_TRUE(program.waitForWindow(60)) << program.output();
    ASSERT_TRUE(program.waitForOutput("window open", 30)) << program.output();
    EXPECT_EQ(program.width(), 400);
    EXPECT_EQ(program.height(), 300);

    ASSERT_TRUE(program.movePointer(0.25f, 0.5f));
    ASSERT_TRUE(program.click());
    EXPECT_TRUE(program.waitForOutput("pointer down 100 150", 20)) << "pixels from the bottom-left\n" << program.output();
    ASSERT_TRUE(program.key("Up"));
    EXPECT_TRUE(program.waitForOutput("key Up up", 20)) << program.output();
    EXPECT_NE(program.output().find("key Up down"), std::string::npos);
    ASSERT_TRUE(program.keyDown("space"));
    EXPECT_TRUE(program.waitForOutput("key Space down", 20)) << program.output();
    ASSERT_TRUE(program.keyUp("space"));

    const TextureImage shown = program.grab();
    ASSERT_EQ(shown.width, 400);
    ASSERT_EQ(shown.height, 300);
    const std::uint8_t* centre = &shown.rgba[(std::size_t(150) * 400 + 200) * 4];
    EXPECT_EQ(centre[0], 200);
    EXPECT_EQ(centre[1], 40);
    EXPECT_EQ(centre[2], 90);

    const int status = program.stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << program.output();
    EXPECT_NE(program.output().find("echo done"), std::string::npos);
}

// The real game on the highway level: it opens its window, takes the
// accelerator and a lane change from the keyboard, keeps running and shows a
// drawn scene. Skipped while the game cannot open a level in a window.
TEST(GameWindow, HighwayLevelRunsInAWindowUnderKeyboardInput) {
    std::unique_ptr<VirtualDisplay> server;
    const std::string display = privateDisplay(server);
    const std::string missing = WindowProgram::unavailable(display);
    if (!missing.empty()) GTEST_SKIP() << missing;
    bool levelInWindow = false;
    std::istringstream help(WindowProgram::capture({OVERTAKE_BINARY, "--help"}));
    for (std::string line; std::getline(help, line);)
        if (line.find("--level") != std::string::npos && line.find("--headless") == std::string::npos &&
            line.find("overtake") != std::string::npos)
            levelInWindow = true;
    if (!levelInWindow) GTEST_SKIP() << "the game does not open a level in a window yet (see overtake --help)";

    const std::string dir = WindowProgram::freshFolder("game-window");
    WindowProgram game({OVERTAKE_BINARY,
                        {"--level", "highway", "--data-dir", dir, "--log", dir + "/game.log"},
                        dir,
                        {{"ASAN_OPTIONS", "detect_leaks=0"}},
                        display});
    auto gameLog = [&] {
        std::ifstream in(dir + "/game.log");
        std::stringstream s;
        s << in.rdbuf();
        return game.output() + "\n--- game.log ---\n" + s.str();
    };
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    ASSERT_TRUE(game.waitForWindow(120)) << gameLog();
    ASSERT_TRUE(game.movePointer(0.5f, 0.5f));

    // The run starts 3 s after the level; then accelerate and change lane.
    pause(4);
    ASSERT_TRUE(game.keyDown("Up"));
    pause(3);
    ASSERT_TRUE(game.key("Right"));
    pause(1);
    ASSERT_TRUE(game.keyUp("Up"));
    pause(0.5);
    ASSERT_TRUE(game.running()) << "the game ended during the run\n" << gameLog();

    const TextureImage shown = game.grab();
    ASSERT_FALSE(shown.empty());
    std::string pngError;
    EXPECT_TRUE(ScreenCapture::writePng(dir + "/run.png", shown, pngError)) << pngError;
    EXPECT_GT(distinctColours(shown), 50u) << "a drawn level, not a cleared window; see " << dir << "/run.png";

    game.stop();
    const std::string all = gameLog();
    EXPECT_EQ(all.find("AddressSanitizer"), std::string::npos) << all;
    EXPECT_EQ(all.find("runtime error"), std::string::npos) << all;
}
