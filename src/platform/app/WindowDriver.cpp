/*
 * Runs the engine in a GLFW window with a GL context, natively or in a web page. open makes the
 * window, the renderer and the callbacks; each step then polls input, applies a pending resolution
 * request, runs one engine frame and swaps; close takes it all down. The GLFW callbacks find their
 * driver through the window's user pointer and pass keys, pointer, size and focus on to the
 * engine. Keyboard and gamepad can hold the same engine key, and keyHolders_ records which of them
 * do.
 */
#include "platform/app/WindowDriver.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cmath>
#include <future>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/core/BackgroundWork.h"
#include "platform/system/AppServices.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderWorld.h"

#ifndef GLFW_GAMEPAD_BUTTON_A
// A GLFW without the gamepad API (the page's): the same standard-layout indices.
#define GLFW_GAMEPAD_BUTTON_A 0
#define GLFW_GAMEPAD_BUTTON_B 1
#define GLFW_GAMEPAD_BUTTON_X 2
#define GLFW_GAMEPAD_BUTTON_Y 3
#define GLFW_GAMEPAD_BUTTON_LEFT_BUMPER 4
#define GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER 5
#define GLFW_GAMEPAD_BUTTON_BACK 6
#define GLFW_GAMEPAD_BUTTON_START 7
#define GLFW_GAMEPAD_BUTTON_GUIDE 8
#define GLFW_GAMEPAD_BUTTON_LEFT_THUMB 9
#define GLFW_GAMEPAD_BUTTON_RIGHT_THUMB 10
#define GLFW_GAMEPAD_BUTTON_DPAD_UP 11
#define GLFW_GAMEPAD_BUTTON_DPAD_RIGHT 12
#define GLFW_GAMEPAD_BUTTON_DPAD_DOWN 13
#define GLFW_GAMEPAD_BUTTON_DPAD_LEFT 14
#define GLFW_GAMEPAD_AXIS_LEFT_X 0
#define GLFW_GAMEPAD_AXIS_LEFT_Y 1
#define GLFW_GAMEPAD_AXIS_RIGHT_X 2
#define GLFW_GAMEPAD_AXIS_RIGHT_Y 3
#define GLFW_GAMEPAD_AXIS_LEFT_TRIGGER 4
#define GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER 5
#endif

namespace eng {

namespace {

// Who holds a key (WindowDriver::holdKey).
constexpr unsigned keyboardSource = 1u, gamepadSource = 2u;

// Number of drivers using GLFW: the first starts the library and the last ends it, so one driver's
// close leaves another's window alone. It is a plain int, so acquire and release belong on one
// thread.
int glfwUsers = 0;
std::string lastGlfwError;

void recordGlfwError(int code, const char* description) {
    lastGlfwError = std::to_string(code) + ": " + (description ? description : "");
}

// The error callback goes in before glfwInit, which GLFW permits, so a failed start leaves its
// reason in lastGlfwError. The count rises only on success; a failed call must not be paired with
// releaseGlfw.
bool acquireGlfw() {
    if (glfwUsers == 0) {
        glfwSetErrorCallback(recordGlfwError);
        if (!glfwInit()) return false;
    }
    ++glfwUsers;
    return true;
}

#ifdef __EMSCRIPTEN__
// The canvas fills the page at the device's pixel ratio: its pixels follow
// its CSS size (the window, turned to portrait or landscape), and the page's
// GLFW window takes that size without leaving full screen.
EM_JS(int, fitCanvasToPage, (), {
    const canvas = Module["canvas"];
    if (!canvas || typeof GLFW === "undefined" || !GLFW.active) return 0;
    const rect = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(rect.width * ratio)), h = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width === w && canvas.height === h && GLFW.active.width === w && GLFW.active.height === h) return 0;
    canvas.width = w;
    canvas.height = h;
    GLFW.active.width = w;
    GLFW.active.height = h;
    return 1;
});
#endif

// glfwTerminate destroys windows that are still open, so a driver destroys its own before giving
// up its use.
void releaseGlfw() {
    if (--glfwUsers == 0) glfwTerminate();
}

