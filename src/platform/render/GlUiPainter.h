#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/render/GlShader.h"

namespace eng {

class GlTextAtlas;

// Screen-space 2D drawing for the interface: coloured and textured rects,
// filled images, gradients and text, batched by texture and clip. Coordinates
// are pixels of the area given to begin(), origin bottom-left, y up. Blends by
// alpha over what is there, without depth. Needs a current GL context.
class GlUiPainter {
public:
    GlUiPainter() = default;
    ~GlUiPainter();
    GlUiPainter(const GlUiPainter&) = delete;
    GlUiPainter& operator=(const GlUiPainter&) = delete;

    bool init(bool gles, std::string& error, const GlProgramCache* cache = nullptr);

    // Draws into the viewport (x, y, width, height) of the bound framebuffer.
    void begin(int x, int y, int width, int height);
    // Draws what is batched (one upload, a draw per texture and clip run) and
    // leaves blending on, depth off.
    void end();
    // Limits what follows to a rect (pixels of the area, y up); none to lift it.
    void setClip(const std::optional<Rect>& clip);

    // Corners bottom-left, top-left, top-right, bottom-right.
    // `levelZero`: the texture is shown at its size or larger, so only its
    // full-size level is sampled (cheaper on a software GL, and the same
    // picture: the GL would pick that level), clamped at its edges as the
    // interface's pictures are.
    void quad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, unsigned texture, bool levelZero = false);
    void rect(const Rect& r, const Color& color, unsigned texture, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1},
              bool levelZero = false);
    void gradient(const Rect& r, const Color& bottom, const Color& top);
    // An image shown in part: Horizontal from the left, Vertical from the
    // bottom, Radial clockwise from the top.
    void image(const Rect& r, const Color& color, unsigned texture, Image::FillMethod method, float fillAmount,
               bool levelZero = false);
    // Text inside a rect, wrapped at spaces to its width, placed by alignment;
    // with an outline colour (alpha above 0) the glyphs are drawn over their
    // outline in the same pass.
    void text(GlTextAtlas& atlas, const std::string& text, const Rect& r, float fontSize, Text::Alignment alignment,
              const Color& color, const Color& outline = Color::clear());

    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
        std::uint8_t outline[4];  // texts only
    };
    void use(unsigned texture, bool text = false, bool levelZero = false);
    void vertex(Vec2 p, Vec2 uv, const std::uint8_t rgba[4], const std::uint8_t outline[4] = nullptr);
    struct Batch {
        std::size_t first, count;
        unsigned texture;
        bool text;
        bool levelZero;
        std::optional<Rect> clip;
    };
    void closeBatch();
    void draw();
    bool offScreen(const Vec2 corners[4]) const;

    // Images, plain colour and texts: the text program composes a glyph
    // over its outline from the atlas's two channels; plain colour (white's
    // batches: panels, gradients) samples nothing, which a software GL
    // fills at about half the cost of a sampled image.
    struct Program {
        GlShader shader;
        int screen = -1, tex = -1;
    };
    Program image_, plain_, text_;
    // Sampling that overrides the textures' own: the full-size level alone
    // (bilinear) for sprites shown at their size or larger, and the nearest
    // level's bilinear texels for glyphs, which the interface draws at
    // steady sizes (half the texel reads of blending two levels).
    unsigned levelZeroSampler_ = 0, glyphSampler_ = 0;
    unsigned vao_ = 0, vbo_ = 0;
    unsigned white_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::size_t batchStart_ = 0;
    std::optional<Rect> clip_;
    unsigned texture_ = 0;
    bool textBatch_ = false;
    bool levelZero_ = false;
    int x_ = 0, y_ = 0, width_ = 1, height_ = 1;
    int drawCalls_ = 0;
};

}  // namespace eng
