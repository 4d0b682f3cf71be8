#pragma once
#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlShader.h"
#include "platform/render/GlTextAtlas.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/GlUiPainter.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/ScreenCapture.h"

namespace eng {

class Camera;
class Engine;
class Material;
class MeshRenderer;
class TextMesh;
class TrailRenderer;
class ParticleEmitter;
struct GuiCommand;

// The GL ES 3.0 renderer of the render world (the same GLSL ES 3.00 sources
// run on a desktop GL 3.3 core context with only the version line changed).
//
// A frame: every enabled camera in depth order clears its viewport as its
// clear flags say (a sky gradient from the settings' skybox material,
// "_SkyTint" at the top to "_HorizonColor" at the bottom, or the clear
// colour), then draws what it sees on the layers of its culling mask:
// opaque meshes, then, farthest first, transparent meshes, 3D texts, trails
// and particles. The retained interface goes on top in screen space. The
// immediate-mode commands follow in renderGui(), after the engine's GUI pass
// has recorded them. Without any camera the frame is dark grey. What a
// camera draws, in which order and how, is decided by its RenderQueue; this
// class submits the built queue to the GL.
//
// Materials: "_Color" (or "_TintColor") times the main texture ("_MainTex",
// white when empty; names from GlTextureCache) with its own offset and
// scale; "_EmissionColor" adds light; "_Metallic" and "_Glossiness" (0.3
// when unset) shape a Blinn-Phong highlight, computed per pixel for metals
// and glossiness above 0.4; matte surfaces below that are lit per vertex
// without the faint highlight (the same diffuse light on flat faces, at a
// fraction of a software GL's cost); "_Cull" 0 draws both sides.
// The shader name decides the rest: "Unlit", "Particles", "Sprites" and
// "Skybox" are not lit; "Additive" adds; "Transparent", "Fade", "Particles"
// and "Sprites" blend, as does a "_Mode" of 2 or more or a colour alpha
// below 1. Lighting: the first enabled directional light, the ambient colour
// and linear or exponential fog of the render settings.
//
// Texts use DejaVu Sans: assets/fonts/DejaVuSans.ttf (beside the data assets
// folder) when shipped, else the system's copy. Destroy the renderer while
// its GL context is current and before the engine.
class GlRenderer : public RenderBackend {
public:
    // What the last frame drew.
    struct Stats {
        int cameras = 0;
        int meshDraws = 0;
        long long meshTriangles = 0;
        int textMeshes = 0;
        int trails = 0;
        int particles = 0;
        int interfaceItems = 0;
        int guiCommands = 0;
        int shadows = 0;
        // Mid-frame hand-overs to a software GL's drawing threads (glFlush).
        int flushes = 0;
        // The size the 3D scene was drawn at (the screen's, or less for a render
        // scale below 1) and its samples a pixel.
        int sceneWidth = 0, sceneHeight = 0, sceneSamples = 0;
    };

    explicit GlRenderer(Engine& engine);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders and bakes the font with the current context. False
    // (with the reason) when the GL refuses; the font alone missing only logs.
    bool init(bool gles, std::string* error = nullptr);
    // Where linked programs are kept between runs; before init. None by default.
    void setProgramCache(GlProgramCache cache) { programCache_ = std::move(cache); }
    // Starts baking the font on a worker thread (no GL needed), for init to
    // take instead of baking it then: call it before the window opens.
    void prepareFont();
    bool ready() const { return ready_; }
    // Whether the GL is a software rasteriser (llvmpipe, softpipe, SwiftShader),
    // known after init. There the quality's render scale is left at 1 (copying
    // a scaled scene to the window costs it about what the smaller scene saves)
    // unless asked for.
    bool softwareGl() const { return softwareGl_; }
    void setRenderScaleOnSoftwareGl(bool on) { scaleOnSoftwareGl_ = on; }

    // The world and the retained interface into the bound framebuffer, sized
    // as the engine's screen.
    void render(RenderWorld& world) override;
    // The immediate-mode commands of the last GUI pass, on top.
    void renderGui();

    bool supportsCapture() const override { return ready_; }
    // Draws the whole frame again offscreen at superSize times the screen size
    // (reduced to what the GL can draw) and writes it as PNG.
    bool captureScreenshot(const std::string& path, int superSize) override;
    // The whole frame (world, interface, immediate-mode commands) drawn
    // offscreen at the given size, laid out as if the screen had that size;
    // rows bottom-up. Empty when the GL cannot make a frame that large.
    TextureImage renderToImage(int width, int height);

