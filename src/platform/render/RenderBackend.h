#pragma once
#include <string>

namespace eng {

class RenderWorld;

// What draws the render world (the GL renderer; none headless). Attached to
// the render world by pointer; the owner detaches it before destroying it.
class RenderBackend {
public:
    virtual ~RenderBackend();
    // Draws one frame from the world's cameras, renderers, lights and settings.
    virtual void render(RenderWorld& world) = 0;
    // Screen capture to an image file at superSize times the screen size.
    virtual bool supportsCapture() const { return false; }
    virtual bool captureScreenshot(const std::string& path, int superSize);
};

}  // namespace eng
