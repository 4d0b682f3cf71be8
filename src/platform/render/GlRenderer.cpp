/*
 * Draws a frame in two stages: the world as seen by each camera, then the interface over it.
 * init() has to succeed first; after that render() goes through drawWorld() and drawCameras() to
 * drawQueue(), where applyLook() picks a program and sets the state for each draw. Programs are
 * built on first use and kept by variant. Several members mirror GL state to skip repeated calls
 * and hold only within one drawQueue(). Captures run the same path into an offscreen target with
 * the screen size swapped for the pass.
 */
#include "platform/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <system_error>

#include "platform/core/BackgroundWork.h"
#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Ui.h"

namespace eng {

namespace {

// The world's programs are built from these bodies with defines that pick
// the lighting (LIGHT_VERTEX, LIGHT_PIXEL or none), TEXTURED and the fog
// (FOG_LINEAR, FOG_EXP, FOG_EXP2 or none): each program interpolates and
// computes only what its materials need, which on a software GL is most of
// the cost of a frame.
const char* worldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uColor;
out vec4 vColor; // material times vertex colour, lit when lit per vertex
#if defined(TEXTURED) || defined(LIGHT_PIXEL)
#define EMISSION_PER_PIXEL
#else
uniform vec3 uEmission;
#endif
#ifdef TEXTURED
uniform vec4 uTexST;
out vec2 vUv;
#endif
#if defined(LIGHT_VERTEX) || defined(LIGHT_PIXEL)
uniform mat3 uNormalMatrix;
#endif
#ifdef LIGHT_VERTEX
uniform vec3 uLightDir;    // toward the light
uniform vec3 uLightColor;  // colour times intensity; black without a light
uniform vec3 uAmbient;
uniform int uTwoSided;
#endif
#ifdef LIGHT_PIXEL
out vec3 vNormal;
out vec3 vEye;   // from the camera to the point
#endif
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
uniform vec3 uViewDir;  // the camera's forward
uniform vec3 uFog;      // start, end, density
// Fog follows the depth along the view, which is linear across a triangle:
// the linear factor itself (unclamped) or the depth is interpolated exactly.
out float vFog;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 eye = world.xyz - uCameraPos;
    vColor = uColor * aColor;
#ifdef TEXTURED
    vUv = aUv * uTexST.xy + uTexST.zw;
#endif
#ifdef LIGHT_VERTEX
    vec3 n = normalize(uNormalMatrix * aNormal);
    // A two-sided face seen from behind is lit on that side.
    if (uTwoSided == 1 && dot(n, eye) > 0.0) n = -n;
    vColor.rgb *= uAmbient + uLightColor * max(dot(n, uLightDir), 0.0);
#endif
#ifndef EMISSION_PER_PIXEL
    vColor.rgb += uEmission;
#endif
#ifdef LIGHT_PIXEL
    vNormal = uNormalMatrix * aNormal;
    vEye = eye;
#endif
#if defined(FOG_LINEAR)
    vFog = (uFog.y - dot(eye, uViewDir)) / max(uFog.y - uFog.x, 1e-4);
#elif defined(FOG_EXP) || defined(FOG_EXP2)
    vFog = max(dot(eye, uViewDir), 0.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// Must be compiled with the same defines as the vertex body, so that its inputs match the outputs
// there. Emission is added here when there is a texture or pixel lighting, because either would
// otherwise multiply it. vEye points away from the camera, so subtracting it from the light
// direction gives the half vector for the highlight. A fog factor of 1 means no fog and 0 means
// fog colour only; alpha is left out of the fog.
const char* worldFragment = R"(
in vec4 vColor;
out vec4 fragColor;
#if defined(TEXTURED) || defined(LIGHT_PIXEL)
uniform vec3 uEmission;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef LIGHT_PIXEL
in vec3 vNormal;
in vec3 vEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uSurface;  // metallic, glossiness, shininess, highlight scale
#endif
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
in float vFog;
uniform vec3 uFog;      // start, end, density
uniform vec3 uFogColor;
#endif
void main() {
    vec4 albedo = vColor;
#ifdef TEXTURED
    albedo *= texture(uTex, vUv);
#endif
    vec3 rgb = albedo.rgb;
#ifdef LIGHT_PIXEL
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, uLightDir), 0.0);
    vec3 h = normalize(uLightDir - normalize(vEye));
    float metallic = uSurface.x;
    vec3 specColor = mix(vec3(0.04), albedo.rgb, metallic);
    float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uSurface.z) * uSurface.w : 0.0;
    vec3 diffuse = albedo.rgb * (1.0 - 0.7 * metallic);
    rgb = diffuse * (uAmbient + uLightColor * ndl) + specColor * (uLightColor * highlight + uAmbient * metallic);
#endif
#if defined(TEXTURED) || defined(LIGHT_PIXEL)
    rgb += uEmission;
#endif
#if defined(FOG_LINEAR)
    rgb = mix(uFogColor, rgb, clamp(vFog, 0.0, 1.0));
#elif defined(FOG_EXP)
    rgb = mix(uFogColor, rgb, clamp(exp(-uFog.z * vFog), 0.0, 1.0));
#elif defined(FOG_EXP2)
    float fd = uFog.z * vFog;
    rgb = mix(uFogColor, rgb, clamp(exp(-fd * fd), 0.0, 1.0));
#endif
    fragColor = vec4(rgb, albedo.a);
}
)";

constexpr Color noCameraColor{0.2f, 0.2f, 0.2f, 1.0f};
constexpr float guiLabelSize = 14.0f;

// The clamp comes before the cast, so a channel brighter than 1 ends at 255 and does not wrap to a
// dark value.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

GlVertex makeVertex(const Vec3& p, const Vec3& n, Vec2 uv, const Color& c) {
    GlVertex v;
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    v.uv[0] = uv.x, v.uv[1] = uv.y;
    v.color[0] = toByte(c.r), v.color[1] = toByte(c.g), v.color[2] = toByte(c.b), v.color[3] = toByte(c.a);
    return v;
}

