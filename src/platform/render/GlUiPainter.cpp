/*
 * Collects 2D shapes and glyphs as triangles in one vertex list and replays them through GL at the
 * end of the frame. Drawing calls name their state through use(), then append corners through
 * vertex(). A change of texture, program, sampler or clip closes the open batch first, so a batch
 * has one state and later calls paint over earlier ones. init() must have succeeded before a
 * frame, and drawing goes between begin() and end(), which uploads the list and empties it.
 */
#include "platform/render/GlUiPainter.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/GlTextAtlas.h"

namespace eng {

namespace {

// Pixels map straight to clip space: on an 800 wide area x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
// No flip of y is needed, since both spaces have y up.
const char* vertexBody = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
#ifdef TEXT
layout(location = 3) in vec4 aOutline;
out vec4 vOutline;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef TEXT
    vOutline = aOutline;
#endif
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* fragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
#ifdef TEXT
in vec4 vOutline;
// The glyph's fill over its outline, as if the outline were drawn first;
// the outline's coverage doubled, so a thin one stays solid where small
// text samples a blurred mip level.
void main() {
    vec2 coverage = texture(uTex, vUv).rg;
    float fill = coverage.r * vColor.a;
    float ring = min(coverage.g * 2.0, 1.0) * vOutline.a * (1.0 - fill);
    float a = fill + ring;
    fragColor = vec4((vColor.rgb * fill + vOutline.rgb * ring) / max(a, 1e-4), a);
}
#elif defined(PLAIN)
void main() {
    fragColor = vColor;
}
#else
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
#endif
)";

// Clamping first keeps the result within a byte; a channel above 1 would otherwise wrap in the
// cast. Rounding takes 0.5 to 128.
void toBytes(const Color& c, std::uint8_t out[4]) {
    out[0] = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255));
    out[1] = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255));
    out[2] = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255));
    out[3] = static_cast<std::uint8_t>(std::lround(clamp01(c.a) * 255));
}

}  // namespace

// The ids stay 0 until init() makes them, so the checks skip these deletes for a painter that
// never got that far. Otherwise the context must still be current.
GlUiPainter::~GlUiPainter() {
    for (unsigned* sampler : {&levelZeroSampler_, &glyphSampler_})
        if (*sampler) glDeleteSamplers(1, sampler);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (white_) glDeleteTextures(1, &white_);
}

