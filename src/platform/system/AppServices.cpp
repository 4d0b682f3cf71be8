/*
 * Holds application-level settings and requests, and opens web addresses by starting a separate
 * program. openUrl() checks the address, then hands an argument list to the installed opener or,
 * without one, to spawnDetached(). Resolution changes are only stored here until
 * takeResolutionRequest() collects them.
 */
#include "platform/system/AppServices.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace eng {

namespace {

// Only the text is lowered, so the prefix must already be lower case.
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// An http(s) address with something after the scheme and no blanks or
// control characters in it.
bool isWebAddress(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithIgnoringCase(url, "https://")) rest = 8;
    else if (startsWithIgnoringCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() == rest) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // As unsigned, bytes of 0x80 and above do not turn negative and get mistaken for control
        // characters.
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

}  // namespace

void AppServices::setResolution(int width, int height, bool fullscreen) {
    // A second request before the driver collects the first replaces it.
    resolution_ = ResolutionRequest{width, height, fullscreen};
}

std::optional<ResolutionRequest> AppServices::takeResolutionRequest() {
    // Copied before the reset, so each request is handed out once.
    auto r = resolution_;
    resolution_.reset();
    return r;
}

void AppServices::setQualityLevel(int level) { quality_ = std::clamp(level, 0, 3); }

const std::vector<std::string>& AppServices::qualityNames() {
    static const std::vector<std::string> names{"Low", "Medium", "High", "Ultra"};
    return names;
}

bool AppServices::isMobile() const { return engine_.input().isMobile(); }

void AppServices::setMobile(bool phoneOrTablet) { engine_.input().setMobile(phoneOrTablet); }

std::string AppServices::platformName() {
#if defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__linux__)
    return "Linux";
#else
    return "Desktop";
#endif
}

bool AppServices::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        engine_.log().error("Not a web address, not opened: " + url);
        return false;
    }
    // The address is one argument of its own, with no shell to interpret characters in it.
    const std::vector<std::string> argv{"xdg-open", url};
    const bool ok = opener_ ? opener_(argv) : spawnDetached(argv);
    if (!ok) engine_.log().error("Could not open the address: " + url);
    return ok;
}

bool AppServices::spawnDetached(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
    (void)argv;
    return false;
#else
    if (argv.empty()) return false;
    std::vector<char*> args;
    // These pointers borrow from argv's strings, and execvp needs the closing null.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The program runs in a grandchild so that nothing is left to reap; a
    // close-on-exec pipe tells whether exec succeeded (it closes unwritten).
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        // The middle process ends at once, which lets the parent's waitpid return quickly. _exit
        // skips the exit handlers and stream flushing inherited from the parent.
        if (grandchild > 0) _exit(0);
        if (grandchild == 0) {
            // A new session cuts the program off from our terminal.
            setsid();
            execvp(args[0], args.data());
        }
        // fork or exec failed: say why through the pipe.
        const int err = errno;
        ssize_t written = write(report[1], &err, sizeof err);
        (void)written;
        _exit(127);
    }
    // The parent must close its write end first, or the read below would never see end of file.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t got;
    do {
        got = read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // Zero bytes means exec closed the pipe, so the program started; an error number in the pipe
    // means fork or exec failed.
    return got == 0;
#endif
}

}  // namespace eng
