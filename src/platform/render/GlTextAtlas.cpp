/*
 * Bakes a font into a coverage atlas on the CPU, then measures, wraps and lays out UTF-8 text
 * against it. load() fills the glyph table and the mip levels without needing textures; the first
 * call for either texture runs upload(), which makes both and frees the levels. Text goes through
 * decodeUtf8() to code points and through glyph() to per-em boxes, which layoutLine() scales and
 * places. Width and layout add up the same advances, so a measured line matches the drawn one.
 */
#include "platform/render/GlTextAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

namespace {

struct Range {
    int first;
    int count;
};
// First code point and count: 32 to 126, 160 to 255 and 0x2010 to 0x2027. The gap from 127 to 159
// holds control codes. load() walks this table in step with its packed results, so both use the
// same index.
constexpr Range ranges[] = {{32, 95}, {160, 96}, {0x2010, 0x18}};

}  // namespace

// A GL context has to be current here if the textures were made; an atlas that was never uploaded
// makes no GL call.
GlTextAtlas::~GlTextAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (outlinedTexture_) glDeleteTextures(1, &outlinedTexture_);
}

// The member defaults leave both texture names 0, so the assignment finds nothing to delete and
// makes no GL call.
GlTextAtlas::GlTextAtlas(GlTextAtlas&& other) noexcept { *this = std::move(other); }

GlTextAtlas& GlTextAtlas::operator=(GlTextAtlas&& other) noexcept {
    if (this == &other) return *this;
    if (texture_) glDeleteTextures(1, &texture_);
    if (outlinedTexture_) glDeleteTextures(1, &outlinedTexture_);
    glyphs_ = std::move(other.glyphs_);
    levels_ = std::move(other.levels_);
    // Zeroing the source's names leaves a single owner; otherwise its destructor would delete the
    // textures just taken over.
    texture_ = std::exchange(other.texture_, 0u);
    outlinedTexture_ = std::exchange(other.outlinedTexture_, 0u);
    ascent_ = other.ascent_, descent_ = other.descent_, lineGap_ = other.lineGap_;
    return *this;
}

