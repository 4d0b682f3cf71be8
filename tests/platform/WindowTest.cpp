// The desktop window driver, under a real (or virtual) X display.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system/AppServices.h"
#include "platform/app/WindowDriver.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentDevice.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

using namespace eng;

namespace {

// Opens real windows and checks what they draw, when frames run and how they shut down. Tests that
// need a window skip themselves with the driver's error text when none can be opened. Pixels are
// sampled through a hook that runs before the buffers are swapped, and this component counts quit
// notifications to show that a shutdown is announced once.
struct AppEvents : Component {
    int* quits;
    explicit AppEvents(int& q) : quits(&q) {}
    void onQuit() override { ++*quits; }
};

// Reads from the framebuffer that is bound at the time, so it must run on the thread where the
// driver's context is current. The bytes are widened to int so that a failed comparison prints
// numbers instead of characters.
std::array<int, 4> centrePixel(Engine& engine) {
    std::array<unsigned char, 4> px{};
    glReadPixels(engine.app().screenWidth() / 2, engine.app().screenHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    return {px[0], px[1], px[2], px[3]};
}

// A small window without sound.
WindowOptions smallWindow() {
    WindowOptions options;
    options.width = 320;
    options.height = 240;
    options.sound = false;
    return options;
}

// The main camera, clearing to `colour`.
void mainCamera(Engine& engine, Color colour) {
    GameObject& camObj = engine.createObject("Main Camera");
    camObj.setTag("MainCamera");
    auto& cam = camObj.addComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.clearColor = colour;
}

}  // namespace

// Samples both ends of the letter, digit and function key ranges, plus a few single keys. The
// keypad's enter key shares a value with the main one, and a key without a counterpart maps to
// Unknown.
TEST(Window, GlfwKeysMapToEngineKeys) {
    const std::vector<std::pair<int, Key>> cases{
        {GLFW_KEY_A, Key::A},          {GLFW_KEY_Z, Key::Z},
        {GLFW_KEY_0, Key::Digit0},     {GLFW_KEY_9, Key::Digit9},
        {GLFW_KEY_F1, Key::F1},        {GLFW_KEY_F12, Key::F12},
        {GLFW_KEY_SPACE, Key::Space},  {GLFW_KEY_ESCAPE, Key::Escape},
        {GLFW_KEY_LEFT, Key::Left},    {GLFW_KEY_RIGHT_CONTROL, Key::RightControl},
        {GLFW_KEY_KP_ENTER, Key::Enter}, {GLFW_KEY_MENU, Key::Unknown},
    };
    for (auto [glfw, key] : cases) EXPECT_EQ(WindowDriver::keyFromGlfw(glfw), key) << glfw;
}

TEST(Window, ClearsToTheMainCameraColourAndQuitsOnClose) {
    Engine engine;
    WindowDriver driver(engine);
    const std::string error = driver.open(smallWindow());
    if (!error.empty()) GTEST_SKIP() << error;

    int quits = 0;
    engine.createObject("app").addComponent<AppEvents>(quits);
    EXPECT_EQ(engine.app().screenWidth(), 320);
    EXPECT_EQ(engine.app().screenHeight(), 240);

    std::array<int, 4> seen{};
    // Sampling has to happen before the swap, because the contents of the back buffer are
    // undefined afterwards.
    driver.setBeforeSwap([&] { seen = centrePixel(engine); });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(driver.step());
    EXPECT_EQ(seen, (std::array<int, 4>{51, 51, 51, 255})) << "dark grey without a camera";

    mainCamera(engine, Color::rgba8(200, 40, 90));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(driver.step());
    EXPECT_EQ(seen, (std::array<int, 4>{200, 40, 90, 255}));
    // Three frames without a camera and three with one.
    EXPECT_EQ(engine.time().frameCount(), 6);

    driver.requestClose();
    // The first step after the request reports the end; the second checks that stepping again
    // neither runs a frame nor sends another quit.
    EXPECT_FALSE(driver.step());
    EXPECT_FALSE(driver.step());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(engine.time().frameCount(), 6) << "no frame after the close";
}

// A scene made while the window opens is there, and drawn, once open() returns.
TEST(Window, BuildsAlongsideTheWindowAndIsDoneWhenItOpens) {
    Engine engine;
    WindowDriver driver(engine);
    const std::thread::id caller = std::this_thread::get_id();
    // Starts as the calling thread, so the check below also fails if the callback never runs.
    std::thread::id builder = caller;
    const std::string error = driver.open(smallWindow(), [&] {
        builder = std::this_thread::get_id();
        mainCamera(engine, Color::rgba8(10, 160, 60));
    });
    // Checked before the skip, so the scene must be built on another thread even when the window
    // fails to open. The plain read also relies on the callback being finished once open()
    // returns.
    EXPECT_NE(builder, caller) << "built on the opening thread";
    if (!error.empty()) GTEST_SKIP() << error;
    std::array<int, 4> seen{};
    driver.setBeforeSwap([&] { seen = centrePixel(engine); });
    // A single step is enough, since the camera already exists when the first frame runs.
    ASSERT_TRUE(driver.step());
    EXPECT_EQ(seen, (std::array<int, 4>{10, 160, 60, 255}));
}

// The driver owns the loop: the program's per-frame work runs in its hook.
TEST(Window, RunsFramesWithTheAfterFrameHookUntilQuit) {
    Engine engine;
    WindowDriver driver(engine);
    const std::string error = driver.open(smallWindow());
    if (!error.empty()) GTEST_SKIP() << error;
    int quits = 0;
    engine.createObject("app").addComponent<AppEvents>(quits);
    std::vector<std::int64_t> framesSeen;
    // The frame is already counted when the hook runs, so the first value seen is 1. Quitting in
    // the third call ends the loop before a fourth frame.
    driver.setAfterFrame([&] {
        framesSeen.push_back(engine.time().frameCount());
        if (framesSeen.size() == 3) engine.app().quit();
    });
    driver.run();
    EXPECT_EQ(framesSeen, (std::vector<std::int64_t>{1, 2, 3})) << "after each frame; none once the quit is asked";
    EXPECT_EQ(quits, 1);
}

// With sound on, the window opens the device through the audio factory it
// was handed (in the background); with sound off it never asks.
TEST(Window, OpensTheSoundDeviceThroughTheAudioFactory) {
    // Differs from the silent device in its name alone, which is how the test tells which device
    // is in use.
    struct MadeDevice : SilentDevice {
        const char* name() const override { return "made"; }
    };
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound);
        Engine engine;
        int calls = 0;
        // Set before the window opens, since opening it is what asks for the device.
        engine.audio().setDeviceFactory([&] {
            ++calls;
            return std::make_unique<MadeDevice>();
        });
        WindowDriver driver(engine);
        WindowOptions options = smallWindow();
        options.sound = sound;
        const std::string error = driver.open(options);
        if (!error.empty()) GTEST_SKIP() << error;
        // Waits for the background opening to end; before that, the call count and the current
        // device could still change.
        engine.audio().finishOpening();
        EXPECT_EQ(calls, sound ? 1 : 0);
        EXPECT_STREQ(engine.audio().device().name(), sound ? "made" : "silent");
    }
}
