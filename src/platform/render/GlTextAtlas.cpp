#include "platform/render/GlTextAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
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
constexpr Range ranges[] = {{32, 95}, {160, 96}, {0x2010, 0x18}};

}  // namespace

GlTextAtlas::~GlTextAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

GlTextAtlas::GlTextAtlas(GlTextAtlas&& other) noexcept { *this = std::move(other); }

GlTextAtlas& GlTextAtlas::operator=(GlTextAtlas&& other) noexcept {
    if (this == &other) return *this;
    if (texture_) glDeleteTextures(1, &texture_);
    glyphs_ = std::move(other.glyphs_);
    levels_ = std::move(other.levels_);
    texture_ = std::exchange(other.texture_, 0u);
    ascent_ = other.ascent_, descent_ = other.descent_, lineGap_ = other.lineGap_;
    return *this;
}

std::string GlTextAtlas::defaultFontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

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
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);

    std::vector<unsigned char> coverage(std::size_t(atlasSize) * atlasSize, 0);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> packRanges;
    for (const Range& r : ranges) packed.emplace_back(static_cast<std::size_t>(r.count));
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        stbtt_pack_range pr{};
        pr.font_size = STBTT_POINT_SIZE(bakeEm);
        pr.first_unicode_codepoint_in_range = ranges[i].first;
        pr.num_chars = ranges[i].count;
        pr.chardata_for_range = packed[i].data();
        packRanges.push_back(pr);
    }
    stbtt_pack_context pc;
    // Wide padding keeps the mip levels of neighbouring glyphs apart.
    if (!stbtt_PackBegin(&pc, coverage.data(), atlasSize, atlasSize, 0, 4, nullptr)) {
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
            if (stbtt_FindGlyphIndex(&info, codepoint) == 0 && codepoint != ' ') continue;
            Glyph g;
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

    // Bottom-up rows, then the mip chain: each level averages 2x2 texels of the one above.
    levels_.clear();
    std::vector<std::uint8_t> base(coverage.size());
    for (int y = 0; y < atlasSize; ++y)
        std::copy_n(&coverage[std::size_t(y) * atlasSize], atlasSize, &base[std::size_t(atlasSize - 1 - y) * atlasSize]);
    levels_.push_back(std::move(base));
    for (int size = atlasSize / 2; size >= 1; size /= 2) {
        const std::vector<std::uint8_t>& above = levels_.back();
        const std::size_t w = std::size_t(size) * 2;
        std::vector<std::uint8_t> level(std::size_t(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::size_t i = std::size_t(y) * 2 * w + std::size_t(x) * 2;
                level[std::size_t(y) * size + x] =
                    static_cast<std::uint8_t>((above[i] + above[i + 1] + above[i + w] + above[i + w + 1] + 2) / 4);
            }
        levels_.push_back(std::move(level));
    }
    if (texture_) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
    return true;
}

unsigned GlTextAtlas::texture() {
    if (texture_ || !loaded() || levels_.empty()) return texture_;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage for every level at once, then each level's texels: no level
    // makes the GL reallocate the ones before it. Sampled as white with the
    // coverage in alpha: one byte a texel read through the texture swizzle,
    // or, where the GL has no swizzle (WebGL), four bytes made at upload.
#ifdef __EMSCRIPTEN__
    constexpr bool swizzle = false;
#else
    constexpr bool swizzle = true;
#endif
    glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels_.size()), swizzle ? GL_R8 : GL_RGBA8, atlasSize,
                   atlasSize);
    int size = atlasSize;
    for (std::size_t i = 0; i < levels_.size(); ++i, size /= 2) {
        if constexpr (swizzle) {
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0, size, size, GL_RED, GL_UNSIGNED_BYTE,
                            levels_[i].data());
        } else {
            std::vector<std::uint8_t> rgba(levels_[i].size() * 4, 255);
            for (std::size_t t = 0; t < levels_[i].size(); ++t) rgba[t * 4 + 3] = levels_[i][t];
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE,
                            rgba.data());
        }
    }
    if constexpr (swizzle) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels_.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL has its own copy now.
    std::vector<std::vector<std::uint8_t>>().swap(levels_);
    return texture_;
}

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

float GlTextAtlas::width(const std::string& utf8, float em) const {
    float w = 0;
    for (std::uint32_t c : decodeUtf8(utf8)) w += advance(c);
    return w * em;
}

void GlTextAtlas::layoutLine(const std::string& utf8, float em, float x, float baseline,
                             std::vector<GlyphQuad>& out) const {
    for (std::uint32_t c : decodeUtf8(utf8)) {
        const Glyph* g = glyph(c);
        if (!g) continue;
        if (c != ' ' && g->x1 > g->x0)
            out.push_back({x + g->x0 * em, baseline - g->y1 * em, x + g->x1 * em, baseline - g->y0 * em, g->u0, g->v1,
                           g->u1, g->v0});
        x += g->advance * em;
    }
}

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
