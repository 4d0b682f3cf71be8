#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"

namespace eng {

class Camera;
class Light;
class Renderer;
class RenderWorld;

// How one draw looks: what the material asks for, read once per draw.
struct DrawLook {
    enum class Blend { Opaque, Alpha, Additive };
    enum class Lighting { None, Vertex, Pixel };

    Color color;
    Color emission{0, 0, 0, 1};
    unsigned texture = 0;   // the texture's id (0: white)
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

// A vertex of a streamed draw, in world space.
struct StreamVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// One draw of a camera pass. Meshes draw one material slot's index range;
// texts, trails and particles make their vertices when they are drawn;
// a stream (the blob shadows) brings its triangles' vertices, already in
// world space.
struct DrawItem {
    enum class Kind { Mesh, Text, Trail, Particles, Stream };
    Kind kind = Kind::Mesh;
    Renderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;  // Mesh only
    SubMesh range;               // within the mesh's whole triangles
    Mat4 model{1.0f};
    DrawLook look;
    float distance = 0;  // from the eye to the centre of the renderer's bounds
    std::vector<StreamVertex> vertices;  // Stream only: triangles
    int count = 0;                       // Stream only: the shadows it holds
};

// The world program variant a draw uses.
struct ProgramVariant {
    DrawLook::Lighting lighting = DrawLook::Lighting::Vertex;
    bool textured = false;
    int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
    bool operator==(const ProgramVariant& o) const {
        return lighting == o.lighting && textured == o.textured && fogMode == o.fogMode;
    }
};

// The scene's light for a frame: the first enabled directional light.
struct SceneLight {
    Vec3 direction{0, 1, 0};  // toward the light
    Color color{0, 0, 0, 1};  // times the intensity; black without a light
    static SceneLight of(const RenderWorld& world);
};

// What one camera draws, decided without a GL: the viewport and its clear,
// the uniforms every program of the pass shares, and the draws in order
// (opaque by render queue, one queue in the scene's order; then the blended
// ones by queue, one queue far to near). A renderer out of the camera's
// frustum or culling mask is absent. The GL renderer walks the result.
class RenderQueue {
public:
    enum class Clear { Sky, Color, Depth, Nothing };

    // Texture ids the queue hands out: a name's id (particles without a
    // texture of their own use "particle"), white's, and the font's for texts.
    struct Textures {
        std::function<unsigned(const std::string&)> byName;
        unsigned white = 0;
        unsigned font = 0;
        unsigned byNameOr(const std::string& name) const { return byName ? byName(name) : white; }
    };

    // Pass-wide inputs of the programs.
    struct Pass {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, from the bottom left
        Clear clear = Clear::Nothing;
        Color clearColor;
        // Sky: cleared to skyBottom (the horizon's colour); above the horizon,
        // `skyHorizon` pixels up from the viewport's bottom (outside it when the
        // horizon is out of view), a gradient to skyEdge at the viewport's top.
        Color skyTop, skyBottom, skyEdge;
        float skyHorizon = 0;
        Mat4 viewProj{1.0f};
        Vec3 eye{0.0f};
        Vec3 viewDir{0.0f, 0.0f, 1.0f};
        Vec3 right{1, 0, 0}, up{0, 1, 0};  // the camera's, for particles facing it
        Vec3 lightDir{0, 1, 0};
        Color lightColor{0, 0, 0, 1};
        Color ambient{0, 0, 0, 1};
        int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
        Vec3 fog{0.0f};   // start, end, density
        Color fogColor;
    };

    // Builds the queue of `camera`; false (and nothing queued) when its
    // viewport has no pixels. The quality decides whether trails are drawn
    // and blob shadows added (blended, after every opaque draw and before
    // the transparent queue, tinting what lies under them).
    bool build(RenderWorld& world, Camera& camera, const SceneLight& light, const Textures& textures,
               const RenderQuality& quality = {});
    // The render queue of the blob shadows.
    static constexpr int shadowQueue = 2450;

    const Pass& pass() const { return pass_; }
    const std::vector<DrawItem>& opaque() const { return opaque_; }
    const std::vector<DrawItem>& blended() const { return blended_; }

    // The program a draw uses in this pass: unlit draws share the per-vertex
    // program (under a full ambient and no sun), and only fogged draws fog.
    ProgramVariant variant(const DrawLook& look) const;

    // A material's look; `fallbackTexture` when it names no texture (or there is no material).
    static DrawLook lookOf(const Material* material, unsigned fallbackTexture, const Textures& textures);

private:
    void addMeshes(RenderWorld& world, const Textures& textures);
    void addLoose(Renderer& renderer, DrawItem::Kind kind, unsigned fallback, const Textures& textures);
    void addShadows(RenderWorld& world, const Textures& textures);
    void sky(Camera& camera, const RenderSettings& settings);
    // Whether the camera sees it: its distance and whether any of it lies past a linear fog's start.
    bool inView(const Renderer& renderer, float& distance, bool& fogged) const;

    Pass pass_;
    Frustum frustum_;
    std::uint32_t mask_ = 0;
    std::vector<DrawItem> opaque_, blended_;
};

}  // namespace eng
