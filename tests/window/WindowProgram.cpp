/*
 * Runs the program under test as a child process and drives its window from outside. xdotool
 * commands, run through capture, find the window and send input, while Xlib, loaded at run time,
 * grabs pixels and asks the window to close. The order matters: start sets the process id,
 * waitForWindow then finds the window id and size, and the pointer, grab and close calls fail or
 * come back empty without them. The waiting calls poll running, which also reaps the child and
 * keeps its exit status for stop.
 */
#include "WindowProgram.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The result points into the given strings, so they must outlive it and stay unchanged until exec.
// The closing null is how exec finds the end of the list.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

// Xlib reached at run time, so the tests need no link to it.
struct Xlib {
    void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Status (*getAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;

    // Without the library the pointers stay null and ok() is false, so callers check ok() before
    // using them.
    Xlib() {
        if (!handle) return;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(handle, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(handle, "XCloseDisplay"));
        getAttributes = reinterpret_cast<decltype(getAttributes)>(dlsym(handle, "XGetWindowAttributes"));
        getImage = reinterpret_cast<decltype(getImage)>(dlsym(handle, "XGetImage"));
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(handle, "XInternAtom"));
        sendEvent = reinterpret_cast<decltype(sendEvent)>(dlsym(handle, "XSendEvent"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(handle, "XFlush"));
    }
    ~Xlib() {
        if (handle) dlclose(handle);
    }
    bool ok() const {
        return openDisplay && closeDisplay && getAttributes && getImage && internAtom && sendEvent && flush;
    }
};

// Counts the zero bits below a colour mask: 0xff0000 gives 16. A zero mask gives 0 instead of
// looping forever.
int shiftOf(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

}  // namespace

WindowProgram::WindowProgram(Options options) : options_(std::move(options)) {}

// A test that fails early still leaves no child behind: it gets two seconds to end before it is
// killed.
WindowProgram::~WindowProgram() { stop(2); }

// An empty result means window tests can run; otherwise it is the reason to skip. A missing
// xdotool shows as exit code 127 from the child, one that cannot reach the display as its own
// failure code.
std::string WindowProgram::unavailable(const std::string& display) {
    const char* current = std::getenv("DISPLAY");
    if (display.empty() && (!current || !*current)) return "no X display (DISPLAY is not set)";
    int status = 0;
    capture({"xdotool", "getdisplaygeometry"}, &status, display);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "xdotool is not installed or cannot reach the display";
    return {};
}

// Returns standard output and error mixed together, and blocks until the command closes both. The
// optional status is in waitpid's form, to be read with WIFEXITED and WEXITSTATUS.
std::string WindowProgram::capture(const std::vector<std::string>& argv, int* status, const std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        std::vector<std::string> args = argv;
        std::vector<char*> raw = argvOf(args);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    // The parent's own write end would keep the pipe open, and the read loop would never see end
    // of file.
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    // Waiting comes after reading, since a child with more output than the pipe holds would block
    // and never exit. If fork failed, -1 stays, which does not count as a normal exit.
    int st = -1;
    if (pid > 0) waitpid(pid, &st, 0);
    if (status) *status = st;
    return out;
}

std::string WindowProgram::freshFolder(const std::string& name) {
    // The process id keeps test programs running at the same time apart; remains of an earlier run
    // under the same id are removed.
    const auto dir = std::filesystem::temp_directory_path() / ("overtake-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// True means only that the child was forked. A bad folder or binary shows later, when running()
// turns false with exit code 126 or 127.
bool WindowProgram::start(std::string& error) {
    if (pid_ > 0) return true;
    logPath_ = options_.workDir + "/output.log";
    const pid_t pid = fork();
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        if (chdir(options_.workDir.c_str()) != 0) _exit(126);
        const int fd = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        for (const auto& [k, v] : options_.env) setenv(k.c_str(), v.c_str(), 1);
        // Set after the other variables, so the display option wins over a DISPLAY among them.
        if (!options_.display.empty()) setenv("DISPLAY", options_.display.c_str(), 1);
        std::vector<std::string> args{options_.binary};
        args.insert(args.end(), options_.args.begin(), options_.args.end());
        std::vector<char*> raw = argvOf(args);
        execv(raw[0], raw.data());
        _exit(127);
    }
    pid_ = pid;
    return true;
}

// A child can be reaped only once, so its status is kept here and the id cleared. Later calls then
// neither wait for nor signal an id the system may have given to another process.
bool WindowProgram::running() {
    if (pid_ <= 0) return false;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
        status_ = st;
        pid_ = -1;
        return false;
    }
    return true;
}

// Gives up early if the program exits. The size found here is kept for movePointer and is not
// measured again.
bool WindowProgram::waitForWindow(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (!running()) return false;
        std::istringstream ids(capture({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_)}, nullptr, options_.display));
        std::string id;
        // Error text is mixed into the captured output, so the first word is taken as a window id
        // only if it is all digits.
        if (ids >> id && id.find_first_not_of("0123456789") == std::string::npos) {
            std::istringstream geometry(capture({"xdotool", "getwindowgeometry", "--shell", id}, nullptr, options_.display));
            std::string line;
            while (std::getline(geometry, line)) {
                if (line.rfind("WIDTH=", 0) == 0) width_ = std::atoi(line.c_str() + 6);
                if (line.rfind("HEIGHT=", 0) == 0) height_ = std::atoi(line.c_str() + 7);
            }
            if (width_ > 0 && height_ > 0) {
                window_ = id;
                return true;
            }
        }
        pause(0.2);
    }
    return false;
}

