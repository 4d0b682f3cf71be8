#pragma once
#include <string>

#include "platform/render/GlTextureCache.h"

namespace eng {

// An offscreen frame (RGBA8 colour and a depth buffer) to draw a frame into
// and read back, and the PNG writer for screenshots. Needs a current GL
// context from construction to destruction.
class ScreenCapture {
public:
    ScreenCapture(int width, int height);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // False when the GL could not make a frame of that size.
    bool valid() const { return framebuffer_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws go to this frame until end(), which rebinds the frame bound before.
    void begin();
    void end();
    // The frame's pixels, rows from the bottom up (as GL reads them).
    TextureImage read() const;

    // The largest width or height this GL can draw into.
    static int maxSize();
    // Pixels of the bound framebuffer (x, y from the bottom-left), rows bottom-up.
    static TextureImage readPixels(int x, int y, int width, int height);
    // Writes an image (rows bottom-up) to a PNG file as RGB, creating missing
    // folders. False with a reason when it could not.
    static bool writePng(const std::string& path, const TextureImage& image, std::string& error);

private:
    int width_, height_;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int previous_ = 0;
};

}  // namespace eng
