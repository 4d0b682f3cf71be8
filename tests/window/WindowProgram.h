#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/render/GlTextureCache.h"

// A program with a window, run under the current X display and driven the
// way a player would: the pointer moved into its window, keys pressed through
// the X test extension (xdotool), its output read back, its window grabbed.
class WindowProgram {
public:
    struct Options {
        std::string binary;
        std::vector<std::string> args;
        // The program's working folder; its output goes to output.log there.
        std::string workDir;
        std::map<std::string, std::string> env;
        // The X display (":N"); empty for the current DISPLAY.
        std::string display;
    };

    explicit WindowProgram(Options options);
    ~WindowProgram();
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    // Empty when xdotool can reach the display (empty: the current DISPLAY);
    // otherwise what is missing.
    static std::string unavailable(const std::string& display = "");
    // Runs argv to its end (on the given display, if any) and returns what it
    // wrote to stdout and stderr.
    static std::string capture(const std::vector<std::string>& argv, int* status = nullptr,
                               const std::string& display = "");
    // A fresh empty folder under the temporary directory.
    static std::string freshFolder(const std::string& name);

    bool start(std::string& error);
    bool running();
    // Waits until the program shows a window; false on timeout or when it exits.
    bool waitForWindow(double seconds);
    const std::string& window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Pointer at a fraction of the window (0, 0 top-left), which also gives it
    // the keyboard focus.
    bool movePointer(float fx, float fy);
    bool click();
    // X key names ("Up", "Escape", "g").
    bool key(const std::string& name);
    bool keyDown(const std::string& name);
    bool keyUp(const std::string& name);

    // Everything the program wrote so far.
    std::string output() const;
    bool waitForOutput(const std::string& needle, double seconds);

    // The window's pixels as the X server shows them (rows bottom-up); empty on failure.
    eng::TextureImage grab() const;

    // Asks the window to close, as its close button does (WM_DELETE_WINDOW).
    bool closeWindow();
    // Waits for the program to end by itself; false on timeout.
    bool waitForExit(double seconds);

    // Asks the program to end (SIGTERM, or `signal`), then kills it after the
    // grace time. The wait status of the program (see <sys/wait.h>), or -1.
    int stop(double graceSeconds = 10, int signal = 15);
    int exitStatus() const { return status_; }

private:
    bool xdotool(std::vector<std::string> args);

    Options options_;
    std::string logPath_;
    int pid_ = -1;
    int status_ = -1;
    std::string window_;
    int width_ = 0, height_ = 0;
};
