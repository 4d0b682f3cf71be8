#pragma once
#include <string>

#include "platform/render/GlTextureCache.h"

namespace eng {

// An offscreen frame (RGBA8 colour and a depth buffer, optionally
// multisampled) to draw a frame into and read back or copy to another frame,
// and the PNG writer for screenshots. Needs a current GL context from
// construction to destruction.
class ScreenCapture {
public:
    // `samples` above 0 asks for that many samples a pixel (held to what the GL offers).
    ScreenCapture(int width, int height, int samples = 0);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // False when the GL could not make a frame of that size.
    bool valid() const { return framebuffer_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    unsigned framebuffer() const { return framebuffer_; }
    // Copies the colour into `target` (a framebuffer name, 0 for the window)
    // over width x height pixels from its corner, filtered when the sizes differ.
    void copyTo(unsigned target, int width, int height) const;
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
    int samples_ = 0;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int previous_ = 0;
};

}  // namespace eng
