#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;

// A requested window size; the window driver applies it on its next frame.
struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

// Application services: quit, screen, sleep timeout, resolution, quality,
// reachability, the phone-or-tablet flag and opening addresses in the browser.
// Focus changes and the quit itself reach components through
// Engine::deliverFocusChanged / deliverQuit, called by the drivers.
class AppServices {
public:
    explicit AppServices(Engine& engine) : engine_(engine) {}

    // Asks the driver to end the program after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Screen (window framebuffer) size in pixels; 1280x720 headless.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int w, int h) { width_ = w; height_ = h; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on) { fullscreen_ = on; }  // the driver reports the window's state

    // Recorded now; the screen size changes when the driver applies it.
    void setResolution(int width, int height, bool fullscreen);
    const std::optional<ResolutionRequest>& resolutionRequest() const { return resolution_; }
    // The pending request, cleared (for the driver).
    std::optional<ResolutionRequest> takeResolutionRequest();

    // Screen sleep timeout in seconds, or one of these.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int value) { sleepTimeout_ = value; }

    // Graphics quality level, 0 to 3 ("Low", "Medium", "High", "Ultra");
    // values outside are clamped.
    int qualityLevel() const { return quality_; }
    void setQualityLevel(int level);
    static const std::vector<std::string>& qualityNames();

    bool networkReachable() const { return reachable_; }
    void setNetworkReachable(bool reachable) { reachable_ = reachable; }

    // Phone or tablet: kept by the input service.
    bool isMobile() const;
    void setMobile(bool phoneOrTablet);
    // "Linux", "Web", ...
    static std::string platformName();

    // Opens an http:// or https:// address in the desktop browser; anything
    // else is a logged error. False when it could not be handed over.
    bool openUrl(const std::string& url);
    // Replaces the program that opens addresses (argv[0] is the program);
    // empty restores the desktop opener.
    using UrlOpener = std::function<bool(const std::vector<std::string>& argv)>;
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    // Runs argv without a shell and without waiting for it; false when the
    // program could not be started.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    Engine& engine_;
    int width_ = 1280;
    int height_ = 720;
    bool fullscreen_ = false;
    bool quitRequested_ = false;
    std::optional<ResolutionRequest> resolution_;
    int sleepTimeout_ = SystemSetting;
    int quality_ = 2;
    bool reachable_ = true;
    UrlOpener opener_;
};
}  // namespace eng