// Makes one attempt with one kind of context and returns null when it fails. GLFW keeps hints
// between calls, so they are reset first; otherwise those of the ES attempt would carry over into
// the desktop one.
GLFWwindow* createWindow(const WindowOptions& o, bool gles) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    if (gles) {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    } else {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    // Full screen takes the monitor's current mode instead of the requested size, so the display
    // does not switch modes. Without a primary monitor the result is an ordinary window of the
    // requested size.
    GLFWmonitor* monitor = o.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    int w = o.width, h = o.height;
    if (monitor) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            w = mode->width;
            h = mode->height;
        }
    }
    return glfwCreateWindow(w, h, "Overtake", monitor, nullptr);
}

}  // namespace

WindowDriver::WindowDriver(Engine& engine) : engine_(engine) {}

// close reaches into the engine's input and render world, so the engine must outlive an open
// driver.
WindowDriver::~WindowDriver() { close(); }

std::string WindowDriver::open(const WindowOptions& options) { return open(options, {}); }

// Returns an empty string on success and a readable reason otherwise. A renderer that does not
// start is not an error here: the window opens and shows a plain clear colour. After close the
// same driver can be opened again.
std::string WindowDriver::open(const WindowOptions& options, const std::function<void()>& meanwhile) {
    // `meanwhile` is joined before the engine is touched here, and on every way out.
    // (Without threads it has run already, at the start.)
    struct Worker {
        std::future<void> done;
        void join() {
            // get rethrows whatever the work threw, and leaves the future invalid so that a later
            // join does nothing. The destructor just waits, because an exception leaving a
            // destructor would end the program.
            if (done.valid()) done.get();
        }
        ~Worker() {
            if (done.valid()) done.wait();
        }
    } worker;
    // Already open: the work still has to run, here on the caller's thread, and the window keeps
    // its earlier options.
    if (window_) {
        if (meanwhile) meanwhile();
        return {};
    }
    if (meanwhile) worker.done = runBeside(meanwhile);
    lastGlfwError.clear();
    if (!acquireGlfw()) return "No display: the window system did not start (" + lastGlfwError + ")";
    // Marks that this driver holds one use of GLFW, which close gives back once.
    glfwStarted_ = true;
    // The font bakes while the window and its context are made.
    std::unique_ptr<GlRenderer> renderer;
    if (options.renderer) {
        renderer = std::make_unique<GlRenderer>(engine_);
        renderer->setProgramCache(GlProgramCache(options.programCacheDir));
        renderer->prepareFont();
    }
    gles_ = true;
    window_ = createWindow(options, true);
    if (!window_) {
        // Copied now because the second attempt can overwrite lastGlfwError; the message reports
        // both reasons.
        const std::string esError = lastGlfwError;
        gles_ = false;
        window_ = createWindow(options, false);
        if (!window_) {
            const std::string error = "No window: neither a GL ES 3.0 nor a GL 3.3 context could be created (" +
                                      esError + "; " + lastGlfwError + ")";
            // Locals are destroyed in reverse order, so on a plain return the renderer would go
            // before the worker's destructor waits.
            worker.join();  // before the renderer, which looks at the engine as it goes
            releaseGlfw();
            glfwStarted_ = false;
            return error;
        }
    }
    // Must precede the callbacks below, since self follows this pointer without a null check.
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
#ifndef __EMSCRIPTEN__
    glfwSwapInterval(options.vsync ? 1 : 0);  // the page's frames are the display's already
#endif
    glfwSetKeyCallback(window_, onKey);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetCursorPosCallback(window_, onCursor);
    glfwSetFramebufferSizeCallback(window_, onFramebufferSize);
    glfwSetWindowFocusCallback(window_, onFocus);

    fullscreen_ = options.fullscreen;
    windowedW_ = options.width;
    windowedH_ = options.height;
    // The starting rectangle for a return from full screen; setFullscreen refreshes it each time
    // it leaves windowed mode.
    glfwGetWindowPos(window_, &windowedX_, &windowedY_);
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window_, &fw, &fh);
    // The lines below write to the engine, so the work has to be over by now. An exception it
    // threw comes out here.
    worker.join();
    engine_.app().setScreenSize(fw, fh);
    engine_.app().setFullscreen(fullscreen_);
    if (renderer) startRenderer(std::move(renderer), gles_);
    // Without threads the device opens inline: after the first frame, off its path
    // (a page's sound cannot start before a tap anyway).
    if (options.sound) {
        if (hasThreads)
            engine_.audio().openSoundDeviceInBackground();
        else
            soundAfterFirstFrame_ = true;
    }
    lastTime_ = -1;
    finished_ = false;
    return {};
}

