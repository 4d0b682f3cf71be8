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
// has recorded them. Without any camera the frame is dark grey.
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
    enum class Blend { Opaque, Alpha, Additive };
    enum class Lighting { None, Vertex, Pixel };
    struct Look {
        Color color;
        Color emission{0, 0, 0, 1};
        unsigned texture = 0;
        bool textured = false;  // samples `texture` (white otherwise, so not sampled)
        Vec4 texST{1, 1, 0, 0};
        float metallic = 0;
        float glossiness = 0.3f;
        Lighting lighting = Lighting::Vertex;
        bool cull = true;
        Blend blend = Blend::Opaque;
        int queue = Material::geometryQueue;
        // "_ZTest" Always with "_ZWrite" 0 turns the depth test off: a
        // ground layer drawn first that nothing lies under.
        bool depthTest = true;
        bool depthWrite = true;
        // False for a draw wholly nearer than a linear fog's start, where the
        // fog leaves every colour as it is: it uses the program without fog.
        bool fogged = true;
    };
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
    // What every program of one camera pass shares.
    struct Pass {
        unsigned serial = 0;
        Mat4 viewProj{1.0f};
        Vec3 eye{0.0f};
        Vec3 viewDir{0.0f, 0.0f, 1.0f};
        Vec3 lightDir{0, 1, 0};
        Color lightColor{0, 0, 0, 1};
        Color ambient{0, 0, 0, 1};
        int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
        Vec3 fog{0.0f};
        Color fogColor;
    };
    struct Item;
    struct Frame;

    void drawWorld(RenderWorld& world);
    void drawCamera(RenderWorld& world, Camera& camera, Frame& frame);
    void drawInterface();
    void drawGuiCommands(const std::vector<GuiCommand>& commands);
    // The texture of an interface sprite; 0 (plain colour) for none or white.
    unsigned interfaceTexture(const std::string& name);

    Look lookOf(const Material* material, unsigned fallbackTexture);
    // The world program for a look, built on first use; nullptr when the GL refused it
    // (logged once, or the reason in `error` when given).
    Program* program(Lighting lighting, bool textured, int fogMode, std::string* error = nullptr);
    // Program, uniforms and state for one draw; false when it cannot be drawn.
    bool applyLook(const Look& look, const Mat4& model);
    void setBlend(Blend blend);
    void setDepth(bool test, bool write);
    static void sampleWhenBlended(Look& look, unsigned white);
    void drawMesh(const Item& item);
    void drawStream(const std::vector<GlVertex>& vertices, const Mat4& model, const Look& look);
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
    Pass pass_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlTextAtlas font_;
    GlTextAtlas boldFont_;
    std::future<FontBake> fontBake_;
    GlProgramCache programCache_;
    bool boldTried_ = false;
    bool glErrorReported_ = false;
    GlUiPainter painter_;
    unsigned streamVao_ = 0, streamVbo_ = 0;
    Stats stats_;
};

}  // namespace eng
