/*
 * Builds an offscreen framebuffer from colour and depth renderbuffers, redirects drawing into it
 * between begin() and end(), and gets the result out by blit or pixel read. Construction, copyTo()
 * and read() each put back the framebuffer binding they found. The PNG writer works on plain image
 * data and needs no GL. The body of stb_image_write is compiled here, so its implementation macro
 * must not be defined in a second source file.
 */
#include "platform/render/ScreenCapture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

ScreenCapture::ScreenCapture(int width, int height, int samples) : width_(width), height_(height) {
    // Rejected sizes return before any GL object is made, leaving framebuffer_ at 0, which is what
    // valid() tests.
    if (width <= 0 || height <= 0 || width > maxSize() || height > maxSize()) return;
    if (samples > 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Asking for 8 samples where the GL offers 4 gives 4; samples() reports the count really
        // used.
        samples_ = std::min(samples, static_cast<int>(most));
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    // Both buffers go through this one helper because a framebuffer is complete only when its
    // attachments have equal sample counts.
    auto storage = [&](GLenum format) {
        if (samples_ > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    storage(GL_RGBA8);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    storage(GL_DEPTH_COMPONENT24);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
    // Only the framebuffer is dropped here, to make valid() false; the two renderbuffers stay
    // until the destructor.
    if (!complete) {
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
}

ScreenCapture::~ScreenCapture() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void ScreenCapture::begin() {
    // The binding is saved in a single member, so begin() and end() must be paired and cannot be
    // nested on one object.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void ScreenCapture::end() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_)); }

void ScreenCapture::copyTo(unsigned target, int width, int height) const {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    const bool same = width == width_ && height == height_;
    // Equal sizes copy pixel for pixel with nearest sampling; linear filtering is used only when
    // the blit has to scale.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

TextureImage ScreenCapture::read() const {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    TextureImage img = readPixels(0, 0, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return img;
}

// A frame has to fit both the renderbuffer limit and the viewport limits, so the smallest of the
// three wins. With 16384, 8192 and 8192 the answer is 8192.
int ScreenCapture::maxSize() {
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({renderbuffer, viewport[0], viewport[1]});
}

TextureImage ScreenCapture::readPixels(int x, int y, int width, int height) {
    TextureImage img;
    // An empty area yields an empty image without touching the GL.
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(std::size_t(width) * height * 4);
    // Rows must be packed tightly to match the buffer size above. With an alignment of 8, for
    // example, a 3-pixel row of 12 bytes would be padded to 16. The setting stays at 1 afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
}

bool ScreenCapture::writePng(const std::string& path, const TextureImage& image, std::string& error) {
    if (image.empty()) {
        error = "nothing was drawn";
        return false;
    }
    const std::filesystem::path file(path);
    // A bare file name has no parent path, so there is no folder to create. Folders that already
    // exist are not an error.
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot make the folder \"" + file.parent_path().string() + "\": " + ec.message();
            return false;
        }
    }
    // PNG rows run top-down; alpha is dropped (blending leaves it partial).
    const int w = image.width, h = image.height;
    std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Flips the rows: with h = 3, output row 0 reads source row 2. Widening to size_t before
        // multiplying keeps the offsets of large images from overflowing int.
        const std::uint8_t* src = &image.rgba[std::size_t(h - 1 - y) * w * 4];
        unsigned char* dst = &rgb[std::size_t(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace eng