void WindowDriver::startRenderer(std::unique_ptr<GlRenderer> renderer, bool gles) {
    // A renderer that does not start leaves the window clearing, as without one.
    if (!renderer->init(gles)) return;
    // The driver keeps ownership and the engine gets a bare pointer, which has to be withdrawn
    // before the renderer is freed.
    renderer_ = std::move(renderer);
    engine_.render().setBackend(renderer_.get());
}

// Withdraws the backend only if it is still this renderer; another one set in the meantime stays
// in place.
void WindowDriver::stopRenderer() {
    if (!renderer_) return;
    // Its GL objects go with the context: detach and free them while it is current.
    if (engine_.render().backend() == renderer_.get()) engine_.render().setBackend(nullptr);
    // Another window's context may be current, and GL deletes would then hit the wrong objects.
    glfwMakeContextCurrent(window_);
    renderer_.reset();
}

// The order matters: the renderer needs the context, the context goes with the window, and the
// window must go before GLFW. Held keys are released so the engine does not keep them down. A
// second call finds nothing left to do.
void WindowDriver::close() {
    if (window_) {
        stopRenderer();
        releaseHeldKeys();
        glfwDestroyWindow(window_);
        window_ = nullptr;
    }
    if (glfwStarted_) {
        releaseGlfw();
        glfwStarted_ = false;
    }
}

WindowDriver& WindowDriver::self(GLFWwindow* w) { return *static_cast<WindowDriver*>(glfwGetWindowUserPointer(w)); }

// Delivers the quit once per open; from then on step returns false without running a frame.
void WindowDriver::finish() {
    if (finished_) return;
    finished_ = true;
    engine_.deliverQuit();
}

// One turn of the loop; false means the window is not open or the quit has been delivered. Quit is
// checked twice: before the frame for the close button and requests already pending, and after the
// swap for a request made during the frame, whose picture is thus still shown.
bool WindowDriver::step() {
    if (!window_ || finished_) return false;
    // Runs the static callbacks below from inside this call, so keys and pointer events are queued
    // before this step's engine frame.
    glfwPollEvents();
    pollGamepad();
    if (glfwWindowShouldClose(window_) || engine_.app().quitRequested()) {
        finish();
        return false;
    }
    // Comes before the framebuffer size is read, so the viewport below uses the size as it stands
    // after the change.
    applyResolutionRequest();
#ifdef __EMSCRIPTEN__
    // The canvas size is written directly in the page's script, so the engine is told of the new
    // size here and not through onFramebufferSize.
    if (fitCanvasToPage()) {
        int w = 0, h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        engine_.app().setScreenSize(w, h);
    }
#endif

    const double now = glfwGetTime();
    // The first step after open has no earlier frame to measure from and uses 1/60 s; otherwise
    // the time spent starting up would count as one huge frame. Later steps pass on the real gap
    // without a cap: a stall of 0.5 s reaches the engine as 0.5.
    const double dt = lastTime_ < 0 ? 1.0 / 60 : now - lastTime_;
    lastTime_ = now;

    glfwMakeContextCurrent(window_);
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window_, &fw, &fh);
    glViewport(0, 0, fw, fh);
    engine_.frame(dt);
    // Three cases: with the driver's own renderer as backend the GUI is drawn over the world, with
    // a foreign backend nothing is added, and with no backend the frame is just cleared.
    if (renderer_ && engine_.render().backend() == renderer_.get())
        renderer_->renderGui();  // the immediate-mode pass has just recorded it
    else if (!engine_.render().backend())
        clearFrame();
    // The finished picture is still in the back buffer here, so a hook can read it; after the swap
    // that buffer's content is undefined.
    if (beforeSwap_) beforeSwap_();
    glfwSwapBuffers(window_);

    if (engine_.app().quitRequested()) {
        finish();
        return false;
    }
    return true;
}

