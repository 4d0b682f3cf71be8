#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/input/Key.h"

struct GLFWwindow;

namespace eng {

class Engine;
class GlRenderer;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Opens the default sound device (silent, with one logged line, when none).
    bool sound = true;
    // Attaches the GL renderer as the render world's backend (off: the window
    // only clears, as before a renderer exists).
    bool renderer = true;
    // Where the renderer keeps its linked GL programs between runs, so the
    // next start skips building them; empty keeps none.
    std::string programCacheDir;
};

// One reading of a gamepad in GLFW's standard layout (the indices of
// GLFW_GAMEPAD_BUTTON_* and GLFW_GAMEPAD_AXIS_*). Triggers rest at -1.
struct GamepadReading {
    bool connected = false;
    std::array<bool, 15> buttons{};
    std::array<float, 6> axes{0, 0, 0, 0, -1, -1};
};

// The desktop driver: a GLFW window with a GL ES 3.0 context (a GL 3.3 core
// context when ES is not offered), feeding keys, the mouse, a gamepad, size,
// focus and close into the engine and running one engine frame per displayed
// frame. The GL renderer is the render world's backend while the window is
// open. F11 toggles fullscreen.
//
// The first connected gamepad with a standard mapping plays through the
// keys and the axis the game already reads:
//   right trigger (past a quarter of its travel) or A  -> Up held (accelerate)
//   left trigger or B                                  -> Down held (brake)
//   left stick x (dead zone 0.2, rescaled) or D-pad    -> virtual axis "Horizontal"
//   Start                                              -> Escape (pause, back)
// A key held by both the keyboard and the gamepad is released when neither
// holds it. The axis is written only when the gamepad's value changes, so
// on-screen steering keeps working while the stick rests.
class WindowDriver {
public:
    explicit WindowDriver(Engine& engine);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // Empty when the window is open; otherwise why it could not be (no display, no context).
    std::string open(const WindowOptions& options = {});
    // The same, running `meanwhile` on another thread while the window and its
    // GL context are made (the longest part of a start): it may use the engine,
    // which this leaves alone until `meanwhile` has returned, but not the GL.
    // It has returned when open() does, whether or not the window opened.
    std::string open(const WindowOptions& options, const std::function<void()>& meanwhile);
    bool isOpen() const { return window_ != nullptr; }
    // Destroys the window (also done by the destructor).
    void close();

    // One frame: events, a pending resolution request, the engine frame at the
    // real elapsed time, the clear when no renderer backend draws, swap.
    // False (after delivering the quit once) when the window was closed or
    // the application asked to quit.
    bool step();
    // One turn of the loop: step(), then the after-frame hook when it goes on.
    bool frame();
    // The frame loop: frame() until it returns false. The program hands its
    // per-frame work to the after-frame hook rather than looping itself, so a
    // target whose loop belongs to the host runs the same: in the browser,
    // run() hands frame() to the page's animation frames and returns at once,
    // and the caller keeps the driver and the engine alive for the page's life.
    void run();
    // Whether a frame has gone out through run() (the page is told once).
    bool firstFrameShown() const { return firstFrameShown_; }
    void markFirstFrameShown() { firstFrameShown_ = true; }
    // Once the first frame is out, opens the sound device the open left for
    // then (without threads); a no-op otherwise.
    void openDeferredSound();
    // True where run() returns while the loop goes on (the browser).
    static constexpr bool loopOwnedByHost =
#ifdef __EMSCRIPTEN__
        true;
#else
        false;
#endif
    void setAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }

    // As if the window's close button was pressed.
    void requestClose();
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // True for a GL ES context, false for the desktop GL fallback.
    bool usesGles() const { return gles_; }
    GLFWwindow* window() const { return window_; }
    // Runs after the frame is drawn, before the buffers swap (the frame can be read back).
    void setBeforeSwap(std::function<void()> hook) { beforeSwap_ = std::move(hook); }
    // The renderer drawing this window; nullptr when closed or not started.
    GlRenderer* renderer() const { return renderer_.get(); }

    static Key keyFromGlfw(int glfwKey);

    // Feeds one gamepad reading into the engine's input (step() polls the
    // first gamepad each frame; tests call it directly, no window needed).
    void applyGamepad(const GamepadReading& reading);
    // A pad in the Gamepad API's standard layout (the browser's: buttons
    // 0..16 with the triggers as analog buttons 6 and 7, axes 0..3) as a reading.
    static GamepadReading readingFromStandardPad(const double* buttons, int buttonCount, const double* axes,
                                                 int axisCount);
    static constexpr float stickDeadZone = 0.2f;
    static constexpr float triggerThreshold = -0.5f;  // triggers run -1 (rest) to 1
    static constexpr float menuStickThreshold = 0.6f;  // the stick counts as a menu direction past this

private:
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onFocus(GLFWwindow* w, int focused);
    static WindowDriver& self(GLFWwindow* w);

    // Window coordinates to framebuffer pixels, origin bottom-left.
    void toPixels(double x, double y, float& px, float& py) const;
    void applyResolutionRequest();
    void clearFrame();
    void finish();
    void startRenderer(std::unique_ptr<GlRenderer> renderer, bool gles);
    void stopRenderer();
    void pollGamepad();
    // A key held by one source (bit 0 keyboard, bit 1 gamepad); edges go to
    // the input when the first source presses it and the last lets go.
    void holdKey(Key key, unsigned source, bool down);
    void releaseHeldKeys();

    Engine& engine_;
    GLFWwindow* window_ = nullptr;
    bool glfwStarted_ = false;
    bool gles_ = false;
    bool fullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 1280, windowedH_ = 720;
    double lastTime_ = -1;
    bool finished_ = false;
    bool firstFrameShown_ = false;
    bool soundAfterFirstFrame_ = false;
    std::function<void()> beforeSwap_;
    std::function<void()> afterFrame_;
    std::unique_ptr<GlRenderer> renderer_;
    std::array<std::uint8_t, keyCount> keyHolders_{};
    bool gamepadConnected_ = false;
    float gamepadAxis_ = 0;
};

}  // namespace eng
