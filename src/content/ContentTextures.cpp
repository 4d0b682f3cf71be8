#include "content/ContentTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/render/GlTextureCache.h"

namespace content {

namespace {

using eng::TextureImage;

constexpr float kPi = 3.14159265f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Repeatable hash noise in [0, 1).
float hash(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^ seed * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Value noise that tiles with the period (in cells) along both axes.
float tilingNoise(float x, float y, int period, unsigned seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int ix, int iy) {
        return hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

TextureImage blank(int w, int h, bool repeat) {
    TextureImage img;
    img.width = w;
    img.height = h;
    img.repeat = repeat;
    img.rgba.assign(std::size_t(w) * h * 4, 0);
    return img;
}

void put(TextureImage& img, int x, int y, float r, float g, float b, float a) {
    std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
    p[0] = static_cast<std::uint8_t>(std::lround(clamp01(r) * 255));
    p[1] = static_cast<std::uint8_t>(std::lround(clamp01(g) * 255));
    p[2] = static_cast<std::uint8_t>(std::lround(clamp01(b) * 255));
    p[3] = static_cast<std::uint8_t>(std::lround(clamp01(a) * 255));
}

// Every pixel from a shader of its centre in pixels (x right, y up).
TextureImage paint(int w, int h, bool repeat, const std::function<void(float, float, float (&)[4])>& shade) {
    TextureImage img = blank(w, h, repeat);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float c[4] = {0, 0, 0, 0};
            shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, c);
            put(img, x, y, c[0], c[1], c[2], c[3]);
        }
    return img;
}

// Signed distance (pixels) to a rounded rectangle centred at (cx, cy).
float roundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x - cx) - (halfW - radius), qy = std::fabs(y - cy) - (halfH - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Coverage of a shape from its signed distance, one pixel of smoothing.
float inside(float distance) { return clamp01(0.5f - distance); }

// Distance from a point to the segment a-b.
float segment(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = clamp01((px * dx + py * dy) / std::max(dx * dx + dy * dy, 1e-6f));
    const float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey);
}

// ------------------------------------------------------------------ ground

// The hash and value noise of the ground textures (their own constants: the
// pixels are fixed by them).
float groundHash(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

float groundNoise(float x, float y, int period, unsigned seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int ix, int iy) {
        return groundHash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// A base colour varied by two octaves of tiling noise.
TextureImage speckled(float r, float g, float b, float amount, unsigned seed) {
    constexpr int size = 128;
    TextureImage img = blank(size, size, true);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float n = 0.6f * groundNoise(static_cast<float>(x) / 8.0f, static_cast<float>(y) / 8.0f, size / 8, seed) +
                            0.4f * groundHash(x, y, seed + 7);
            const float k = 1.0f + (n - 0.5f) * 2.0f * amount;
            put(img, x, y, r * k, g * k, b * k, 1);
        }
    return img;
}

TextureImage asphalt() { return speckled(0.30f, 0.30f, 0.32f, 0.25f, 11); }

// Four lanes across u: solid edge lines, dashed lines between lanes, dashes
// repeating once per texture along v.
TextureImage road() {
    TextureImage img = asphalt();
    const int w = img.width, h = img.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            const bool edge = (u > 0.03f && u < 0.05f) || (u > 0.95f && u < 0.97f);
            bool dash = false;
            for (float lane : {0.25f, 0.5f, 0.75f})
                if (std::fabs(u - lane) < 0.01f && v < 0.5f) dash = true;
            if (edge || dash) put(img, x, y, 0.92f, 0.92f, 0.88f, 1);
        }
    return img;
}

// Two soft dots side by side (a pair of lamps' glow), white with the glow in alpha.
TextureImage lampPair() {
    return paint(128, 64, false, [](float x, float y, float (&c)[4]) {
        const float dx = std::fmod(x, 64.0f) / 32.0f - 1, dy = y / 32.0f - 1;
        const float a = clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
        c[0] = c[1] = c[2] = 1;
        c[3] = a * a * (3 - 2 * a);
    });
}

TextureImage water() {
    TextureImage img = blank(128, 128, true);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float ripple = 0.5f + 0.5f * std::sin((fx + 6.0f * groundNoise(fx / 16.0f, fy / 16.0f, 8, 5)) * 0.2f);
            const float k = 0.85f + 0.3f * ripple * groundNoise(fx / 8.0f, fy / 8.0f, 16, 9);
            put(img, x, y, 0.12f * k, 0.35f * k, 0.55f * k, 1);
        }
    return img;
}

