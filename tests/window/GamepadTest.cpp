// The window driver's gamepad mapping onto the keys and the axis the game
// reads. Readings are fed directly, so no display or gamepad is needed.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "platform/app/WindowDriver.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

using namespace eng;

namespace {

// The "at rest" case expects no pedal from this reading, while a trigger at 0 counts as half
// pulled. So the default axes of a GamepadReading have to leave the triggers released.
GamepadReading idle() {
    GamepadReading r;
    r.connected = true;
    return r;
}

GamepadReading with(std::vector<int> buttons, std::vector<std::pair<int, float>> axes = {}) {
    GamepadReading r = idle();
    for (int b : buttons) r.buttons[static_cast<std::size_t>(b)] = true;
    for (auto [a, v] : axes) r.axes[static_cast<std::size_t>(a)] = v;
    return r;
}

struct Gamepad : ::testing::Test {
    Engine engine;
    WindowDriver driver{engine};
    Input& input = engine.input();

    // Applies the reading first and then runs one 60 Hz frame, so the checks see the input as of
    // that frame. The driver lives as long as the test, so each call is also compared with the
    // reading before it.
    void feed(const GamepadReading& r) {
        driver.applyGamepad(r);
        engine.frame(1.0 / 60);
    }
};

// The cases share one driver and run in order, so each also shows that the one before was
// released: after A holds Up, the left trigger case expects Up to be false again.
TEST_F(Gamepad, PedalsAndSteeringFollowTheStandardLayout) {
    struct Case {
        const char* name;
        GamepadReading reading;
        bool up, down;
        float horizontal;
    };
    // The stick values fit a dead zone of 0.2 with the rest stretched to the full range: 0.6 gives
    // (0.6 - 0.2) / 0.8 = 0.5, and 0.15 gives 0. Triggers run from -1 to 1, so -0.6 is a fifth of
    // the travel and must not press, while 0 is half and must.
    const std::vector<Case> cases{
        {"at rest", idle(), false, false, 0},
        {"right trigger half way", with({}, {{GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER, 0.0f}}), true, false, 0},
        {"right trigger barely touched", with({}, {{GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER, -0.6f}}), false, false, 0},
        {"A", with({GLFW_GAMEPAD_BUTTON_A}), true, false, 0},
        {"left trigger", with({}, {{GLFW_GAMEPAD_AXIS_LEFT_TRIGGER, 1.0f}}), false, true, 0},
        {"B with A", with({GLFW_GAMEPAD_BUTTON_A, GLFW_GAMEPAD_BUTTON_B}), true, true, 0},
        {"stick inside the dead zone", with({}, {{GLFW_GAMEPAD_AXIS_LEFT_X, 0.15f}}), false, false, 0},
        {"stick past the dead zone, rescaled", with({}, {{GLFW_GAMEPAD_AXIS_LEFT_X, 0.6f}}), false, false, 0.5f},
        {"stick full left", with({}, {{GLFW_GAMEPAD_AXIS_LEFT_X, -1.0f}}), false, false, -1},
        {"D-pad over the stick", with({GLFW_GAMEPAD_BUTTON_DPAD_LEFT}, {{GLFW_GAMEPAD_AXIS_LEFT_X, 0.5f}}), false, false, -1},
        {"D-pad right", with({GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}), false, false, 1},
    };
    for (const Case& c : cases) {
        feed(c.reading);
        EXPECT_EQ(input.getKey(Key::Up), c.up) << c.name;
        EXPECT_EQ(input.getKey(Key::Down), c.down) << c.name;
        EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), c.horizontal) << c.name;
    }
}

TEST_F(Gamepad, StartIsTheBackKeyWithBothEdges) {
    // The same reading fed twice is one press: the down edge shows in the first frame only, the
    // held state stays, and the up edge comes with the first reading without the button.
    feed(with({GLFW_GAMEPAD_BUTTON_START}));
    EXPECT_TRUE(input.backKeyDown());
    feed(with({GLFW_GAMEPAD_BUTTON_START}));
    EXPECT_FALSE(input.backKeyDown()) << "held, not pressed again";
    EXPECT_TRUE(input.backKeyHeld());
    feed(idle());
    EXPECT_TRUE(input.backKeyUp());
}

