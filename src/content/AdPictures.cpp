/*
 * Draws two 512 by 256 pictures in code and registers their drawing functions by name. paint()
 * walks the pixels and asks a shade function for the colour at each normalised point; highway()
 * and car() supply these functions, which return the colour of the first shape that covers the
 * point. Colours stay floats until paint() turns them into opaque bytes.
 */
#include "content/AdPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/GlTextureCache.h"

namespace content {

namespace {

using eng::TextureImage;

struct Rgb {
    float r, g, b;
};

// Clamping t means a ratio outside 0 to 1 gives one of the two end colours instead of
// overshooting.
Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

template <class Shade>
TextureImage paint(int w, int h, Shade shade) {
    TextureImage img;
    img.width = w;
    img.height = h;
    img.repeat = false;
    img.rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Normalised centre of the pixel: u right 0..1, v up 0..1.
            const Rgb c = shade((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
            // Rows run from the bottom up, as y = 0 gives the smallest v. In a 512-wide image,
            // pixel (1, 2) starts at byte (2 * 512 + 1) * 4 = 4100.
            std::uint8_t* p = &img.rgba[(std::size_t(y) * w + x) * 4];
            // The clamp keeps the rounded value within a byte; 0.5 becomes 127.5 and rounds to
            // 128.
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = 255;
        }
    return img;
}

const Rgb kNight{0.07f, 0.09f, 0.2f}, kDusk{0.95f, 0.5f, 0.2f}, kSun{1.0f, 0.86f, 0.45f};

Rgb sky(float u, float v, float horizon) {
    Rgb c = mix(kDusk, kNight, (v - horizon) / (1 - horizon));
    // A round sun setting on the horizon (the picture is twice as wide as high).
    const float dx = (u - 0.5f) * 2, dy = v - horizon;
    // 0.025 is the squared radius, so the sun reaches about 0.16 of the picture's height;
    // highway() asks for sky only from the horizon up, so just its upper half shows.
    if (dx * dx + dy * dy < 0.025f) c = kSun;
    return c;
}

TextureImage highway() {
    constexpr float horizon = 0.52f;
    return paint(512, 256, [](float u, float v) {
        if (v >= horizon) return sky(u, v, horizon);
        const float depth = (horizon - v) / horizon;  // 0 at the horizon, 1 at the bottom
        // Grows from 0.03 at the horizon to 0.53 at the bottom, where the road is slightly wider
        // than the picture.
        const float half = 0.03f + 0.5f * depth;      // the road's half width
        const float across = (u - 0.5f) / half;       // -1 .. 1 over the road
        const Rgb verge = mix(Rgb{0.12f, 0.16f, 0.1f}, Rgb{0.2f, 0.3f, 0.14f}, depth);
        if (std::fabs(across) > 1) return verge;
        const Rgb asphalt = mix(Rgb{0.3f, 0.28f, 0.3f}, Rgb{0.2f, 0.2f, 0.22f}, depth);
        const float width = 0.035f;  // markings, in road widths
        if (std::fabs(across) > 1 - width) return Rgb{0.92f, 0.92f, 0.9f};
        // The reciprocal packs the dashes closer towards the horizon, as perspective does, and the
        // 0.05 keeps it finite at depth 0. At depth 0.95 the distance is 1, and the fraction 0.9
        // falls in a gap.
        const float distance = 1 / (depth + 0.05f);  // along the road
        const bool dash = std::fmod(distance * 0.9f, 1.0f) < 0.5f;
        for (float lane : {-0.5f, 0.0f, 0.5f})
            if (dash && std::fabs(across - lane) < width) return Rgb{0.95f, 0.85f, 0.3f};
        return asphalt;
    });
}

TextureImage car() {
    return paint(512, 256, [](float u, float v) {
        constexpr float ground = 0.2f;
        Rgb c = v > ground ? mix(Rgb{0.2f, 0.22f, 0.32f}, kNight, (v - ground) / 0.8f)
                           : mix(Rgb{0.14f, 0.14f, 0.16f}, Rgb{0.22f, 0.22f, 0.24f}, v / ground);
        const float x = (u - 0.5f) * 2;  // -1 .. 1
        // Wheels, then the body and the cabin above them.
        for (float wx : {-0.55f, 0.55f}) {
            const float dx = (x - wx) * 2, dy = (v - 0.27f) * 4;
            const float d = dx * dx + dy * dy;
            // Returning here keeps the wheels in front of the body, whose lower edge at 0.27 runs
            // through their centres.
            if (d < 0.09f) return d < 0.03f ? Rgb{0.7f, 0.7f, 0.72f} : Rgb{0.05f, 0.05f, 0.06f};
        }
        const bool body = std::fabs(x) < 0.85f && v > 0.27f && v < 0.45f &&
                          !(std::fabs(x) > 0.75f && v > 0.41f);
        // Flat at 0.62 within 0.25 of the cabin's middle, then sloping: 0.5 away it is 0.62 - 0.5
        // * 0.25 = 0.495.
        const float roof = 0.62f - 0.5f * std::max(0.0f, std::fabs(x + 0.05f) - 0.25f);
        const bool cabin = v >= 0.45f && v < roof && std::fabs(x + 0.05f) < 0.55f;
        // The window is the cabin shape drawn in at the sides and roof, which leaves an orange
        // frame around it.
        if (cabin) return std::fabs(x + 0.05f) < 0.5f && v < roof - 0.03f ? Rgb{0.15f, 0.2f, 0.3f} : Rgb{0.95f, 0.55f, 0.1f};
        if (body) return v > 0.4f && std::fabs(x) > 0.8f ? Rgb{1, 0.95f, 0.7f} : Rgb{0.95f, 0.55f, 0.1f};
        return c;
    });
}

}  // namespace

void AdPictures::registerAll() {
    eng::GlTextureCache::registerTexture(Highway, highway);
    eng::GlTextureCache::registerTexture(Car, car);
}

}  // namespace content