// The page calls this ahead of each frame. On the first turn firstFrameShown_ is still false and
// nothing happens; on the second the device opens and the flag is cleared, so later turns return
// at once.
void WindowDriver::openDeferredSound() {
    if (!soundAfterFirstFrame_ || !firstFrameShown_) return;
    soundAfterFirstFrame_ = false;
    engine_.audio().openSoundDeviceInBackground();
}

// afterFrame_ is skipped for the step that ends the run, even when that step drew its frame and
// the quit came during it.
bool WindowDriver::frame() {
    if (!step()) return false;
    if (afterFrame_) afterFrame_();
    return true;
}

#ifdef __EMSCRIPTEN__
namespace {
void browserFrame(void* driver) {
    auto& self = *static_cast<WindowDriver*>(driver);
    self.openDeferredSound();
    if (!self.frame()) {
        // The loop is cancelled before the page hears of the quit, so the driver is not stepped
        // again.
        emscripten_cancel_main_loop();
        EM_ASM(if (Module["onQuit"]) Module["onQuit"](););  // the game asked to quit: the page offers a restart
        return;
    }
    if (!self.firstFrameShown()) {
        self.markFirstFrameShown();
        EM_ASM(if (Module["onFirstFrame"]) Module["onFirstFrame"](););  // the page takes the cover off
    }
}
}  // namespace

void WindowDriver::run() {
    // The page's animation frames drive the loop: this returns at once and the
    // caller keeps the driver and the engine alive for the page's life.
    emscripten_set_main_loop_arg(browserFrame, this, 0, false);
}
#else
// Blocks until a step returns false; by then the quit has been delivered, or the window was not
// open at all.
void WindowDriver::run() {
    while (frame()) {
    }
}
#endif

// Merely raises GLFW's close flag; the next step sees it and delivers the quit, so this can be
// called in the middle of a frame.
void WindowDriver::requestClose() {
    if (window_) glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

// Until a renderer backend draws the world, the frame shows the main camera's
// clear colour (dark grey without one).
void WindowDriver::clearFrame() {
    Color c{0.2f, 0.2f, 0.2f, 1.0f};
    // A camera with any other clear flags leaves the grey in place.
    if (Camera* cam = engine_.render().mainCamera())
        if (cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox)
            c = cam->clearColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Switches between the window and the monitor's current mode, and does nothing when already in the
// wanted state. Position and size are saved on the way in and restored on the way out. Without a
// usable mode it returns before fullscreen_ or the engine's flag changes, so the two still agree.
void WindowDriver::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (on) {
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) return;
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedW_, windowedH_, 0);
    }
    fullscreen_ = on;
    engine_.app().setFullscreen(on);
}

void WindowDriver::applyResolutionRequest() {
    // Taking the request removes it even when it is then refused, so one with a zero or negative
    // size is dropped and not tried again.
    auto r = engine_.app().takeResolutionRequest();
    if (!r || r->width <= 0 || r->height <= 0) return;
#ifdef __EMSCRIPTEN__
    return;  // the page's size is the canvas's
#endif
    if (r->fullscreen) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        if (!monitor) return;
        // Saved only when leaving windowed mode; in full screen the window's position is the
        // monitor's and would overwrite the one to come back to.
        if (!fullscreen_) glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, r->width, r->height, GLFW_DONT_CARE);
    } else if (fullscreen_) {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, r->width, r->height, 0);
    } else {
        glfwSetWindowSize(window_, r->width, r->height);
    }
    // Only a windowed request changes the saved size. Asking for 1920x1080 in full screen
    // therefore leaves the size that F11 later returns to.
    if (!r->fullscreen) {
        windowedW_ = r->width;
        windowedH_ = r->height;
    }
    fullscreen_ = r->fullscreen;
    engine_.app().setFullscreen(fullscreen_);
}

// Turns a cursor position in window units, measured from the top left, into framebuffer pixels
// measured from the bottom left. In an 800x600 window with a 1600x1200 framebuffer, (100, 50) has
// a scale of 2 and gives x 200 and y 1200 - 100 = 1100. A window size of zero, as when minimised,
// falls back to a scale of 1 and avoids dividing by zero.
void WindowDriver::toPixels(double x, double y, float& px, float& py) const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    const double sx = ww > 0 ? double(fw) / ww : 1.0;
    const double sy = wh > 0 ? double(fh) / wh : 1.0;
    px = static_cast<float>(x * sx);
    py = static_cast<float>(fh - y * sy);
}