TEST_F(Gamepad, DisconnectReleasesWhatItHeld) {
    feed(with({GLFW_GAMEPAD_BUTTON_A, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}));
    ASSERT_TRUE(input.getKey(Key::Up));
    // A default reading is not connected, so this takes the disconnect path instead of reading as
    // a pad with its buttons let go.
    feed(GamepadReading{});  // gone
    EXPECT_FALSE(input.getKey(Key::Up));
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(engine.log().contains("Gamepad disconnected"));
}

TEST_F(Gamepad, ARestingStickLeavesOnScreenSteeringAlone) {
    // The stick has to steer first, so that its return to rest writes the axis back to 0 once.
    // After that, further resting readings must not write 0 over the virtual axis.
    feed(with({}, {{GLFW_GAMEPAD_AXIS_LEFT_X, 1.0f}}));
    feed(idle());
    ASSERT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0);
    // An on-screen wheel steers while the stick rests.
    input.setVirtualAxis("Horizontal", 0.7f);
    for (int i = 0; i < 3; ++i) feed(idle());
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.7f);
}

}  // namespace

// The browser's Gamepad API pad (standard mapping) reads as GLFW's layout:
// its buttons by index, its analog triggers (buttons 6 and 7, 0..1) as axes at -1..1.
TEST(BrowserGamepad, StandardMappingReadsAsGlfwLayout) {
    double buttons[17] = {};
    const double axes[4] = {-0.5, 0.25, 0.75, -1};
    buttons[0] = 1;    // A
    // A trigger value v becomes 2v - 1 on the axis: 0.5 gives 0 and 1 gives 1.
    buttons[6] = 0.5;  // left trigger half way
    buttons[7] = 1;    // right trigger full
    buttons[9] = 1;    // Start
    buttons[14] = 1;   // D-pad left
    buttons[16] = 1;   // Home
    const GamepadReading r = WindowDriver::readingFromStandardPad(buttons, 17, axes, 4);
    EXPECT_TRUE(r.connected);
    std::vector<int> pressed;
    for (std::size_t b = 0; b < r.buttons.size(); ++b)
        if (r.buttons[b]) pressed.push_back(static_cast<int>(b));
    // The list is in GLFW's index order, not the browser's: Start moves from 9 to 7 and Home from
    // 16 to 8. The triggers at 6 and 7 must not show up here, since those indices are Back and
    // Start in GLFW.
    EXPECT_EQ(pressed, (std::vector<int>{GLFW_GAMEPAD_BUTTON_A, GLFW_GAMEPAD_BUTTON_START, GLFW_GAMEPAD_BUTTON_GUIDE,
                                         GLFW_GAMEPAD_BUTTON_DPAD_LEFT}));
    EXPECT_FLOAT_EQ(r.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -0.5f);
    EXPECT_FLOAT_EQ(r.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y], -1.0f);
    EXPECT_FLOAT_EQ(r.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER], 0.0f);
    EXPECT_FLOAT_EQ(r.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER], 1.0f);

    // A pad reporting fewer buttons and axes leaves the rest at rest.
    const GamepadReading small = WindowDriver::readingFromStandardPad(buttons, 2, axes, 1);
    EXPECT_TRUE(small.buttons[GLFW_GAMEPAD_BUTTON_A]);
    // The array still holds Start at index 9, but the count of 2 must keep it from being read.
    EXPECT_FALSE(small.buttons[GLFW_GAMEPAD_BUTTON_START]);
    EXPECT_FLOAT_EQ(small.axes[GLFW_GAMEPAD_AXIS_LEFT_Y], 0.0f);
    // An absent trigger has to read -1, as 0 would mean half pulled.
    EXPECT_FLOAT_EQ(small.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER], -1.0f);
}