    const Stats& stats() const { return stats_; }
    GlMeshCache& meshCache() { return meshes_; }
    GlTextureCache& textures() { return textures_; }

private:
    // One variant of the world shader and where its uniforms are.
    struct Program {
        GlShader shader;
        struct Locations {
            int model, viewProj, normalMatrix, texST, tex, color, emission, cameraPos, viewDir, lightDir, lightColor, ambient,
                surface, twoSided, fog, fogColor;
        } loc{};
        unsigned passSerial = 0;  // the camera pass whose uniforms it holds
        bool unlit = false;       // holds the unlit light (full ambient, no sun) instead of the pass's
    };
    void drawWorld(RenderWorld& world);
    // Every camera's pass into the bound framebuffer, laid out for a w x h screen.
    void drawCameras(RenderWorld& world, const std::vector<Camera*>& cameras);
    // The offscreen frame the 3D scene is drawn into at this quality and screen
    // size; nullptr when the window's own frame does (or the GL cannot make one).
    ScreenCapture* sceneTarget(int width, int height);
    // Clears the queue's viewport and draws what it holds, in its order.
    void drawQueue(const RenderQueue& queue, double now);
    void clearViewport(const RenderQueue::Pass& pass);
    void drawInterface();
    void drawGuiCommands(const std::vector<GuiCommand>& commands);
    // The texture of an interface sprite; 0 (plain colour) for none or white.
    unsigned interfaceTexture(const std::string& name);

    // The world program of a variant, built on first use; nullptr when the GL refused it
    // (logged once, or the reason in `error` when given).
    Program* program(const ProgramVariant& variant, std::string* error = nullptr);
    // Program, uniforms and state for one draw; false when it cannot be drawn.
    bool applyLook(const DrawLook& look, const Mat4& model);
    void setBlend(DrawLook::Blend blend);
    void setDepth(bool test, bool write);
    void handOver();
    void drawMesh(const DrawItem& item);
    void drawStream(const std::vector<GlVertex>& vertices, const Mat4& model, const DrawLook& look);
    void textVertices(TextMesh& text, std::vector<GlVertex>& out);
    void trailVertices(TrailRenderer& trail, const Vec3& eye, double now, std::vector<GlVertex>& out);
    void particleVertices(ParticleEmitter& emitter, const Vec3& right, const Vec3& up, std::vector<GlVertex>& out);
    GlTextAtlas& boldFont();
    struct FontBake {
        GlTextAtlas atlas;
        std::string error;
    };
    std::vector<std::string> fontCandidates(bool bold) const;
    static FontBake bakeFirst(const std::vector<std::string>& paths);
    bool loadFont(GlTextAtlas& atlas, bool bold, std::string& error);

    Engine& engine_;
    bool ready_ = false;
    bool gles_ = true;
    std::array<std::unique_ptr<Program>, 24> programs_;  // lighting x textured x fog mode
    Program* current_ = nullptr;
    bool depthTest_ = true, depthWrite_ = true;  // the GL's depth state within a pass
    RenderQueue queue_;             // the camera being drawn
    const RenderQueue::Pass* pass_ = nullptr;
    unsigned passSerial_ = 0;       // counts camera passes
    const Mesh* boundMesh_ = nullptr;  // the last mesh drawn and its buffers
    const GlMeshBuffers* boundBuffers_ = nullptr;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlTextAtlas font_;
    GlTextAtlas boldFont_;
    std::future<FontBake> fontBake_;
    GlProgramCache programCache_;
    bool boldTried_ = false;
    bool glErrorReported_ = false;
    int framesSinceErrorCheck_ = 0;
    GlUiPainter painter_;
    RenderQuality quality_;
    bool softwareGl_ = false;
    bool scaleOnSoftwareGl_ = false;
    std::unique_ptr<ScreenCapture> sceneTarget_;   // the 3D scene at the render scale
    std::unique_ptr<ScreenCapture> sceneResolve_;  // its samples resolved, before scaling up
    unsigned streamVao_ = 0, streamVbo_ = 0;
    Stats stats_;
};

}  // namespace eng