std::string GlTextAtlas::defaultFontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Every failure returns before the glyph table is touched, so a failed load leaves an earlier font
// usable.
bool GlTextAtlas::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read the font \"" + path + "\"";
        return false;
    }
    // In one read: the file is most of a megabyte.
    std::vector<unsigned char> data(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) data.clear();
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "not a TrueType font: \"" + path + "\"";
        return false;
    }
    // This scale turns font units into fractions of an em, the unit in which all metrics are kept.
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);

    std::vector<unsigned char> coverage(std::size_t(atlasSize) * atlasSize, 0);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> packRanges;
    for (const Range& r : ranges) packed.emplace_back(static_cast<std::size_t>(r.count));
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        stbtt_pack_range pr{};
        // STBTT_POINT_SIZE makes the packer read the size as pixels per em instead of
        // ascent-to-descent height. Dividing by bakeEm below depends on that.
        pr.font_size = STBTT_POINT_SIZE(bakeEm);
        pr.first_unicode_codepoint_in_range = ranges[i].first;
        pr.num_chars = ranges[i].count;
        pr.chardata_for_range = packed[i].data();
        packRanges.push_back(pr);
    }
    stbtt_pack_context pc;
    // Wide padding keeps each glyph's outline and the mip levels of
    // neighbouring glyphs apart.
    if (!stbtt_PackBegin(&pc, coverage.data(), atlasSize, atlasSize, 0, padding, nullptr)) {
        error = "the font packer did not start";
        return false;
    }
    const int ok = stbtt_PackFontRanges(&pc, data.data(), 0, packRanges.data(), static_cast<int>(packRanges.size()));
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "the font did not fit its atlas: \"" + path + "\"";
        return false;
    }

    glyphs_.clear();
    const float inv = 1.0f / bakeEm, texel = 1.0f / atlasSize;
    for (std::size_t i = 0; i < std::size(ranges); ++i)
        for (int c = 0; c < ranges[i].count; ++c) {
            const stbtt_packedchar& p = packed[i][static_cast<std::size_t>(c)];
            const int codepoint = ranges[i].first + c;
            // Index 0 means the font lacks the character; leaving it out lets glyph() fall back to
            // '?'. The space stays in regardless, so that blanks never take that fallback.
            if (stbtt_FindGlyphIndex(&info, codepoint) == 0 && codepoint != ' ') continue;
            Glyph g;
            // The packer's offsets are pixels at bake size, so a glyph edge 24 pixels from the pen
            // becomes 0.5 em.
            g.x0 = p.xoff * inv, g.y0 = p.yoff * inv, g.x1 = p.xoff2 * inv, g.y1 = p.yoff2 * inv;
            // Atlas rows run top-down; the image is stored bottom-up, so v flips.
            g.u0 = p.x0 * texel, g.u1 = p.x1 * texel;
            g.v0 = 1.0f - p.y0 * texel, g.v1 = 1.0f - p.y1 * texel;
            g.advance = p.xadvance * inv;
            glyphs_[static_cast<std::uint32_t>(codepoint)] = g;
        }
    ascent_ = asc * emScale;
    descent_ = desc * emScale;
    lineGap_ = gap * emScale;

    // The outline's coverage: the glyphs grown by a disc of outlineEm, its
    // rim anti-aliased, worked out around each glyph only.
    const float radius = outlineEm * bakeEm;
    // With 0.075 em at 48 pixels the radius is 3.6, so reach is ceil(4.1) = 5. Two neighbours
    // spread at most 10 texels towards each other, within the 12 of padding; raising outlineEm or
    // bakeEm may need more padding.
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    std::vector<unsigned char> ring(coverage.size(), 0);
    std::vector<std::pair<int, int>> disc;  // offsets within the disc, with their weights below
    std::vector<float> weight;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // The weight falls from 1 to 0 across one texel around the radius: at distance 3 it is
            // 1, at (3, 2), distance 3.61, about 0.49, at 4 it is 0.1 and at 5 the offset is
            // dropped.
            const float w = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (w <= 0) continue;
            disc.emplace_back(dx, dy);
            weight.push_back(w);
        }
    for (const auto& chars : packed)
        for (const stbtt_packedchar& p : chars) {
            const int x0 = std::max(0, p.x0 - reach), x1 = std::min(atlasSize, p.x1 + reach);
            const int y0 = std::max(0, p.y0 - reach), y1 = std::min(atlasSize, p.y1 + reach);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    // The outline is the strongest weighted coverage under the disc, not a sum, so
                    // overlapping contributions cannot exceed 255. Once 255 is reached nothing can
                    // beat it and the search stops.
                    float best = 0;
                    for (std::size_t k = 0; k < disc.size() && best < 255.0f; ++k) {
                        const int sx = x + disc[k].first, sy = y + disc[k].second;
                        // Only this glyph's own box is read, so a neighbour's ink can't leak into
                        // the outline.
                        if (sx < p.x0 || sx >= p.x1 || sy < p.y0 || sy >= p.y1) continue;
                        best = std::max(best, coverage[std::size_t(sy) * atlasSize + sx] * weight[k]);
                    }
                    // A plain store is enough because the padding keeps the grown boxes of
                    // different glyphs from overlapping.
                    ring[std::size_t(y) * atlasSize + x] = static_cast<unsigned char>(std::lround(best));
                }
        }

    // Bottom-up rows of texel pairs (fill, outline), then the mip chain: each
    // level averages 2x2 texels of the one above.
    levels_.clear();
    std::vector<std::uint8_t> base(coverage.size() * 2);
    for (int y = 0; y < atlasSize; ++y)
        for (int x = 0; x < atlasSize; ++x) {
            // Row 0 of the bake lands in row 1023 of the image, which is the flip the v
            // coordinates above allow for.
            const std::size_t from = std::size_t(y) * atlasSize + x, to = (std::size_t(atlasSize - 1 - y) * atlasSize + x) * 2;
            base[to] = coverage[from];
            base[to + 1] = ring[from];
        }
    levels_.push_back(std::move(base));
    // From 1024 this adds 512, 256 and so on down to 1, giving 11 levels with the base.
    for (int size = atlasSize / 2; size >= 1; size /= 2) {
        // This reference into levels_ holds only until the push_back at the end of the pass, which
        // may move the vectors; it must not be used after that.
        const std::vector<std::uint8_t>& above = levels_.back();
        const std::size_t w = std::size_t(size) * 2 * 2;  // bytes in a row above
        std::vector<std::uint8_t> level(std::size_t(size) * size * 2);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                for (std::size_t c = 0; c < 2; ++c) {
                    // Byte offset of the upper left of the four source texels. For size 512 a row
                    // above has 2048 bytes, so x = 1, y = 1 starts at 2 * 2048 + 4 = 4100, which
                    // is texel (2, 2).
                    const std::size_t i = std::size_t(y) * 2 * w + std::size_t(x) * 4 + c;
                    level[(std::size_t(y) * size + x) * 2 + c] =
                        static_cast<std::uint8_t>((above[i] + above[i + 2] + above[i + w] + above[i + w + 2] + 2) / 4);
                }
        levels_.push_back(std::move(level));
    }
    // Old textures show the previous bake, and upload() does nothing while texture_ is set, so
    // both are dropped here. A first load has none and needs no context; reloading after an upload
    // does.
    for (unsigned* t : {&texture_, &outlinedTexture_})
        if (*t) {
            glDeleteTextures(1, t);
            *t = 0;
        }
    return true;
}

unsigned GlTextAtlas::texture() {
    upload();
    return texture_;
}

unsigned GlTextAtlas::outlinedTexture() {
    upload();
    return outlinedTexture_;
}

