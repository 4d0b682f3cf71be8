#pragma once
#include <memory>
#include <string>

// A private X server (Xvfb) for one test, so that the pointer and the keys a
// test sends reach only its own program even while other window tests run on
// the shared display. Stopped (by its process id) when destroyed.
class VirtualDisplay {
public:
    VirtualDisplay(int width = 1280, int height = 1024);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N" once the server accepts connections; empty when Xvfb could not start.
    const std::string& name() const { return name_; }
    bool ok() const { return !name_.empty(); }

    // Input goes to whatever window has the focus on a display, so a test
    // that sends keys runs its program on a private server when Xvfb is
    // installed (other window tests may run at the same time); otherwise on
    // the current display. The display's name, empty for the current one.
    static std::string privateOrCurrent(std::unique_ptr<VirtualDisplay>& server);

private:
    int pid_ = -1;
    std::string name_;
};
