#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>


namespace eng {

// One glyph placed on screen or in a text's plane: corners (y up) and atlas uvs.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// A TrueType font baked into one atlas: Latin-1 and common punctuation
// (dashes, quotes, bullet, ellipsis). Each texel holds the glyphs' coverage
// and an outline's (the glyphs grown by outlineEm), so an outlined text is
// drawn in one pass.
// Metrics are per unit of em size, so any size lays out from one bake; the
// texture is mipmapped for small sizes, its levels made with the bake (off
// the GL's thread) and let go once the GL has them. Characters the atlas
// lacks draw as '?'.
class GlTextAtlas {
public:
    // Pixels per em of the bake.
    static constexpr float bakeEm = 48.0f;
    static constexpr int atlasSize = 1024;
    // The outline's width, per em; glyphs are packed this far apart.
    static constexpr float outlineEm = 0.075f;
    static constexpr int padding = 12;

    GlTextAtlas() = default;
    ~GlTextAtlas();
    GlTextAtlas(const GlTextAtlas&) = delete;
    GlTextAtlas& operator=(const GlTextAtlas&) = delete;
    // Moves a loaded atlas (made on another thread, say) before its texture exists.
    GlTextAtlas(GlTextAtlas&& other) noexcept;
    GlTextAtlas& operator=(GlTextAtlas&& other) noexcept;

    // DejaVu Sans (or its bold face) where the system keeps it.
    static std::string defaultFontPath(bool bold = false);

    // Reads and bakes the font with its mip levels (no GL needed, any
    // thread). False with a reason on failure.
    bool load(const std::string& path, std::string& error);
    bool loaded() const { return !glyphs_.empty(); }
    // The GL textures, both made on the first use of either (needs a current
    // context); 0 when not loaded. Only the first call's context gets them:
    // the texels are not kept. texture() samples white with the fill in
    // alpha; outlinedTexture() has the fill in red and the outline in green.
    unsigned texture();
    unsigned outlinedTexture();

    // Per unit em size; descent is negative.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    float advance(std::uint32_t codepoint) const;
    // Width of one line (no line breaks) at em size `em`.
    float width(const std::string& utf8, float em) const;
    // Quads for one line with its baseline starting at (x, baseline), y up;
    // outlined, each grown by outlineEm to take in its outline.
    void layoutLine(const std::string& utf8, float em, float x, float baseline, std::vector<GlyphQuad>& out,
                    bool outlined = false) const;
    // Lines split at '\n' and, when maxWidth > 0, wrapped at spaces to fit
    // (a word longer than the width keeps its own line).
    std::vector<std::string> breakLines(const std::string& text, float em, float maxWidth) const;

    static std::vector<std::uint32_t> decodeUtf8(const std::string& text);

private:
    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen, y down, per em
        float u0, v0, u1, v1;
        float advance;          // per em
    };
    const Glyph* glyph(std::uint32_t codepoint) const;
    void upload();

    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    // Coverage pairs (fill, outline), two bytes a texel, rows bottom-up: the
    // full size, then each mip level down to 1x1. Empty once the textures are made.
    std::vector<std::vector<std::uint8_t>> levels_;
    unsigned texture_ = 0, outlinedTexture_ = 0;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
};

}  // namespace eng
