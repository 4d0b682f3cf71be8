#pragma once
#include <functional>
#include <string>

#include "platform/input/Key.h"

struct GLFWwindow;

namespace eng {

class Engine;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Opens the default sound device (silent, with one logged line, when none).
    bool sound = true;
};

// The desktop driver: a GLFW window with a GL ES 3.0 context (a GL 3.3 core
// context when ES is not offered), feeding keys, the mouse, size, focus and
// close into the engine and running one engine frame per displayed frame.
// F11 toggles fullscreen.
class WindowDriver {
public:
    explicit WindowDriver(Engine& engine);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // Empty when the window is open; otherwise why it could not be (no display, no context).
    std::string open(const WindowOptions& options = {});
    bool isOpen() const { return window_ != nullptr; }
    // Destroys the window (also done by the destructor).
    void close();

    // One frame: events, a pending resolution request, the engine frame at the
    // real elapsed time, the clear when no renderer backend draws, swap.
    // False (after delivering the quit once) when the window was closed or
    // the application asked to quit.
    bool step();
    // Steps until step() returns false.
    void run();

    // As if the window's close button was pressed.
    void requestClose();
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // True for a GL ES context, false for the desktop GL fallback.
    bool usesGles() const { return gles_; }
    GLFWwindow* window() const { return window_; }
    // Runs after the frame is drawn, before the buffers swap (the frame can be read back).
    void setBeforeSwap(std::function<void()> hook) { beforeSwap_ = std::move(hook); }

    static Key keyFromGlfw(int glfwKey);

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

    Engine& engine_;
    GLFWwindow* window_ = nullptr;
    bool glfwStarted_ = false;
    bool gles_ = false;
    bool fullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 1280, windowedH_ = 720;
    double lastTime_ = -1;
    bool finished_ = false;
    std::function<void()> beforeSwap_;
};

}  // namespace eng
