// Not a benchmark: writes what a program's window shows to a PNG file, for
// the screenshots in docs/ (scripts/screenshots drives the game and calls it).
//
//   bench_window_capture PID OUT.png [SECONDS]
//
// Waits up to SECONDS (default 30) for the process's window on $DISPLAY.
// Exit status 0 when written, 1 otherwise (with the reason on stderr).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/render/ScreenCapture.h"
// Last: the X headers define None, Bool and Status as macros.
#include "XWindowProbe.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s PID OUT.png [SECONDS]\n", argv[0]);
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const std::string out = argv[2];
    const double seconds = argc == 4 ? std::strtod(argv[3], nullptr) : 30.0;

    XWindowProbe probe;
    if (!probe.unavailable().empty()) {
        std::fprintf(stderr, "window_capture: %s\n", probe.unavailable().c_str());
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    unsigned long window = 0;
    while (!(window = probe.windowOf(pid)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!window) {
        std::fprintf(stderr, "window_capture: process %ld shows no window\n", pid);
        return 1;
    }
    std::string error;
    if (!eng::ScreenCapture::writePng(out, probe.grab(window), error)) {
        std::fprintf(stderr, "window_capture: %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
