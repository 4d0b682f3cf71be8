#pragma once

namespace eng {

class Engine;

// The page's own input beside the window driver's keyboard, mouse and pad
// (the browser build): every finger on the canvas as a touch of its own,
// the device's tilt as the accelerometer, on a touch screen the back key
// (the page's history going back) as Escape, and the page hidden as a focus loss. Attach after
// the window is open; poll once a frame.
class BrowserInput {
public:
    explicit BrowserInput(Engine& engine) : engine_(engine) {}
    ~BrowserInput();
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    void attach();
    // Applies the back presses that arrived since the last frame.
    void poll();

    Engine& engine() { return engine_; }
    // Canvas pixels per CSS pixel, and the canvas height, for touch positions.
    void canvasScale(double& scale, double& height) const;
    // True once a deviceorientation event has come: motion events are then ignored.
    bool orientationSeen = false;

private:
    Engine& engine_;
    bool attached_ = false;
};

}  // namespace eng