// Red and white kerb bands along v.
TextureImage stripes() {
    TextureImage img = blank(64, 64, true);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if ((y / 16) % 2)
                put(img, x, y, 0.85f, 0.1f, 0.1f, 1);
            else
                put(img, x, y, 0.95f, 0.95f, 0.95f, 1);
        }
    return img;
}

// ------------------------------------------------------------------ scenery

// Light, tintable ripples: the water material's colour makes the hue.
TextureImage waterRipples() {
    return paint(128, 128, true, [](float x, float y, float (&c)[4]) {
        const float warp = 10.0f * tilingNoise(x / 16, y / 16, 8, 3);
        const float wave = 0.5f + 0.5f * std::sin((y + warp) * 2 * kPi / 16);
        const float fine = tilingNoise(x / 4, y / 4, 32, 5);
        const float k = 0.72f + 0.2f * wave + 0.12f * fine;
        const float crest = wave > 0.93f ? 0.15f : 0.0f;
        c[0] = k + crest;
        c[1] = k + crest;
        c[2] = k + crest;
        c[3] = 1;
    });
}

// Glints for the second, slower water layer.
TextureImage waterDetail() {
    return paint(64, 64, true, [](float x, float y, float (&c)[4]) {
        const float n = tilingNoise(x / 4, y / 4, 16, 17);
        const float glint = n > 0.78f ? (n - 0.78f) / 0.22f : 0.0f;
        c[0] = c[1] = c[2] = 0.85f + 0.15f * glint;
        c[3] = 1;
    });
}

// Reflections smeared along the road: long streaks of varying strength.
TextureImage wetRoad() {
    return paint(64, 128, true, [](float x, float y, float (&c)[4]) {
        const float streak = tilingNoise(x / 2, y / 32, 32, 23);
        const float puddle = tilingNoise(x / 16, y / 16, 4, 29);
        c[0] = c[1] = c[2] = 1;
        c[3] = clamp01(0.35f + 0.9f * streak * puddle);
    });
}

// An LED advert strip: lit dots spelling blocks of colour on black, repeating across u.
TextureImage billboardTicker() {
    constexpr int cell = 4;  // pixels per LED
    return paint(256, 32, true, [](float x, float y, float (&c)[4]) {
        const int col = static_cast<int>(x) / cell, row = static_cast<int>(y) / cell;
        const float lx = std::fmod(x, cell) - cell * 0.5f, ly = std::fmod(y, cell) - cell * 0.5f;
        const float dot = inside(std::sqrt(lx * lx + ly * ly) - 1.4f);
        // Words of five-LED-wide glyphs, three words per strip, each its own colour.
        const int word = col / 22, inWord = col % 22;
        const int glyph = inWord / 6, inGlyph = inWord % 6;
        bool on = row >= 1 && row <= 6 && inGlyph < 5 && glyph < 3 &&
                  hash(col, row, 41u + static_cast<unsigned>(glyph)) > 0.45f;
        if (inGlyph < 5 && glyph < 3 && (row == 1 || row == 6) && hash(col, 0, 7) > 0.3f) on = true;
        static const float colours[3][3] = {{1.0f, 0.35f, 0.1f}, {0.2f, 0.9f, 1.0f}, {1.0f, 0.9f, 0.2f}};
        const float* tint = colours[word % 3];
        const float level = on ? 1.0f : 0.12f;
        c[0] = 0.03f + tint[0] * level * dot;
        c[1] = 0.03f + tint[1] * level * dot;
        c[2] = 0.04f + tint[2] * level * dot;
        c[3] = 1;
    });
}

// ------------------------------------------------------------------ interface

// A rubber pedal pad: light ribs on a rounded plate, transparent outside.
TextureImage pedal(int w, int h, int ribs) {
    return paint(w, h, false, [=](float x, float y, float (&c)[4]) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float d = roundedBox(x, y, fw / 2, fh / 2, fw / 2 - 1, fh / 2 - 1, 8);
        const float rim = clamp01(1.0f - std::fabs(d + 2.5f) / 1.5f);
        const float pitch = (fh - 16) / static_cast<float>(ribs);
        const float ry = std::fmod(y - 8, pitch) / pitch;
        const bool inRibs = y > 8 && y < fh - 8 && x > 9 && x < fw - 9;
        const float rib = inRibs ? clamp01(1.0f - std::fabs(ry - 0.5f) * 4.0f) : 0.0f;
        const float k = 0.78f + 0.22f * rib + 0.2f * rim;
        c[0] = c[1] = c[2] = k;
        c[3] = inside(d);
    });
}