void WindowDriver::onKey(GLFWwindow* w, int key, int, int action, int) {
    // Keys are tracked as held or not, so the system's auto-repeat adds nothing.
    if (action == GLFW_REPEAT) return;
    WindowDriver& d = self(w);
    const bool down = action == GLFW_PRESS;
    // F11 toggles full screen here and still goes on to the engine as an ordinary key.
    if (key == GLFW_KEY_F11 && down) d.setFullscreen(!d.fullscreen_);
    const Key k = keyFromGlfw(key);
    if (k != Key::Unknown) d.holdKey(k, keyboardSource, down);
}

// Only the left button acts as the pointer. GLFW passes no position with a button event, so the
// cursor is read on the spot.
void WindowDriver::onMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    WindowDriver& d = self(w);
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    float px = 0, py = 0;
    d.toPixels(x, y, px, py);
    d.engine_.input().queuePointerButton(action == GLFW_PRESS, Vec2{px, py});
}

void WindowDriver::onCursor(GLFWwindow* w, double x, double y) {
    WindowDriver& d = self(w);
    float px = 0, py = 0;
    d.toPixels(x, y, px, py);
    d.engine_.input().queuePointerMove(Vec2{px, py});
}

void WindowDriver::onFramebufferSize(GLFWwindow* w, int width, int height) {
    self(w).engine_.app().setScreenSize(width, height);
}

void WindowDriver::onFocus(GLFWwindow* w, int focused) {
    WindowDriver& d = self(w);
    // Keys held while focus leaves would never see their release.
    if (!focused) {
        // Both records are emptied together: if the holders stayed set, the next press of such a
        // key would look like no change and send nothing. A gamepad button still down counts as a
        // fresh press at the next poll.
        d.engine_.input().releaseAll();
        d.keyHolders_.fill(0);
    }
    d.engine_.deliverFocusChanged(focused == GLFW_TRUE);
}

// Each source owns one bit of the key's holders, and the engine hears only when the set turns
// empty or stops being empty. Up held on the keyboard gives 1; adding the pad's A gives 3 and
// sends nothing; letting go of the keyboard leaves 2, still nothing; letting go of A gives 0 and
// queues the release.
void WindowDriver::holdKey(Key key, unsigned source, bool down) {
    std::uint8_t& holders = keyHolders_[static_cast<std::size_t>(key)];
    const bool wasHeld = holders != 0;
    holders = static_cast<std::uint8_t>(down ? (holders | source) : (holders & ~source));
    // Inside this branch the state has flipped, so !wasHeld is the new one.
    if ((holders != 0) != wasHeld) engine_.input().queueKey(key, !wasHeld);
}

// Queues a release for each key still held, whoever holds it, and centres the steering if the pad
// had moved it. Forgetting the pad makes a reopened driver announce it again.
void WindowDriver::releaseHeldKeys() {
    for (std::size_t i = 0; i < keyHolders_.size(); ++i)
        if (keyHolders_[i]) engine_.input().queueKey(static_cast<Key>(i), false);
    keyHolders_.fill(0);
    if (gamepadAxis_ != 0) engine_.input().setVirtualAxis("Horizontal", 0);
    gamepadAxis_ = 0;
    gamepadConnected_ = false;
}