bool WindowProgram::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    int status = 0;
    capture(args, &status, options_.display);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The position is a fraction of the window from its top left: 0.5 and 0.3 in a 1280x720 window
// give 640 and 216.
bool WindowProgram::movePointer(float fx, float fy) {
    if (window_.empty()) return false;
    const int x = static_cast<int>(fx * static_cast<float>(width_)), y = static_cast<int>(fy * static_cast<float>(height_));
    if (!xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)})) return false;
    // Without a window manager the focus follows the pointer; say it outright too.
    xdotool({"windowfocus", window_});
    return true;
}

// These name no window: the click lands under the pointer and the keys go to the focus, so
// movePointer comes first.
bool WindowProgram::click() { return xdotool({"click", "1"}); }
bool WindowProgram::key(const std::string& name) { return xdotool({"key", name}); }
bool WindowProgram::keyDown(const std::string& name) { return xdotool({"keydown", name}); }
bool WindowProgram::keyUp(const std::string& name) { return xdotool({"keyup", name}); }

std::string WindowProgram::output() const {
    std::ifstream in(logPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WindowProgram::waitForOutput(const std::string& needle, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (output().find(needle) != std::string::npos) return true;
        // Reads the log once more after the exit, since the text may have been written between the
        // check above and the program's end.
        if (!running()) return output().find(needle) != std::string::npos;
        pause(0.1);
    }
    return false;
}

// Opens its own connection for each picture and returns an empty image on failure, so callers can
// simply try again.
eng::TextureImage WindowProgram::grab() const {
    eng::TextureImage img;
    Xlib x;
    if (!x.ok() || window_.empty()) return img;
    Display* display = x.openDisplay(options_.display.empty() ? nullptr : options_.display.c_str());
    if (!display) return img;
    const Window w = std::strtoul(window_.c_str(), nullptr, 10);
    XWindowAttributes attrs{};
    XImage* image = nullptr;
    if (x.getAttributes(display, w, &attrs) && attrs.width > 0 && attrs.height > 0)
        image = x.getImage(display, w, 0, 0, static_cast<unsigned>(attrs.width), static_cast<unsigned>(attrs.height),
                           AllPlanes, ZPixmap);
    if (image) {
        img.width = image->width;
        img.height = image->height;
        img.rgba.resize(std::size_t(img.width) * img.height * 4);
        // The channel layout comes from the server's masks. With a red mask of 0xff0000, the pixel
        // 0xff8000 gives red 0xff0000 >> 16 = 255.
        const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
        for (int y = 0; y < img.height; ++y)
            for (int px = 0; px < img.width; ++px) {
                const unsigned long p = image->f.get_pixel(image, px, y);
                // X counts rows from the top while the result stores the bottom row first: in a
                // 720 row image, row 0 goes to row 719.
                std::uint8_t* d = &img.rgba[(std::size_t(img.height - 1 - y) * img.width + px) * 4];
                d[0] = static_cast<std::uint8_t>((p & image->red_mask) >> rs);
                d[1] = static_cast<std::uint8_t>((p & image->green_mask) >> gs);
                d[2] = static_cast<std::uint8_t>((p & image->blue_mask) >> bs);
                d[3] = 255;
            }
        // The image carries its own functions for reading pixels and freeing itself, so these need
        // no symbol lookup.
        image->f.destroy_image(image);
    }
    x.closeDisplay(display);
    return img;
}

// Asks as a window manager's close button would, and leaves the closing to the program. True means
// the request was sent, so waitForExit has to follow.
bool WindowProgram::closeWindow() {
    Xlib x;
    if (!x.ok() || window_.empty()) return false;
    Display* display = x.openDisplay(options_.display.empty() ? nullptr : options_.display.c_str());
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(window_.c_str(), nullptr, 10);
    event.xclient.message_type = x.internAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the data count as longs: first the protocol's atom, then a time.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x.internAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = x.sendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    x.flush(display);
    x.closeDisplay(display);
    return sent;
}

bool WindowProgram::waitForExit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (!running()) return true;
        pause(0.05);
    }
    // One last check, for an exit during the final pause.
    return !running();
}

// Returns the status in waitpid's form, at once and without a signal if the program has already
// ended.
int WindowProgram::stop(double graceSeconds, int signal) {
    if (!running()) return status_;
    kill(pid_, signal);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(graceSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (!running()) return status_;
        pause(0.05);
    }
    // SIGKILL cannot be caught or ignored, so the wait below needs no time limit.
    kill(pid_, SIGKILL);
    int st = 0;
    waitpid(pid_, &st, 0);
    status_ = st;
    pid_ = -1;
    return status_;
}