bool GlUiPainter::init(bool gles, std::string& error, const GlProgramCache* cache) {
    for (Program* p : {&image_, &plain_, &text_}) {
        // Both stages get the same define, so the outline output of the vertex stage and the input
        // of the fragment stage exist together or not at all.
        const std::string defines = p == &text_ ? "#define TEXT\n" : p == &plain_ ? "#define PLAIN\n" : "";
        if (!p->shader.build(defines + vertexBody, defines + fragmentBody, gles, error, cache)) {
            error = "interface shader, " + error;
            return false;
        }
        p->screen = p->shader.uniform("uScreen");
        p->tex = p->shader.uniform("uTex");  // -1 in the plain program
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the layout and, at each pointer call, the buffer then bound, so the
    // buffer has to be bound before the pointers are set. draw() then gets the layout back with
    // one bind.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, outline)));
    glBindVertexArray(0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // This single texel stands in for texture 0, and its id is how draw() recognises batches that
    // need no sampling.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenSamplers(1, &levelZeroSampler_);
    glGenSamplers(1, &glyphSampler_);
    for (unsigned sampler : {levelZeroSampler_, glyphSampler_}) {
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(glyphSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return true;
}

void GlUiPainter::begin(int x, int y, int width, int height) {
    // A size of at least 1 keeps the vertex shader from dividing by zero when the area is empty.
    x_ = x, y_ = y, width_ = std::max(1, width), height_ = std::max(1, height);
    drawCalls_ = 0;
    vertices_.clear();
    batches_.clear();
    batchStart_ = 0;
    // use() turns 0 into the white texture, so this value never matches a request and the first
    // shape of a frame sets the state.
    texture_ = 0;
    textBatch_ = false;
    levelZero_ = false;
    clip_ = std::nullopt;
}

// The open run is not in the batch list yet, so it is closed before the test. A frame without
// shapes leaves the GL state untouched.
void GlUiPainter::end() {
    closeBatch();
    if (!batches_.empty()) draw();
    vertices_.clear();
    batches_.clear();
    batchStart_ = 0;
}

// The frame's interface in one upload, then a draw per run of one texture and clip.
void GlUiPainter::draw() {
    glViewport(x_, y_, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates in the target: 0.5 over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Uniforms belong to a program, so each one needs the screen size. The image program comes
    // last and stays bound, which is what `current` assumes below.
    for (Program* p : {&text_, &plain_, &image_}) {
        p->shader.use();
        glUniform2f(p->screen, w, h);
        if (p->tex >= 0) glUniform1i(p->tex, 0);
    }
    const Program* current = &image_;
    std::optional<Rect> scissor;
    glDisable(GL_SCISSOR_TEST);
    for (const Batch& b : batches_) {
        if (const Program* want = b.text ? &text_ : b.texture == white_ ? &plain_ : &image_; want != current) {
            current = want;
            current->shader.use();
        }
        if (b.clip != scissor) {
            scissor = b.clip;
            if (!scissor) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                // The clip is widened to whole pixels, so a partly covered edge pixel still draws:
                // 10.3 to 20.2 becomes 10 to 21, 11 wide. Scissor boxes count from the
                // framebuffer's corner, hence the added x_ and y_, and GL rejects a negative size.
                const int x0 = static_cast<int>(std::floor(scissor->x)), y0 = static_cast<int>(std::floor(scissor->y));
                const int x1 = static_cast<int>(std::ceil(scissor->xMax()));
                const int y1 = static_cast<int>(std::ceil(scissor->yMax()));
                glEnable(GL_SCISSOR_TEST);
                glScissor(x_ + x0, y_ + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
        }
        // Sampler 0 hands filtering and wrapping back to the texture's own settings, which lets
        // ordinary images repeat.
        glBindSampler(0, b.text ? glyphSampler_ : b.levelZero ? levelZeroSampler_ : 0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    // A sampler left on the unit would override the settings of textures drawn there later.
    glBindSampler(0, 0);
    glBindVertexArray(0);
}

void GlUiPainter::setClip(const std::optional<Rect>& clip) {
    if (clip == clip_) return;
    // A batch stores the clip in force when it closes, so the old one must still be set here.
    closeBatch();
    clip_ = clip;
}

void GlUiPainter::use(unsigned texture, bool text, bool levelZero) {
    if (texture == 0) texture = white_;
    // Text has its own sampler and white is not sampled, so the flag is dropped for both; kept, it
    // would split batches for no visible difference.
    levelZero = levelZero && !text && texture != white_;
    if (texture != texture_ || text != textBatch_ || levelZero != levelZero_) {
        closeBatch();
        texture_ = texture;
        textBatch_ = text;
        levelZero_ = levelZero;
    }
}

void GlUiPainter::vertex(Vec2 p, Vec2 uv, const std::uint8_t rgba[4], const std::uint8_t outline[4]) {
    Vertex v{p.x, p.y, uv.x, uv.y, {rgba[0], rgba[1], rgba[2], rgba[3]}, {0, 0, 0, 0}};
    if (outline) std::copy_n(outline, 4, v.outline);
    vertices_.push_back(v);
}

void GlUiPainter::closeBatch() {
    // State changes with nothing drawn between them add no empty batch.
    if (vertices_.size() == batchStart_) return;
    batches_.push_back({batchStart_, vertices_.size() - batchStart_, texture_, textBatch_, levelZero_, clip_});
    batchStart_ = vertices_.size();
}

// Tests the box around the corners against the whole area, not the clip. A box that only touches
// an edge counts as outside, while a rotated quad may pass though none of it shows.
bool GlUiPainter::offScreen(const Vec2 c[4]) const {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(width_) || y0 >= static_cast<float>(height_);
}

void GlUiPainter::quad(const Vec2 c[4], const Vec2 uv[4], const Color& color, unsigned texture, bool levelZero) {
    // Leaving before use() means an invisible quad does not break the current batch.
    if (color.a <= 0 || offScreen(c)) return;
    use(texture, false, levelZero);
    std::uint8_t rgba[4];
    toBytes(color, rgba);
    for (int i : {0, 1, 2, 0, 2, 3}) vertex(c[i], uv[i], rgba);
}

void GlUiPainter::rect(const Rect& r, const Color& color, unsigned texture, Vec2 uv0, Vec2 uv1, bool levelZero) {
    if (r.empty()) return;
    const Vec2 c[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    const Vec2 uv[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    quad(c, uv, color, texture, levelZero);
}

void GlUiPainter::gradient(const Rect& r, const Color& bottom, const Color& top) {
    if (r.empty()) return;
    // Plain colour is interpolated between the corners, so the two lower ones carry `bottom` and
    // the two upper ones `top`.
    use(white_);
    std::uint8_t lo[4], hi[4];
    toBytes(bottom, lo);
    toBytes(top, hi);
    const Vec2 uv(0.5f, 0.5f);
    vertex({r.x, r.y}, uv, lo);
    vertex({r.x, r.yMax()}, uv, hi);
    vertex({r.xMax(), r.yMax()}, uv, hi);
    vertex({r.x, r.y}, uv, lo);
    vertex({r.xMax(), r.yMax()}, uv, hi);
    vertex({r.xMax(), r.y}, uv, lo);
}

void GlUiPainter::image(const Rect& r, const Color& color, unsigned texture, Image::FillMethod method, float fill,
                        bool levelZero) {
    fill = clamp01(fill);
    if (r.empty() || fill <= 0) return;
    switch (method) {
        case Image::FillMethod::Horizontal:
            // Rect and texture range are cut by the same fraction, so the picture is cropped, not
            // squeezed: 200 pixels at fill 0.25 draw 50 pixels with u from 0 to 0.25.
            rect({r.x, r.y, r.width * fill, r.height}, color, texture, {0, 0}, {fill, 1}, levelZero);
            return;
        case Image::FillMethod::Vertical:
            rect({r.x, r.y, r.width, r.height * fill}, color, texture, {0, 0}, {1, fill}, levelZero);
            return;
        case Image::FillMethod::Radial: break;
    }
    if (fill >= 1) {
        rect(r, color, texture, {0, 0}, {1, 1}, levelZero);
        return;
    }
    // A fan about the centre from the top, clockwise. In the unit square the
    // boundary is straight between the corner angles (45°, 135°, ...), so
    // those and the end angle are the only points needed.
    use(texture, false, levelZero);
    std::uint8_t rgba[4];
    toBytes(color, rgba);
    const float end = fill * 360.0f;
    auto boundary = [&](float degrees, Vec2& p, Vec2& uv) {
        const float a = glm::radians(degrees);
        // Sine for x and cosine for y put 0 degrees at the top and turn clockwise. Dividing by the
        // larger part pushes the point out to the square's edge: 45 degrees gives (1, 1), the
        // top-right corner.
        Vec2 d(std::sin(a), std::cos(a));
        d /= std::max(std::fabs(d.x), std::fabs(d.y));
        uv = d * 0.5f + Vec2(0.5f);
        p = Vec2(r.x + uv.x * r.width, r.y + uv.y * r.height);
    };
    const Vec2 centre = r.center();
    Vec2 prevP, prevUv;
    boundary(0, prevP, prevUv);
    // At fill 0.5 the end is 180, so the points after the top are 45, 135 and 180 degrees, making
    // three triangles.
    for (float angle = 45; ; angle += 90) {
        const float a = std::min(angle, end);
        Vec2 p, uv;
        boundary(a, p, uv);
        vertex(centre, {0.5f, 0.5f}, rgba);
        vertex(prevP, prevUv, rgba);
        vertex(p, uv, rgba);
        prevP = p, prevUv = uv;
        if (a >= end) break;
    }
}

void GlUiPainter::text(GlTextAtlas& atlas, const std::string& s, const Rect& r, float fontSize,
                       Text::Alignment alignment, const Color& color, const Color& outline) {
    const bool outlined = outline.a > 0;
    if (s.empty() || fontSize <= 0 || (color.a <= 0 && !outlined) || !atlas.loaded()) return;
    const std::vector<std::string> lines = atlas.breakLines(s, fontSize, r.width);
    const float lineHeight = atlas.lineHeight() * fontSize;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(alignment);
    // Relies on the alignment values running left, centre, right within each row, rows from the
    // top down: 5 gives column 2, row 1, the middle of the right edge.
    const int column = a % 3, row = a / 3;
    float top = r.yMax();
    // A block taller than the rect spills evenly over both edges when centred, and past the top
    // when aligned to the bottom.
    if (row == 1) top = r.center().y + blockHeight * 0.5f;
    if (row == 2) top = r.y + blockHeight;
    std::vector<GlyphQuad> quads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w = atlas.width(lines[i], fontSize);
        float x = r.x;
        if (column == 1) x = r.center().x - w * 0.5f;
        if (column == 2) x = r.xMax() - w;
        // Whole pixels keep small text crisp.
        const float baseline = std::round(top - static_cast<float>(i) * lineHeight -
                                          (atlas.ascent() + atlas.lineGap() * 0.5f) * fontSize);
        atlas.layoutLine(lines[i], fontSize, std::round(x), baseline, quads, outlined);
    }
    use(atlas.outlinedTexture(), true);
    std::uint8_t rgba[4], ring[4];
    toBytes(color, rgba);
    // With a clear outline the ring's alpha is 0, so the shader leaves just the fill and both
    // kinds of text can share a batch.
    toBytes(outline, ring);
    for (const GlyphQuad& q : quads) {
        const Vec2 c[4] = {{q.x0, q.y0}, {q.x0, q.y1}, {q.x1, q.y1}, {q.x1, q.y0}};
        if (offScreen(c)) continue;
        const Vec2 uv[4] = {{q.u0, q.v0}, {q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}};
        for (int k : {0, 1, 2, 0, 2, 3}) vertex(c[k], uv[k], rgba, ring);
    }
}

}  // namespace eng