// Translates a pad in the browser's layout into the GLFW layout that applyGamepad reads. Page
// button 15, d-pad right, lands at index 12, and page button 9, start, at index 7. Entries of -1
// have no GLFW button and are skipped.
GamepadReading WindowDriver::readingFromStandardPad(const double* buttons, int buttonCount, const double* axes,
                                                   int axisCount) {
    // The Gamepad API's standard layout, button by button, as GLFW's indices.
    static constexpr int glfwButtonOf[] = {
        GLFW_GAMEPAD_BUTTON_A,          GLFW_GAMEPAD_BUTTON_B,          GLFW_GAMEPAD_BUTTON_X,
        GLFW_GAMEPAD_BUTTON_Y,          GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER,
        -1,                             -1,  // the triggers, read as axes below
        GLFW_GAMEPAD_BUTTON_BACK,       GLFW_GAMEPAD_BUTTON_START,      GLFW_GAMEPAD_BUTTON_LEFT_THUMB,
        GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, GLFW_GAMEPAD_BUTTON_DPAD_UP,   GLFW_GAMEPAD_BUTTON_DPAD_DOWN,
        GLFW_GAMEPAD_BUTTON_DPAD_LEFT,  GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, GLFW_GAMEPAD_BUTTON_GUIDE};
    constexpr int mapped = static_cast<int>(sizeof glfwButtonOf / sizeof glfwButtonOf[0]);
    GamepadReading r;
    r.connected = true;
    // Stops at the shorter of the pad and the table, so extra buttons are ignored. A button counts
    // as pressed above half of its travel.
    for (int b = 0; b < buttonCount && b < mapped; ++b)
        if (glfwButtonOf[b] >= 0) r.buttons[static_cast<std::size_t>(glfwButtonOf[b])] = buttons[b] > 0.5;
    // Just the four stick axes are copied; the two trigger axes are filled from buttons 6 and 7,
    // where a half-pressed 0.5 becomes 0.
    for (int a = 0; a < axisCount && a < 4; ++a) r.axes[static_cast<std::size_t>(a)] = static_cast<float>(axes[a]);
    // Triggers press from 0 to 1 there; GLFW's rest at -1.
    if (buttonCount > 6) r.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = static_cast<float>(buttons[6] * 2 - 1);
    if (buttonCount > 7) r.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = static_cast<float>(buttons[7] * 2 - 1);
    return r;
}

#ifdef __EMSCRIPTEN__
// Uses the first connected pad with the standard mapping and ignores the rest. The sample call
// must come first, as the status calls read from that snapshot.
void WindowDriver::pollGamepad() {
    GamepadReading reading;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent pad;
            if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
            if (std::string(pad.mapping) != "standard") continue;
            if (!gamepadConnected_) engine_.log().info(std::string("Gamepad connected: ") + pad.id);
            reading = readingFromStandardPad(pad.analogButton, pad.numButtons, pad.axis, pad.numAxes);
            break;
        }
    }
    // The second condition gives a pad that has just gone one last call with an unconnected
    // reading, which lets go of its keys; after that the call is skipped.
    if (reading.connected || gamepadConnected_) applyGamepad(reading);
}
#else
// Takes the first joystick slot for which GLFW has a gamepad mapping; later ones are ignored while
// it answers.
void WindowDriver::pollGamepad() {
    GamepadReading reading;
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        GLFWgamepadstate state;
        if (!glfwJoystickIsGamepad(jid) || !glfwGetGamepadState(jid, &state)) continue;
        // Still the state of the previous poll, since applyGamepad updates it at the end; the name
        // is therefore logged on connecting and not on every frame.
        if (!gamepadConnected_) {
            const char* name = glfwGetGamepadName(jid);
            engine_.log().info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
        }
        reading.connected = true;
        for (std::size_t b = 0; b < reading.buttons.size(); ++b) reading.buttons[b] = state.buttons[b] == GLFW_PRESS;
        for (std::size_t a = 0; a < reading.axes.size(); ++a) reading.axes[a] = state.axes[a];
        break;
    }
    if (reading.connected || gamepadConnected_) applyGamepad(reading);
}
#endif