// Two triangles of a quad given bottom-left, top-left, top-right, bottom-right.
void pushQuad(std::vector<GlVertex>& out, const GlVertex q[4]) {
    // Both triangles share the diagonal from 0 to 2 and run the same way round, so culling treats
    // them alike. Streams have no index buffer, hence six vertices per quad.
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(q[i]);
}

}  // namespace

GlRenderer::GlRenderer(Engine& engine) : engine_(engine), textures_(&engine.log()) {}

GlRenderer::~GlRenderer() {
    if (fontBake_.valid()) fontBake_.wait();
    // Steps down only if it is still the current backend, so one set in the meantime stays in
    // place.
    if (engine_.render().backend() == this) engine_.render().setBackend(nullptr);
    if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
    if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
}

bool GlRenderer::init(bool gles, std::string* error) {
    gles_ = gles;
    std::string why;
    // One world program now (the one most surfaces use: lit per vertex, plain,
    // no fog, as every level draws what is nearer than its fog that way), so
    // a GL that refuses the shaders is known at once; the others on first use.
    if (!program(ProgramVariant{}, &why)) {
        why = "world shader, " + why;
    } else if (!painter_.init(gles, why, &programCache_)) {
    } else {
        // Reached only when both the world program and the painter were built. While it is false,
        // render(), renderGui() and the captures return without touching the GL.
        ready_ = true;
    }
    if (!ready_) {
        engine_.log().error("Renderer not started: " + why);
        if (error) *error = why;
        return false;
    }

    // A software rasteriser spends on the copy of a scaled scene to the window
    // about what drawing the scene smaller saves; there it draws at full size.
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        // Lower-cased first, so the search works however the driver spells its name. The answer
        // steers both the render scale and the flush in handOver().
        std::string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        softwareGl_ = lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos ||
                      lower.find("swiftshader") != std::string::npos;
    }

    // The layout is recorded once in this vertex array. drawStream() later refills the same buffer
    // name, so the recorded pointers stay right.
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    GlMeshCache::setupVertexLayout();
    glBindVertexArray(0);

    std::string fontError;
    bool fontLoaded = false;
    // prepareFont() may have started the bake earlier. get() waits for it if needed and leaves the
    // future empty, so the result is taken just once.
    if (fontBake_.valid()) {
        FontBake bake = fontBake_.get();
        font_ = std::move(bake.atlas);
        fontError = bake.error;
        fontLoaded = font_.loaded();
    } else {
        fontLoaded = loadFont(font_, false, fontError);
    }
    // A missing font costs the texts only; the renderer still counts as started.
    if (!fontLoaded) engine_.log().error("Texts are not drawn: " + fontError);
    return true;
}

GlRenderer::Program* GlRenderer::program(const ProgramVariant& variant, std::string* error) {
    const DrawLook::Lighting lighting = variant.lighting;
    const bool textured = variant.textured;
    const int fogMode = variant.fogMode;
    // Gives each combination its own slot: lighting value 1 with a texture and fog mode 2 is (1 *
    // 2 + 1) * 4 + 2 = 14. The fog mode must stay within 0..3, both for this and for the table of
    // defines below.
    const std::size_t key = (static_cast<std::size_t>(lighting) * 2 + (textured ? 1 : 0)) * 4 + static_cast<std::size_t>(fogMode);
    std::unique_ptr<Program>& slot = programs_[key];
    // A failed build stays in its slot as an invalid shader, so later draws get nullptr at once
    // and do not compile and log again.
    if (slot) return slot->shader.valid() ? slot.get() : nullptr;
    slot = std::make_unique<Program>();
    std::string defines;
    if (lighting == DrawLook::Lighting::Vertex) defines += "#define LIGHT_VERTEX\n";
    if (lighting == DrawLook::Lighting::Pixel) defines += "#define LIGHT_PIXEL\n";
    if (textured) defines += "#define TEXTURED\n";
    static const char* const fogDefines[] = {"", "#define FOG_LINEAR\n", "#define FOG_EXP\n", "#define FOG_EXP2\n"};
    defines += fogDefines[fogMode];
    std::string why;
    // The defines go in front of both bodies, which keeps the two stages in step about what passes
    // between them.
    if (!slot->shader.build(defines + worldVertex, defines + worldFragment, gles_, why, &programCache_)) {
        if (error) *error = why;
        else engine_.log().error("A world shader was not built (" + defines + "): " + why);
        return nullptr;
    }
    GlShader& sh = slot->shader;
    Program::Locations& l = slot->loc;
    // A variant declares only some of these uniforms. applyLook() sets most of them without
    // asking, relying on the GL to ignore location -1.
    l.model = sh.uniform("uModel");
    l.viewProj = sh.uniform("uViewProj");
    l.normalMatrix = sh.uniform("uNormalMatrix");
    l.texST = sh.uniform("uTexST");
    l.tex = sh.uniform("uTex");
    l.color = sh.uniform("uColor");
    l.emission = sh.uniform("uEmission");
    l.cameraPos = sh.uniform("uCameraPos");
    l.viewDir = sh.uniform("uViewDir");
    l.lightDir = sh.uniform("uLightDir");
    l.lightColor = sh.uniform("uLightColor");
    l.ambient = sh.uniform("uAmbient");
    l.surface = sh.uniform("uSurface");
    l.twoSided = sh.uniform("uTwoSided");
    l.fog = sh.uniform("uFog");
    l.fogColor = sh.uniform("uFogColor");
    return slot.get();
}

