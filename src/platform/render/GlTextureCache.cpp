/*
 * Makes GL textures by name from generator functions and keeps one per name. The registry of
 * generators is shared by all caches, while textures, their sizes and the names not found belong
 * to each cache. get() looks in the cache, then runs the generator and uploads the image with its
 * mip levels; a name without an image is drawn with the white texture. Uploading and clearing need
 * a current GL context.
 */
#include "platform/render/GlTextureCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace eng {

namespace {

struct Rgb {
    float r, g, b;
};

// Starts opaque white, so a generator need only write the pixels that differ.
TextureImage canvas(int w, int h) {
    TextureImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(std::size_t(w) * h * 4, 255);
    return img;
}

// Colours are clamped and rounded to nearest, so 0.15 becomes 38 and 0.5 becomes 128. The
// coordinates are not checked and must lie inside the image.
void put(TextureImage& img, int x, int y, Rgb c, float a = 1) {
    std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
    p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
    p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
    p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
    p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}

TextureImage checker() {
    TextureImage img = canvas(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Cells are 32 pixels wide, so the image holds two by two: (0, 0) is light, (32, 0)
            // dark and (32, 32) light again. The even count keeps the pattern going when the
            // texture repeats.
            const float c = ((x / 32) ^ (y / 32)) ? 0.15f : 0.9f;
            put(img, x, y, {c, c, c});
        }
    return img;
}

TextureImage particle() {
    TextureImage img = canvas(64, 64);
    img.repeat = false;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Pixel centres are mapped to -1 to 1 about the middle of the image, so the disc is
            // symmetric and touches the edges.
            const float dx = (x + 0.5f) / 32 - 1, dy = (y + 0.5f) / 32 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // The smoothstep curve eases both the centre and the rim: halfway out, a = 0.5 gives
            // alpha 0.5, and from distance 1 on it is 0. The colour stays white throughout, so
            // filtering brings no dark fringe.
            put(img, x, y, {1, 1, 1}, a * a * (3 - 2 * a));
        }
    return img;
}

// Clamped like the text atlas: the same sampling, so white-sampled surfaces
// and texts share the GL's compiled variant (a solid colour looks alike either way).
TextureImage whiteImage() {
    TextureImage img = canvas(2, 2);
    img.repeat = false;
    return img;
}

// The next mipmap level: each pixel the mean of the 2 x 2 pixels above it
// (edges repeat where the level above is odd or one pixel thick).
TextureImage halve(const TextureImage& src) {
    TextureImage dst;
    // Halving rounds down but never below 1, the sizes the GL expects of a mip chain.
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    dst.repeat = src.repeat;
    dst.rgba.resize(std::size_t(dst.width) * dst.height * 4);
    for (int y = 0; y < dst.height; ++y) {
        // When the source is one pixel high both rows are row 0, so it is counted twice and the
        // mean still divides by 4.
        const int y0 = std::min(y * 2, src.height - 1), y1 = std::min(y * 2 + 1, src.height - 1);
        for (int x = 0; x < dst.width; ++x) {
            const int x0 = std::min(x * 2, src.width - 1), x1 = std::min(x * 2 + 1, src.width - 1);
            const std::uint8_t* a = &src.rgba[(std::size_t(y0) * src.width + x0) * 4];
            const std::uint8_t* b = &src.rgba[(std::size_t(y0) * src.width + x1) * 4];
            const std::uint8_t* c = &src.rgba[(std::size_t(y1) * src.width + x0) * 4];
            const std::uint8_t* d = &src.rgba[(std::size_t(y1) * src.width + x1) * 4];
            std::uint8_t* o = &dst.rgba[(std::size_t(y) * dst.width + x) * 4];
            for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return dst;
}

}  // namespace

// Built on the first call, so registrations made during static initialisation work in whatever
// order they run.
std::map<std::string, GlTextureCache::Generator>& GlTextureCache::registry() {
    static std::map<std::string, Generator> r{
        {"white", whiteImage},
        {"checker", checker},
        {"particle", particle},
    };
    return r;
}

// Replaces a generator of the same name. A cache that has already made the texture, or noted the
// name as missing, keeps that result until clear().
void GlTextureCache::registerTexture(const std::string& name, Generator generator) {
    registry()[name] = std::move(generator);
}

bool GlTextureCache::hasTexture(const std::string& name) { return registry().count(name) != 0; }

std::vector<std::string> GlTextureCache::textureNames() {
    std::vector<std::string> out;
    for (const auto& [name, g] : registry()) out.push_back(name);
    return out;
}

TextureImage GlTextureCache::generate(const std::string& name) {
    auto it = registry().find(name);
    // An empty function is treated like an unknown name, since calling it would throw.
    if (it == registry().end() || !it->second) return {};
    return it->second();
}

GlTextureCache::~GlTextureCache() { clear(); }

unsigned GlTextureCache::upload(const TextureImage& img) {
    if (img.empty()) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // The levels are made here rather than by glGenerateMipmap: a software GL
    // draws those with shaders it first has to build, tens of milliseconds
    // on the first frame.
    TextureImage level;
    const TextureImage* above = &img;
    for (int i = 1; above->width > 1 || above->height > 1; ++i) {
        // halve() finishes reading the old level before the assignment replaces it, so above may
        // point at level itself. An image of 64 x 16 goes on through 32 x 8 down to 4 x 1, 2 x 1
        // and 1 x 1; the mipmap filter set below needs the full chain.
        level = halve(*above);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
        above = &level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = img.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

unsigned GlTextureCache::white() { return get("white"); }

unsigned GlTextureCache::get(const std::string& name) {
    const std::string key = name.empty() ? std::string("white") : name;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // Remembering the miss means the generator is not run again and the error is logged once, not
    // on every draw.
    if (missing_.count(key)) return white();
    TextureImage img = generate(key);
    if (img.empty()) {
        // White has its own fallback and so never enters missing_, which is what ends the
        // recursion through white().
        if (key == "white") img = whiteImage();
        else {
            missing_.insert(key);
            if (log_) log_->error("Texture not found: \"" + key + "\"; drawn plain white");
            return white();
        }
    }
    const unsigned tex = upload(img);
    textures_[key] = tex;
    sizes_[tex] = {img.width, img.height};
    return tex;
}

// On an unknown texture the outputs are left untouched. For a name that was not found, get()
// returned the white texture, so the size is that of white.
bool GlTextureCache::sizeOf(unsigned texture, int& width, int& height) const {
    const auto it = sizes_.find(texture);
    if (it == sizes_.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

// Texture names handed out earlier are invalid after this and must be fetched again through get().
// Missing names get a fresh try as well.
void GlTextureCache::clear() {
    for (const auto& [name, tex] : textures_) glDeleteTextures(1, &tex);
    textures_.clear();
    sizes_.clear();
    missing_.clear();
}

}  // namespace eng
