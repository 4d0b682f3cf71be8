#pragma once
namespace eng {
class Engine;
// Application services: quit, focus, screen, quality, reachability, opening addresses.
class AppServices {
public:
    explicit AppServices(Engine& engine) : engine_(engine) {}

    // Screen (window framebuffer) size in pixels; 1280x720 headless.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int w, int h) { width_ = w; height_ = h; }

private:
    Engine& engine_;
    int width_ = 1280;
    int height_ = 720;
};
}  // namespace eng