// The order is the preference, since bakeFirst() stops at the first font that loads. The system
// path is always added last, so the list is never empty.
std::vector<std::string> GlRenderer::fontCandidates(bool bold) const {
    // A font shipped with the assets (assets/fonts/, beside the data assets) wins over the system's.
    const std::string file = std::filesystem::path(GlTextAtlas::defaultFontPath(bold)).filename().string();
    std::vector<std::string> dirs = engine_.resources().dataDirectories();
    if (dirs.empty()) dirs = Resources::defaultDataDirectories();
    std::vector<std::string> paths;
    for (const std::string& dir : dirs) {
        const std::filesystem::path shipped = std::filesystem::path(dir) / ".." / "fonts" / file;
        std::error_code ec;
        // The error_code form reports an unreadable folder as no file instead of throwing.
        if (std::filesystem::is_regular_file(shipped, ec)) paths.push_back(shipped.string());
    }
    paths.push_back(GlTextAtlas::defaultFontPath(bold));
    return paths;
}

// Works from the paths alone and touches no renderer state, so prepareFont() can have it run
// beside the main work. The error is cleared before each try, so a font that loads after a failed
// one leaves no old message; if all fail, the last message remains.
GlRenderer::FontBake GlRenderer::bakeFirst(const std::vector<std::string>& paths) {
    FontBake bake;
    for (const std::string& path : paths) {
        bake.error.clear();
        if (bake.atlas.load(path, bake.error)) break;
    }
    return bake;
}

bool GlRenderer::loadFont(GlTextAtlas& atlas, bool bold, std::string& error) {
    FontBake bake = bakeFirst(fontCandidates(bold));
    // The atlas is replaced even when nothing loaded, so loaded() is the result to go by.
    atlas = std::move(bake.atlas);
    error = bake.error;
    return atlas.loaded();
}

void GlRenderer::prepareFont() {
    // Does nothing while a bake is pending or once the font is there, so repeated calls are
    // harmless.
    if (fontBake_.valid() || font_.loaded()) return;
    // The candidates are collected here, before the work starts, because that step reads the
    // engine's resources; the task owns its copy of the list.
    fontBake_ = runBeside([paths = fontCandidates(false)] { return bakeFirst(paths); });
}

GlTextAtlas& GlRenderer::boldFont() {
    // Baked on first use: most screens have no bold text.
    if (!boldTried_) {
        // Set before the attempt, so a missing bold face is looked for and logged once and the
        // regular face serves from then on.
        boldTried_ = true;
        std::string error;
        if (!loadFont(boldFont_, true, error))
            engine_.log().info("Bold texts use the regular face: " + error);
    }
    return boldFont_.loaded() ? boldFont_ : font_;
}

// ---------------------------------------------------------------- frame

void GlRenderer::render(RenderWorld& world) {
    if (!ready_) return;
    // The counters describe one render() call, so they are emptied before anything draws.
    stats_ = {};
    drawWorld(world);
    drawInterface();
    // Comes after both stages, when the meshes in use have been stamped with this frame. An image
    // capture calls render() too and so counts as a frame for idle meshes.
    meshes_.endFrame();
    glBindVertexArray(0);
    // One report of the first GL error: a sign of a driver or content problem, not fatal.
    // WebGL answers glGetError only after the GPU has caught up, so a page asks
    // once every few seconds rather than every frame.
#ifdef __EMSCRIPTEN__
    if (++framesSinceErrorCheck_ < 300 || glErrorReported_) return;
    framesSinceErrorCheck_ = 0;
#endif
    // Errors raised anywhere since the last query end up here, not only those of the world pass.
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR && !glErrorReported_) {
        glErrorReported_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", glError);
        engine_.log().error(std::string("GL error ") + code + " while drawing a frame");
    }
}

void GlRenderer::drawWorld(RenderWorld& world) {
    AppServices& app = engine_.app();
    const int w = app.screenWidth(), h = app.screenHeight();
    quality_ = RenderQuality::forLevel(app.qualityLevel());
    // Only the scale is overridden; the other settings of the quality level still apply on a
    // software GL.
    if (softwareGl_ && !scaleOnSoftwareGl_) quality_.renderScale = 1.0f;
    // Clears obey the scissor and the write masks, so whatever earlier drawing left behind is
    // reset before the first one.
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    std::vector<Camera*> cameras;
    for (Camera* c : world.cameras())
        if (!c->pixelRect().empty()) cameras.push_back(c);
    // Without a camera nothing would cover the last frame's picture, so the whole screen gets a
    // plain colour for the interface to sit on.
    if (cameras.empty()) {
        glClearColor(noCameraColor.r, noCameraColor.g, noCameraColor.b, noCameraColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }

    // A null target means the cameras draw straight into whatever framebuffer is bound.
    ScreenCapture* target = sceneTarget(w, h);
    if (!target) {
        stats_.sceneWidth = w;
        stats_.sceneHeight = h;
        drawCameras(world, cameras);
        glViewport(0, 0, w, h);
        return;
    }
    // Cameras lay out against the screen size: let them see the target's for the pass.
    GLint window = 0;
    // This need not be the real window: inside renderToImage() it is the capture's framebuffer,
    // and the finished scene has to land there.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
    stats_.sceneWidth = target->width();
    stats_.sceneHeight = target->height();
    stats_.sceneSamples = target->samples();
    // Must be put back before the interface is drawn, because drawInterface() reads the same size.
    app.setScreenSize(target->width(), target->height());
    target->begin();
    drawCameras(world, cameras);
    target->end();
    app.setScreenSize(w, h);
    // Samples are resolved at the target's size, then the picture is scaled up to the screen.
    if (target->samples() > 0 && sceneResolve_) {
        // A multisampled framebuffer can be resolved only between rectangles of equal size in GL
        // ES, so resolving and scaling take two copies. The pointer then moves to the resolved
        // picture for the second one.
        target->copyTo(sceneResolve_->framebuffer(), target->width(), target->height());
        target = sceneResolve_.get();
    }
    target->copyTo(static_cast<unsigned>(window), w, h);
    glViewport(0, 0, w, h);
}

ScreenCapture* GlRenderer::sceneTarget(int width, int height) {
    // Rounds to the nearest pixel and never below one: 1081 at a scale of 0.5 gives 541.
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * quality_.renderScale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * quality_.renderScale)));
    // At full size without multisampling an offscreen frame would only add a copy, and an empty
    // screen cannot have one.
    if ((sw == width && sh == height && quality_.samples == 0) || width <= 0 || height <= 0) return nullptr;
    // Multisampling is compared as on or off, not by count, so going from 2 to 4 samples alone
    // keeps the present target.
    if (!sceneTarget_ || sceneTarget_->width() != sw || sceneTarget_->height() != sh ||
        (quality_.samples > 0) != (sceneTarget_->samples() > 0)) {
        sceneTarget_ = std::make_unique<ScreenCapture>(sw, sh, quality_.samples);
        // The old resolve target belongs to the old size, so it goes whenever the scene target is
        // replaced.
        sceneResolve_.reset();
        if (sceneTarget_->valid() && sceneTarget_->samples() > 0) {
            sceneResolve_ = std::make_unique<ScreenCapture>(sw, sh);
            if (!sceneResolve_->valid()) sceneResolve_.reset();
        }
        if (!sceneTarget_->valid() || (sceneTarget_->samples() > 0 && !sceneResolve_)) {
            engine_.log().info("The 3D scene is drawn straight to the window: no offscreen frame of " +
                               std::to_string(sw) + "x" + std::to_string(sh));
            return nullptr;
        }
    }
    // An invalid target kept from an earlier call also ends here, which sends the scene to the
    // window without another log line.
    return sceneTarget_->valid() ? sceneTarget_.get() : nullptr;
}