void GlTextAtlas::upload() {
    // Testing texture_ alone covers both textures, as they are made and deleted together. With
    // nothing loaded, or with the levels already given away, the names stay as they are.
    if (texture_ || !loaded() || levels_.empty()) return;
    // Rows of the smallest levels are 1 or 2 bytes long; the default alignment of 4 would make the
    // GL expect padding between or after them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage for every level at once, then each level's texels: no level
    // makes the GL reallocate the ones before it. The world's texts sample
    // white with the fill in alpha: one byte a texel read through the texture
    // swizzle, or, where the GL has no swizzle (WebGL), four bytes made at
    // upload. The interface reads the fill and the outline as two channels.
#ifdef __EMSCRIPTEN__
    constexpr bool swizzle = false;
#else
    constexpr bool swizzle = true;
#endif
    const auto levels = static_cast<GLsizei>(levels_.size());
    auto filtered = [levels] {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };

    glGenTextures(1, &outlinedTexture_);
    glBindTexture(GL_TEXTURE_2D, outlinedTexture_);
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RG8, atlasSize, atlasSize);
    int size = atlasSize;
    for (std::size_t i = 0; i < levels_.size(); ++i, size /= 2)
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0, size, size, GL_RG, GL_UNSIGNED_BYTE,
                        levels_[i].data());
    filtered();

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, levels, swizzle ? GL_R8 : GL_RGBA8, atlasSize, atlasSize);
    size = atlasSize;
    for (std::size_t i = 0; i < levels_.size(); ++i, size /= 2) {
        const std::vector<std::uint8_t>& pairs = levels_[i];
        const std::size_t texels = pairs.size() / 2;
        // Starting from 255 gives the four-byte form its white; the loop then writes just the
        // alpha byte, 4t + 3. In the one-byte form every texel is overwritten with the fill.
        std::vector<std::uint8_t> texelsOut(swizzle ? texels : texels * 4, 255);
        for (std::size_t t = 0; t < texels; ++t) texelsOut[swizzle ? t : t * 4 + 3] = pairs[t * 2];
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0, size, size, swizzle ? GL_RED : GL_RGBA,
                        GL_UNSIGNED_BYTE, texelsOut.data());
    }
    if constexpr (swizzle) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    filtered();
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL has its own copies now.
    std::vector<std::vector<std::uint8_t>>().swap(levels_);
}

// Null comes back only when '?' is absent too, as in an atlas that was never loaded; callers treat
// that as zero width and draw nothing.
const GlTextAtlas::Glyph* GlTextAtlas::glyph(std::uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it != glyphs_.end() ? &it->second : nullptr;
}

float GlTextAtlas::advance(std::uint32_t codepoint) const {
    const Glyph* g = glyph(codepoint);
    return g ? g->advance : 0.0f;
}

// A plain sum of advances, without kerning. A '\n' counts as an ordinary character here, so split
// the text with breakLines() first.
float GlTextAtlas::width(const std::string& utf8, float em) const {
    float w = 0;
    for (std::uint32_t c : decodeUtf8(utf8)) w += advance(c);
    return w * em;
}

void GlTextAtlas::layoutLine(const std::string& utf8, float em, float x, float baseline, std::vector<GlyphQuad>& out,
                             bool outlined) const {
    // Outlined, each quad takes in the outline around its glyph.
    const float grow = outlined ? outlineEm : 0.0f, uvGrow = grow * bakeEm / atlasSize;
    for (std::uint32_t c : decodeUtf8(utf8)) {
        const Glyph* g = glyph(c);
        if (!g) continue;
        if (c != ' ' && g->x1 > g->x0)
            out.push_back({x + (g->x0 - grow) * em, baseline - (g->y1 + grow) * em, x + (g->x1 + grow) * em,
                           baseline - (g->y0 - grow) * em, g->u0 - uvGrow, g->v1 - uvGrow, g->u1 + uvGrow,
                           g->v0 + uvGrow});
        x += g->advance * em;
    }
}

// Each '\n' ends a paragraph, and the text after the last one is a line as well, so empty text
// gives one empty line and "a\n" gives two lines.
std::vector<std::string> GlTextAtlas::breakLines(const std::string& text, float em, float maxWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (maxWidth <= 0 || width(para, em) <= maxWidth) {
            lines.push_back(para);
        } else {
            // Greedy: add words while the line fits.
            std::string line;
            std::size_t i = 0;
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                const std::string word = para.substr(i, sp - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // Suppose each character is 1 wide and maxWidth is 5: "aa bb cc" grows to "aa bb",
                // then "aa bb cc" at 8 is too wide, so "aa bb" is pushed and "cc" starts the next
                // line. The test for an empty line lets an overlong word stand alone without a
                // blank line before it.
                if (!line.empty() && width(candidate, em) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Each step yields one code point and consumes at least one byte, so the reserved size is enough.
// The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
std::vector<std::uint32_t> GlTextAtlas::decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) cp = b;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, extra = 2;
        else if ((b & 0xF8) == 0xF0) cp = b & 0x07, extra = 3;
        else {
            out.push_back('?');  // a stray continuation or invalid byte
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size()) { valid = false; break; }
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
        // character after a broken sequence survives. A text ending in E2 80 gives two '?'.
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace eng
