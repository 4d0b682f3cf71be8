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
#include <memory>
#include <string>

#include "VirtualDisplay.h"
#include "WindowProgram.h"
#include "platform/app/WindowDriver.h"
#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace eng;

namespace {

// One binary plays both sides: the harness test starts this executable again with the variable set
// and a filter naming the disabled test, and that child opens a window and prints its input to
// stderr. The parent sends pointer and key events through the X display and waits for those lines
// in the child's output. The printed strings are thus a protocol between the two tests and must
// change together.
constexpr const char* echoVariable = "OVERTAKE_WINDOW_ECHO";
// Written by the signal handler and polled by the child's loop, which keeps the handler down to a
// single store.
std::atomic<bool> terminateRequested{false};

// Prints the input the engine sees, one line per edge, for the harness to read.
struct Echo : Component {
    void onUpdate() override {
        Input& in = engine().input();
        // A key missing from this list prints nothing, so a wait for it would time out.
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
    // Without the variable, a plain run of disabled tests would hold a window open for up to 120
    // seconds.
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
    // Printed once the Echo component exists, so a parent that waits for this line sends no input
    // too early.
    Echo::say("window open");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (driver.step()) {
        // SIGTERM and the time limit both end the loop through step(), so the last line below is
        // still printed.
        if (terminateRequested || std::chrono::steady_clock::now() > end) driver.requestClose();
    }
    Echo::say("echo done");
}

TEST(WindowHarness, DrivesAWindowProgramWithPointerAndKeys) {
    std::unique_ptr<VirtualDisplay> server;
    const std::string display = VirtualDisplay::privateOrCurrent(server);
    const std::string missing = WindowProgram::unavailable(display);
    if (!missing.empty()) GTEST_SKIP() << missing;
    // The link is resolved to a full path because the child gets its own working folder. A leak
    // report would make the exit status nonzero, which is checked at the end.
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
    // 0.25 * 400 = 100 and 0.5 * 300 = 150.
    EXPECT_TRUE(program.waitForOutput("pointer down 100 150", 20)) << "pixels from the bottom-left\n" << program.output();
    ASSERT_TRUE(program.key("Up"));
    // The release is printed after the press, so once it arrives the press can be looked up
    // without waiting.
    EXPECT_TRUE(program.waitForOutput("key Up up", 20)) << program.output();
    EXPECT_NE(program.output().find("key Up down"), std::string::npos);
    ASSERT_TRUE(program.keyDown("space"));
    EXPECT_TRUE(program.waitForOutput("key Space down", 20)) << program.output();
    ASSERT_TRUE(program.keyUp("space"));

    const TextureImage shown = program.grab();
    ASSERT_EQ(shown.width, 400);
    ASSERT_EQ(shown.height, 300);
    // Four bytes per pixel: (150 * 400 + 200) * 4 = byte 240800, which must hold the child's clear
    // colour.
    const std::uint8_t* centre = &shown.rgba[(std::size_t(150) * 400 + 200) * 4];
    EXPECT_EQ(centre[0], 200);
    EXPECT_EQ(centre[1], 40);
    EXPECT_EQ(centre[2], 90);

    // Closed as by its close button: the program leaves its loop and ends normally.
    ASSERT_TRUE(program.closeWindow());
    EXPECT_TRUE(program.waitForExit(30)) << program.output();
    const int status = program.stop();
    // WEXITSTATUS means something only after a normal exit, hence the order; death by a signal
    // fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << program.output();
    EXPECT_NE(program.output().find("echo done"), std::string::npos);
}