// Turns one reading into held keys and a steering value. It reports every key on every call and
// leaves it to holdKey to filter out what has not changed. With an unconnected reading each
// condition is false, so all the pad's holds are dropped.
void WindowDriver::applyGamepad(const GamepadReading& r) {
    const bool on = r.connected;
    const auto button = [&](int b) { return on && r.buttons[static_cast<std::size_t>(b)]; };
    // Unlike button, this does not check on, so its callers have to.
    const auto axis = [&](int a) { return r.axes[static_cast<std::size_t>(a)]; };
    const bool accelerate = button(GLFW_GAMEPAD_BUTTON_A) || (on && axis(GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER) > triggerThreshold);
    const bool brake = button(GLFW_GAMEPAD_BUTTON_B) || (on && axis(GLFW_GAMEPAD_AXIS_LEFT_TRIGGER) > triggerThreshold);
    holdKey(Key::Up, gamepadSource, accelerate);
    holdKey(Key::Down, gamepadSource, brake);
    holdKey(Key::Escape, gamepadSource, button(GLFW_GAMEPAD_BUTTON_START));
    // The same pad for the menus' focus: face buttons and directions as their own keys.
    holdKey(Key::GamepadA, gamepadSource, button(GLFW_GAMEPAD_BUTTON_A));
    holdKey(Key::GamepadB, gamepadSource, button(GLFW_GAMEPAD_BUTTON_B));
    // GLFW's stick y grows downwards, so up is the negative side.
    const float stickX = on ? axis(GLFW_GAMEPAD_AXIS_LEFT_X) : 0, stickY = on ? axis(GLFW_GAMEPAD_AXIS_LEFT_Y) : 0;
    holdKey(Key::GamepadLeft, gamepadSource, button(GLFW_GAMEPAD_BUTTON_DPAD_LEFT) || stickX < -menuStickThreshold);
    holdKey(Key::GamepadRight, gamepadSource, button(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT) || stickX > menuStickThreshold);
    holdKey(Key::GamepadUp, gamepadSource, button(GLFW_GAMEPAD_BUTTON_DPAD_UP) || stickY < -menuStickThreshold);
    holdKey(Key::GamepadDown, gamepadSource, button(GLFW_GAMEPAD_BUTTON_DPAD_DOWN) || stickY > menuStickThreshold);

    float steer = 0;
    if (on) {
        // Travel beyond the dead zone is stretched back to the full range, so steering starts from
        // 0 without a jump. With a dead zone of 0.2, for instance, x of -0.6 gives (0.6 - 0.2) /
        // 0.8 = 0.5, and with the sign -0.5.
        const float x = axis(GLFW_GAMEPAD_AXIS_LEFT_X);
        if (std::fabs(x) > stickDeadZone)
            steer = std::copysign(std::min(1.0f, (std::fabs(x) - stickDeadZone) / (1.0f - stickDeadZone)), x);
        // One d-pad direction overrides the stick with full lock; both at once cancel out and
        // leave the stick's value.
        if (button(GLFW_GAMEPAD_BUTTON_DPAD_LEFT) != button(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT))
            steer = button(GLFW_GAMEPAD_BUTTON_DPAD_LEFT) ? -1.0f : 1.0f;
    }
    // Sent only on a change, so a resting pad does not keep overwriting an axis value that
    // something else has set.
    if (steer != gamepadAxis_) {
        engine_.input().setVirtualAxis("Horizontal", steer);
        gamepadAxis_ = steer;
    }
    if (gamepadConnected_ && !on) engine_.log().info("Gamepad disconnected");
    gamepadConnected_ = on;
}

// Letters, digits and function keys are mapped by offset, which needs Key to list each group in
// GLFW's consecutive order: C is A + 2 in both. Reordering those groups in Key would silently mix
// up keys. Anything unlisted becomes Unknown, which onKey drops.
Key WindowDriver::keyFromGlfw(int k) {
    if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return static_cast<Key>(static_cast<int>(Key::A) + (k - GLFW_KEY_A));
    if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - GLFW_KEY_0));
    if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - GLFW_KEY_F1));
    switch (k) {
        case GLFW_KEY_SPACE: return Key::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return Key::Enter;
        case GLFW_KEY_ESCAPE: return Key::Escape;
        case GLFW_KEY_BACKSPACE: return Key::Backspace;
        case GLFW_KEY_TAB: return Key::Tab;
        case GLFW_KEY_LEFT: return Key::Left;
        case GLFW_KEY_RIGHT: return Key::Right;
        case GLFW_KEY_UP: return Key::Up;
        case GLFW_KEY_DOWN: return Key::Down;
        case GLFW_KEY_LEFT_SHIFT: return Key::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT: return Key::RightShift;
        case GLFW_KEY_LEFT_CONTROL: return Key::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL: return Key::RightControl;
        case GLFW_KEY_LEFT_ALT: return Key::LeftAlt;
        case GLFW_KEY_RIGHT_ALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

}  // namespace eng