void GlRenderer::drawCameras(RenderWorld& world, const std::vector<Camera*>& cameras) {
    // The light and the textures are looked up once and shared by the cameras of the frame.
    const SceneLight light = SceneLight::of(world);
    RenderQueue::Textures textures;
    textures.byName = [this](const std::string& name) { return textures_.get(name); };
    textures.white = textures_.white();
    textures.font = font_.texture();
    const double now = engine_.time().time();
    for (Camera* c : cameras) {
        // One queue is refilled for each camera, so it has to be drawn before the next build()
        // replaces its contents. Later cameras paint over earlier ones.
        if (queue_.build(world, *c, light, textures, quality_)) drawQueue(queue_, now);
        ++stats_.cameras;
    }
}

void GlRenderer::clearViewport(const RenderQueue::Pass& p) {
    // Clears touch only this camera's part of the screen. The stencil (unused)
    // is cleared with the depth: whole words to fill, not depth bits to merge.
    glViewport(p.x, p.y, p.width, p.height);
    // glClear ignores the viewport and heeds only the scissor, so both have to be set to the
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(p.x, p.y, p.width, p.height);
    glDepthMask(GL_TRUE);
    switch (p.clear) {
        case RenderQueue::Clear::Sky: {
            // The horizon's colour everywhere (a clear costs a software GL next
            // to nothing), then the gradient over the part above the horizon only.
            glClearColor(p.skyBottom.r, p.skyBottom.g, p.skyBottom.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            const float h = static_cast<float>(p.height), from = std::max(p.skyHorizon, 0.0f);
            if (from < h && quality_.skyGradient) {
                // With the horizon below the view, the gradient starts at the colour it would have
                // reached at the bottom edge. For a height of 600 and a horizon at -200 that is
                // 200 / 800, a quarter of the way from skyBottom to skyEdge.
                const Color bottom = p.skyHorizon >= 0 ? p.skyBottom
                                                       : lerp(p.skyBottom, p.skyEdge, -p.skyHorizon / (h - p.skyHorizon));
                painter_.begin(p.x, p.y, p.width, p.height);
                painter_.gradient({0, from, static_cast<float>(p.width), h - from}, bottom, p.skyEdge);
                painter_.end();
                // The painter works with a viewport of its own, so the camera's is set again for
                // the meshes that follow.
                glViewport(p.x, p.y, p.width, p.height);
            }
            break;
        }
        case RenderQueue::Clear::Color:
            glClearColor(p.clearColor.r, p.clearColor.g, p.clearColor.b, p.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        // Colour is kept, so this camera draws over the picture of those before it without being
        // hidden by their depth.
        case RenderQueue::Clear::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case RenderQueue::Clear::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::drawQueue(const RenderQueue& queue, double now) {
    const RenderQueue::Pass& pass = queue.pass();
    clearViewport(pass);

    // Pass-wide state; each program takes the pass's uniforms when it is first used in it.
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface can be drawn again exactly over itself.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);  // a sky gradient has just been painted without it
    // setDepth() skips GL calls by comparing with these two, so they have to match the state set
    // just above.
    depthTest_ = depthWrite_ = true;
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // A new number makes each program's stored serial stale, so its pass uniforms are sent again
    // on first use.
    ++passSerial_;
    pass_ = &pass;
    // The sky gradient may have left the painter's program in use, so the first draw must bind its
    // own.
    current_ = nullptr;
    boundMesh_ = nullptr;
    boundBuffers_ = nullptr;
    glActiveTexture(GL_TEXTURE0);

    // The ground layers (the background queue: most of a level's pixels) go
    // to a software GL's drawing threads while the rest is submitted.
    const std::vector<DrawItem>& opaque = queue.opaque();
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        // Looks for the step from a queue below geometryQueue to one at or above it. In a list
        // sorted by queue that happens at most once; with no ground layers it does not happen at
        // all.
        if (i > 0 && opaque[i - 1].look.queue < Material::geometryQueue && opaque[i].look.queue >= Material::geometryQueue)
            handOver();
        drawMesh(opaque[i]);
    }

    // Shared by the generated items below, which keeps its capacity from one item to the next;
    // each case clears it first.
    std::vector<GlVertex> verts;
    for (const DrawItem& item : queue.blended()) {
        switch (item.kind) {
            case DrawItem::Kind::Mesh: drawMesh(item); break;
            case DrawItem::Kind::Stream:
                verts.clear();
                for (const StreamVertex& v : item.vertices)
                    verts.push_back(makeVertex(v.position, Vec3(0, 1, 0), v.uv, v.color));
                // These vertices are already in world space, as are trails and particles, hence
                // the identity matrix.
                drawStream(verts, Mat4(1.0f), item.look);
                stats_.shadows += item.count;
                break;
            case DrawItem::Kind::Text: {
                // The item's kind is what vouches for this cast, and for the two in the cases
                // below.
                auto& text = static_cast<TextMesh&>(*item.renderer);
                verts.clear();
                textVertices(text, verts);
                // Text is laid out in the object's own space and placed by its matrix, unlike the
                // other generated shapes.
                drawStream(verts, text.transform().localToWorldMatrix(), item.look);
                ++stats_.textMeshes;
                break;
            }
            case DrawItem::Kind::Trail:
                verts.clear();
                trailVertices(static_cast<TrailRenderer&>(*item.renderer), pass.eye, now, verts);
                drawStream(verts, Mat4(1.0f), item.look);
                ++stats_.trails;
                break;
            case DrawItem::Kind::Particles:
                verts.clear();
                particleVertices(static_cast<ParticleEmitter&>(*item.renderer), pass.right, pass.up, verts);
                drawStream(verts, Mat4(1.0f), item.look);
                ++stats_.particles;
                break;
        }
    }
    // Depth writing goes back on because a depth clear does nothing while the mask is off; the
    // other switches return to what flat interface drawing expects.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // The mirrored values end with the pass. Other code may change the GL before the next one, and
    // a mesh kept by address could be gone or edited by then.
    current_ = nullptr;
    pass_ = nullptr;
    boundMesh_ = nullptr;
    boundBuffers_ = nullptr;
}

// A software GL bins a frame's draws and fills their pixels on its own
// threads only when flushed: flushed once after the ground layers, it fills
// them while the main thread submits the rest (more flushes cost more than
// they overlap). A graphics card gains nothing, and a tiled one would split
// its pass, so only a software GL is flushed.
void GlRenderer::handOver() {
    if (!softwareGl_) return;
    glFlush();
    ++stats_.flushes;
}

// Without a test, a draw that still writes depth passes always; one that
// does not turns the GL's test off, the cheapest way to fill pixels.
void GlRenderer::setDepth(bool test, bool write) {
    if (test != depthTest_ || write != depthWrite_) {
        // The GL writes no depth at all while its test is disabled. A look with writing but no
        // testing therefore keeps the test on and lets GL_ALWAYS pass everything.
        if (test || write)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthFunc(test ? GL_LEQUAL : GL_ALWAYS);
        depthTest_ = test;
    }
    // Updated after the block above, which still needs the old value to notice a change.
    if (write != depthWrite_) {
        depthWrite_ = write;
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

// ---------------------------------------------------------------- submission

void GlRenderer::setBlend(DrawLook::Blend blend) {
    switch (blend) {
        case DrawLook::Blend::Opaque: glDisable(GL_BLEND); break;
        case DrawLook::Blend::Alpha:
            glEnable(GL_BLEND);
            // Alpha has factors of its own so that the target gathers coverage: 0.5 over 0.5 gives
            // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case DrawLook::Blend::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// Makes the GL ready for one draw with this look and matrix, and returns false when the program
// could not be built, in which case the caller skips the draw. It reads pass_, so it works only
// inside drawQueue(). The vertex array is left to the caller.
bool GlRenderer::applyLook(const DrawLook& l, const Mat4& model) {
    // Unlit surfaces share the per-vertex program under a full ambient light
    // and no sun: the same colours, and one program (and one compiled
    // variant in the GL) fewer to build before the first frame.
    const bool unlit = l.lighting == DrawLook::Lighting::None;
    Program* p = program(queue_.variant(l));
    if (!p) return false;
    const RenderQueue::Pass& pass = *pass_;
    const Program::Locations& loc = p->loc;
    if (p != current_) {
        p->shader.use();
        current_ = p;
        // Uniform values stay with their program, so pass-wide ones are sent once per program and
        // pass, even if draws switch back and forth between programs.
        if (p->passSerial != passSerial_) {
            p->passSerial = passSerial_;
            // The pass's real light is sent just below, so the flag has to say lit; an unlit look
            // then swaps the light right after.
            p->unlit = false;
            glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, &pass.viewProj[0][0]);
            glUniform3f(loc.cameraPos, pass.eye.x, pass.eye.y, pass.eye.z);
            glUniform3f(loc.viewDir, pass.viewDir.x, pass.viewDir.y, pass.viewDir.z);
            glUniform3f(loc.lightDir, pass.lightDir.x, pass.lightDir.y, pass.lightDir.z);
            glUniform3f(loc.lightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
            glUniform3f(loc.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
            glUniform3f(loc.fog, pass.fog.x, pass.fog.y, pass.fog.z);
            glUniform3f(loc.fogColor, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
            glUniform1i(loc.tex, 0);
        }
    }
    // The light is sent again only when the kind changes: lit, unlit, unlit, lit on one program
    // costs two swaps, not four.
    if (unlit != p->unlit) {
        p->unlit = unlit;
        if (unlit) {
            // The vertex shader multiplies by ambient plus light, here 1 + 0, so the colour passes
            // through unchanged.
            glUniform3f(loc.ambient, 1, 1, 1);
            glUniform3f(loc.lightColor, 0, 0, 0);
        } else {
            glUniform3f(loc.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
            glUniform3f(loc.lightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
        }
    }
    glUniform4f(loc.color, l.color.r, l.color.g, l.color.b, l.color.a);
    glUniform3f(loc.emission, l.emission.r, l.emission.g, l.emission.b);
    if (l.textured) {
        glUniform4f(loc.texST, l.texST.x, l.texST.y, l.texST.z, l.texST.w);
        // A textured variant samples whatever is bound, so a look without a texture gets white,
        // which leaves its colour alone.
        glBindTexture(GL_TEXTURE_2D, l.texture ? l.texture : textures_.white());
    }
    if (l.lighting == DrawLook::Lighting::Pixel) {
        const float metallic = clamp01(l.metallic), gloss = clamp01(l.glossiness);
        // Each tenth of gloss doubles the exponent: 0 gives 2, 0.5 gives 64 and 1 gives 2048. The
        // highlight scale grows with it and is capped at 8 before gloss weights it: at 0.5 it is
        // 72 / 25 * 0.5 = 1.44, at 1 it is 8, and at 0 the highlight vanishes.
        const float shininess = std::exp2(1.0f + 10.0f * gloss);
        glUniform4f(loc.surface, metallic, gloss, shininess, std::min((shininess + 8.0f) / 25.0f, 8.0f) * gloss);
    }
    // A culled face is never seen from behind, so only two-sided lit looks need the flip. The
    // pixel variant goes by gl_FrontFacing and has no such uniform.
    if (l.lighting != DrawLook::Lighting::Pixel) glUniform1i(loc.twoSided, l.cull || unlit ? 0 : 1);
    // Unlit, the normals only meet a black sun: any finite matrix does.
    const glm::mat3 normal = unlit ? glm::mat3(1.0f) : glm::transpose(glm::inverse(glm::mat3(model)));
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly: stretching
    // x by 2 halves the normal's x. The shader normalises the length afterwards.
    glUniformMatrix3fv(loc.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    glUniformMatrix4fv(loc.model, 1, GL_FALSE, &model[0][0]);
    // A mirroring scale turns the winding over.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    if (l.cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    setBlend(l.blend);
    setDepth(l.depthTest, l.depthWrite);
    return true;
}

// Draws one index range of a mesh. The blended items use it as well, so a run of one mesh can be
// broken by streams without a new lookup.
void GlRenderer::drawMesh(const DrawItem& item) {
    // Uploaded (or found) once for a run of draws of one mesh.
    if (item.mesh.get() != boundMesh_) {
        // get() samples the mesh's lists to see whether they changed, so it is asked once per run.
        // A null answer is remembered too, and the other ranges of that mesh are skipped without
        // asking again.
        boundMesh_ = item.mesh.get();
        boundBuffers_ = meshes_.get(item.mesh);
    }
    const GlMeshBuffers* buffers = boundBuffers_;
    // A range past the uploaded indices would read outside the buffer, so the draw is dropped
    // whole.
    if (!buffers || item.range.indexStart + item.range.indexCount > buffers->indexCount) return;
    if (!applyLook(item.look, item.model)) return;
    glBindVertexArray(buffers->vao);
    // With an index buffer bound, the last argument is an offset in bytes: a range starting at
    // index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t(item.range.indexStart) * sizeof(std::uint32_t)));
    ++stats_.meshDraws;
    stats_.meshTriangles += item.range.indexCount / 3;
}

void GlRenderer::drawStream(const std::vector<GlVertex>& verts, const Mat4& model, const DrawLook& look) {
    if (verts.empty() || !applyLook(look, model)) return;
    glBindVertexArray(streamVao_);
    // The vertex array does not keep the array buffer binding itself, so glBufferData needs it
    // bound again.
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Specifying the whole store anew lets the GL give the buffer fresh memory, so it need not
    // wait for earlier draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GlVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
}

// ---------------------------------------------------------------- generated geometry

void GlRenderer::textVertices(TextMesh& text, std::vector<GlVertex>& out) {
    if (text.text.empty() || !font_.loaded()) return;
    const float lh = text.lineHeight();
    // The factor that scales the atlas's line height to the text's own; widths, ascent and gap
    // below are multiplied by it.
    const float em = lh / font_.lineHeight();
    const std::vector<std::string> lines = font_.breakLines(text.text, em, 0);
    const float spacing = lh * text.lineSpacing;
    float blockWidth = 0;
    for (const std::string& line : lines) blockWidth = std::max(blockWidth, font_.width(line, em));
    // The first line takes its full height and each further one the spacing: three lines of height
    // 1 at a line spacing of 1.2 make 1 + 2 * 1.2 = 3.4.
    const float blockHeight = lh + static_cast<float>(lines.size() - 1) * spacing;
    // The anchor places the block as the model's estimate does.
    const int a = static_cast<int>(text.anchor);
    // The anchor's number is read as a 3 by 3 grid, row by row: 5 is column 2 of row 1, so the
    // block ends at the origin and is centred on it vertically.
    const int column = a % 3, row = a / 3;
    const float left = column == 0 ? 0.0f : (column == 1 ? -blockWidth * 0.5f : -blockWidth);
    // With y up, the top row puts the block's upper edge at the origin and the text hangs below
    // it.
    const float top = row == 0 ? 0.0f : (row == 1 ? blockHeight * 0.5f : blockHeight);
    std::vector<GlyphQuad> quads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w = font_.width(lines[i], em);
        float x = left;
        // Alignment moves a line within the block's width, while the anchor has already moved the
        // block as a whole. The widest line does not move.
        if (text.alignment == TextAlignment::Center) x += (blockWidth - w) * 0.5f;
        if (text.alignment == TextAlignment::Right) x += blockWidth - w;
        // Half of the line gap goes above the line and the ascent below that, which brings y from
        // the line's top edge down to its baseline.
        const float baseline = top - static_cast<float>(i) * spacing - (font_.ascent() + font_.lineGap() * 0.5f) * em;
        font_.layoutLine(lines[i], em, x, baseline, quads);
    }
    // The side the quads' winding faces, by the same cross product the mesh normals use.
    const Vec3 n(0, 0, -1);
    for (const GlyphQuad& q : quads) {
        const GlVertex v[4] = {
            makeVertex({q.x0, q.y0, 0}, n, {q.u0, q.v0}, text.color),
            makeVertex({q.x0, q.y1, 0}, n, {q.u0, q.v1}, text.color),
            makeVertex({q.x1, q.y1, 0}, n, {q.u1, q.v1}, text.color),
            makeVertex({q.x1, q.y0, 0}, n, {q.u1, q.v0}, text.color),
        };
        pushQuad(out, v);
    }
}

void GlRenderer::trailVertices(TrailRenderer& trail, const Vec3& eye, double now, std::vector<GlVertex>& out) {
    struct P {
        Vec3 position;
        float age;  // 0 newest .. 1 oldest
    };
    std::vector<P> pts;
    // A trail time of zero would divide by zero in the age below.
    const float life = std::max(trail.time, 1e-4f);
    // The times are subtracted as doubles before the cast, so a long running clock does not blur
    // the age. A point laid 0.5 seconds ago with a life of 2 gets 0.25.
    for (const TrailRenderer::Point& p : trail.points())
        pts.push_back({p.position, clamp01(static_cast<float>(now - p.time) / life)});
    // The ribbon reaches the object itself while it lays the trail.
    if (trail.emitting) {
        const Vec3 head = trail.transform().position();
        // The object's place is added as the newest point, unless the last point is already there;
        // a duplicate would give a segment with no direction.
        if (pts.empty() || glm::distance(pts.back().position, head) > 1e-4f) pts.push_back({head, 0.0f});
    }
    // A ribbon needs two points to have a length, and the division by n - 1 below relies on it.
    if (pts.size() < 2) return;
    const std::size_t n = pts.size();
    std::vector<GlVertex> edge;  // pairs: one side, the other side
    for (std::size_t i = 0; i < n; ++i) {
        // The direction runs from the point before to the point after, which smooths the bends. At
        // both ends the missing neighbour is replaced by the point itself.
        const Vec3 tangent = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
        // At right angles to both the trail and the line to the eye, so the ribbon turns its flat
        // side to the camera.
        Vec3 side = glm::cross(tangent, eye - pts[i].position);
        // A trail running straight at the eye has no such side, so world up is tried; a vertical
        // one fails that too and gets a fixed axis. normalize() therefore never sees a zero
        // vector.
        if (glm::length(side) < 1e-6f) side = glm::cross(tangent, Vec3(0, 1, 0));
        if (glm::length(side) < 1e-6f) side = Vec3(1, 0, 0);
        side = glm::normalize(side);
        const float t = pts[i].age;
        const float half = lerpUnclamped(trail.startWidth, trail.endWidth, t) * 0.5f;
        const Color c = lerp(trail.startColor, trail.endColor, t);
        // Spread by point number, not by distance: five points get 0, 0.25, 0.5, 0.75 and 1, from
        // the first to the last.
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        edge.push_back(makeVertex(pts[i].position - side * half, Vec3(0, 1, 0), {u, 0}, c));
        edge.push_back(makeVertex(pts[i].position + side * half, Vec3(0, 1, 0), {u, 1}, c));
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Each point left two vertices, so i * 2 starts a pair. Taking the second pair in reverse
        // walks round the quad's outline instead of crossing it.
        const GlVertex q[4] = {edge[i * 2], edge[i * 2 + 1], edge[i * 2 + 3], edge[i * 2 + 2]};
        pushQuad(out, q);
    }
}

void GlRenderer::particleVertices(ParticleEmitter& emitter, const Vec3& right, const Vec3& up,
                                  std::vector<GlVertex>& out) {
    // The normal points back to the viewer: up (0, 1, 0) and right (1, 0, 0) give (0, 0, -1).
    const Vec3 n = glm::cross(up, right);
    // Fewer particles at lower qualities, each larger so the effect keeps its coverage.
    const std::size_t stride = static_cast<std::size_t>(std::max(1, quality_.particleStride));
    // Size grows by the root because area goes with its square: at a stride of 4 a quarter of the
    // particles are drawn, each twice as wide and so four times as large.
    const float grow = std::sqrt(static_cast<float>(stride));
    const auto& particles = emitter.particles();
    for (std::size_t i = 0; i < particles.size(); i += stride) {
        const ParticleEmitter::Particle& p = particles[i];
        const Vec3 r = right * (p.size * 0.5f * grow), u = up * (p.size * 0.5f * grow);
        const GlVertex q[4] = {
            makeVertex(p.position - r - u, n, {0, 0}, p.color),
            makeVertex(p.position - r + u, n, {0, 1}, p.color),
            makeVertex(p.position + r + u, n, {1, 1}, p.color),
            makeVertex(p.position + r - u, n, {1, 0}, p.color),
        };
        pushQuad(out, q);
    }
}

// ---------------------------------------------------------------- interface

void GlRenderer::drawInterface() {
    const int w = engine_.app().screenWidth(), h = engine_.app().screenHeight();
    painter_.begin(0, 0, w, h);
    // Items are painted in the order the interface hands them out, so later ones cover earlier
    // ones; there is no depth test here.
    engine_.ui().forEachDrawable([&](const UiDrawItem& item) {
        ++stats_.interfaceItems;
        if (item.kind == UiDrawItem::Kind::Image) {
            const unsigned tex = interfaceTexture(item.sprite);
            // Shown at its size or larger, a sprite's smaller levels are never sampled.
            int tw = 0, th = 0;
            // sizeOf() fills in the two sizes the comparisons after it use, so the order of these
            // conditions matters.
            const bool levelZero = tex && textures_.sizeOf(tex, tw, th) && item.rect.width >= static_cast<float>(tw) &&
                                   item.rect.height >= static_cast<float>(th);
            painter_.image(item.rect, item.color, tex, item.fillMethod, item.fillAmount, levelZero);
        } else {
            GlTextAtlas& atlas = item.bold ? boldFont() : font_;
            painter_.text(atlas, item.text, item.rect, item.fontSize, item.alignment, item.color, item.outline);
        }
    });
    painter_.end();
    // Blending is switched off so that the next world pass does not start with the interface's
    // setting.
    glDisable(GL_BLEND);
}

unsigned GlRenderer::interfaceTexture(const std::string& name) {
    // An item without a sprite gets the plain colour with no texture lookup.
    if (name.empty()) return 0;
    const unsigned tex = textures_.get(name);
    // White (also for an unknown name) is the painter's own plain colour.
    return tex == textures_.white() ? 0 : tex;
}

// Immediate commands are not part of render(). This is called after it, as renderToImage() does,
// so that they end up on top.
void GlRenderer::renderGui() {
    if (!ready_) return;
    drawGuiCommands(engine_.ui().guiCommands());
}

void GlRenderer::drawGuiCommands(const std::vector<GuiCommand>& commands) {
    // Reset here as well as in render(), so a second call in one frame does not add to the first
    // one's count.
    stats_.guiCommands = 0;
    if (commands.empty()) return;
    const int w = engine_.app().screenWidth(), h = engine_.app().screenHeight();
    // On a screen 600 high, a rectangle at y 10 with height 20 flips to 600 - 10 - 20 = 570, its
    // lower edge counted from the bottom.
    const auto H = static_cast<float>(h);
    // Commands are top-left, y down; the painter is bottom-left, y up.
    auto flip = [H](const Rect& r) { return Rect(r.x, H - r.y - r.height, r.width, r.height); };
    painter_.begin(0, 0, w, h);
    for (const GuiCommand& cmd : commands) {
        // Each command brings its own clip, flipped like its rectangle, and it replaces the one
        // before.
        painter_.setClip(flip(cmd.clip));
        const Rect r = flip(cmd.rect);
        if (cmd.kind == GuiCommand::Kind::Label) {
            painter_.text(font_, cmd.text, r, guiLabelSize, Text::Alignment::UpperLeft, cmd.color);
        } else {
            const unsigned tex = interfaceTexture(cmd.texture);
            // Upright rectangles skip the trigonometry; only turned ones need four free corners.
            if (cmd.rotationDegrees == 0) {
                painter_.rect(r, cmd.color, tex);
            } else {
                // Clockwise on screen is a negative turn with y up.
                const float a = glm::radians(-cmd.rotationDegrees);
                const float cs = std::cos(a), sn = std::sin(a);
                // The corners are turned about the rectangle's own centre, so they are first
                // written relative to it.
                const Vec2 c = r.center();
                const Vec2 local[4] = {{-r.width * 0.5f, -r.height * 0.5f},
                                       {-r.width * 0.5f, r.height * 0.5f},
                                       {r.width * 0.5f, r.height * 0.5f},
                                       {r.width * 0.5f, -r.height * 0.5f}};
                Vec2 corners[4];
                for (int i = 0; i < 4; ++i)
                    corners[i] = c + Vec2(local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs);
                // Listed like the corners: bottom-left, top-left, top-right, bottom-right. Both
                // lists must keep that order or the picture is twisted.
                const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                painter_.quad(corners, uvs, cmd.color, tex);
            }
        }
        ++stats_.guiCommands;
    }
    // The last command's clip would otherwise still be in force for later painting.
    painter_.setClip(std::nullopt);
    painter_.end();
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------- capture

TextureImage GlRenderer::renderToImage(int width, int height) {
    if (!ready_) return {};
    ScreenCapture target(width, height);
    if (!target.valid()) return {};
    AppServices& app = engine_.app();
    // Kept to be put back at the end; a return added between here and there would leave the engine
    // with the capture's size.
    const int screenW = app.screenWidth(), screenH = app.screenHeight();
    // Cameras and canvases lay out against the screen size: let them see the target's.
    app.setScreenSize(width, height);
    target.begin();
    // drawWorld() finds this target bound and copies its own offscreen scene into it, so quality
    // settings apply to captures too.
    render(engine_.render());
    renderGui();
    // Reads from the bound framebuffer, so it has to come before end().
    TextureImage image = ScreenCapture::readPixels(0, 0, width, height);
    target.end();
    app.setScreenSize(screenW, screenH);
    glViewport(0, 0, screenW, screenH);
    return image;
}

bool GlRenderer::captureScreenshot(const std::string& path, int superSize) {
    if (!ready_) return false;
    const int w = engine_.app().screenWidth(), h = engine_.app().screenHeight();
    // Zero or a negative factor counts as 1.
    int k = std::max(1, superSize);
    // The factor is lowered until both sides fit, but not below 1: 1920x1080 at 4 with a limit of
    // 4096 goes to 2, since 3 would be 5760 wide.
    const int limit = ScreenCapture::maxSize();
    while (k > 1 && (w * k > limit || h * k > limit)) --k;
    if (k != std::max(1, superSize))
        engine_.log().info("Screen capture reduced to " + std::to_string(k) + "x: the GL draws at most " +
                           std::to_string(limit) + " pixels wide");
    const TextureImage image = renderToImage(w * k, h * k);
    std::string error;
    // An empty image means the target could not be made. The message set here also keeps
    // writePng() from being called.
    if (image.empty()) error = "no offscreen frame of " + std::to_string(w * k) + "x" + std::to_string(h * k);
    if (error.empty() && ScreenCapture::writePng(path, image, error)) return true;
    engine_.log().error("Screen capture to \"" + path + "\" failed: " + error);
    return false;
}

}  // namespace eng