// A translucent key plate with a rim, lit towards the side it steers to
// (`dir` -1 left, 1 right); the caption draws the arrow itself.
TextureImage arrow(float dir) {
    return paint(64, 64, false, [=](float x, float y, float (&c)[4]) {
        const float d = roundedBox(x, y, 32, 32, 31, 31, 10);
        const float rim = clamp01(1.0f - std::fabs(d + 2) / 1.5f);
        const float toward = clamp01(0.5f + dir * (x - 32) / 64);
        c[0] = c[1] = c[2] = 1;
        c[3] = inside(d) * std::max(0.45f + 0.25f * toward, rim);
    });
}

// A wheel rim with three spokes and a hub, round in a 320 x 220 rect.
TextureImage steeringWheel() {
    constexpr int w = 160, h = 110;
    return paint(w, h, false, [](float x, float y, float (&c)[4]) {
        const float cx = w / 2.0f, cy = h / 2.0f, r = 50;
        const float dx = x - cx, dy = y - cy, dist = std::sqrt(dx * dx + dy * dy);
        const float rimShape = std::fabs(dist - (r - 5)) - 5;
        float spokes = 1e9f;
        for (float angle : {90.0f, 210.0f, 330.0f}) {
            const float a = angle * kPi / 180;
            spokes = std::min(spokes, segment(x, y, cx, cy, cx + std::cos(a) * (r - 6), cy + std::sin(a) * (r - 6)) - 4);
        }
        const float hub = dist - 12;
        const float shape = std::min({rimShape, spokes, hub});
        const float grip = 0.85f + 0.15f * std::sin(std::atan2(dy, dx) * 24);
        const float k = rimShape < 0 ? grip : 1.0f;
        c[0] = c[1] = c[2] = k;
        c[3] = inside(shape);
    });
}

// A sticker with a serrated edge and a light band inside it; the image colour tints it.
TextureImage newRecord() {
    constexpr int w = 128, h = 40;
    return paint(w, h, false, [](float x, float y, float (&c)[4]) {
        const float teeth = 1.5f * (0.5f + 0.5f * std::sin(x * 2 * kPi / 8));
        const float d = roundedBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 2, h / 2.0f - 2 - teeth, 6);
        const float band = clamp01(1.0f - std::fabs(roundedBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 6, h / 2.0f - 6, 4)) / 1.2f);
        c[0] = c[1] = c[2] = 0.85f + 0.15f * band;
        c[3] = inside(d);
    });
}

// A luggage-style tag: pointed at the left, a punched hole near the point.
TextureImage priceTag() {
    constexpr int w = 96, h = 32;
    return paint(w, h, false, [](float x, float y, float (&c)[4]) {
        const float body = roundedBox(x, y, 56, h / 2.0f, 38, h / 2.0f - 1, 4);
        // The point: inside both slanted edges from (2, 16) to (20, 1) and (20, 31).
        const float slope = (h / 2.0f - 1) / 18.0f;
        const float point = std::max({std::fabs(y - h / 2.0f) - (x - 2) * slope, x - 22, 2 - x});
        const float hole = 3.5f - std::sqrt((x - 16) * (x - 16) + (y - h / 2.0f) * (y - h / 2.0f));
        const float shape = std::max(std::min(body, point), hole);
        c[0] = c[1] = c[2] = 1;
        c[3] = inside(shape);
    });
}

struct Entry {
    const char* name;
    TextureImage (*make)();
};

const Entry kEntries[] = {
    {"asphalt", asphalt},
    {"road", road},
    {"lamp_pair", lampPair},
    {"grass", [] { return speckled(0.25f, 0.48f, 0.18f, 0.3f, 21); }},
    {"sand", [] { return speckled(0.86f, 0.76f, 0.52f, 0.15f, 31); }},
    {"snow", [] { return speckled(0.93f, 0.95f, 0.98f, 0.06f, 41); }},
    {"water", water},
    {"stripes", stripes},
    {"water_ripples", waterRipples},
    {"water_detail", waterDetail},
    {"wet_road", wetRoad},
    {"billboard_ticker", billboardTicker},
    {"pedal_gas", [] { return pedal(64, 96, 7); }},
    {"pedal_brake", [] { return pedal(64, 76, 5); }},
    {"arrow_left", [] { return arrow(-1); }},
    {"arrow_right", [] { return arrow(1); }},
    {"steering_wheel", steeringWheel},
    {"new_record", newRecord},
    {"price_tag", priceTag},
};

}  // namespace

void ContentTextures::registerAll() {
    for (const Entry& e : kEntries) eng::GlTextureCache::registerTexture(e.name, e.make);
}

const std::vector<std::string>& ContentTextures::names() {
    static const std::vector<std::string> out = [] {
        std::vector<std::string> n;
        for (const Entry& e : kEntries) n.push_back(e.name);
        return n;
    }();
    return out;
}

}  // namespace content
