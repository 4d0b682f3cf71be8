#include "platform/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <system_error>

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

// Above this glossiness (or with any metal) a material keeps its per-pixel
// highlight; below it the highlight stays under about 1.5% of the light and
// is left out, and the surface is lit per vertex, which for the flat faces
// and the one directional light of these scenes is the same diffuse light.
constexpr float pixelLightGlossiness = 0.4f;

constexpr Color noCameraColor{0.2f, 0.2f, 0.2f, 1.0f};
constexpr float guiLabelSize = 14.0f;

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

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
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(q[i]);
}

bool seenBy(const Renderer& r, std::uint32_t mask) { return r.layer >= 0 && r.layer < 32 && ((mask >> r.layer) & 1u); }

}  // namespace

// One draw of a camera pass.
struct GlRenderer::Item {
    enum class Kind { Mesh, Text, Trail, Particles };
    Kind kind = Kind::Mesh;
    Renderer* renderer = nullptr;
    const GlMeshBuffers* buffers = nullptr;
    SubMesh range;
    Mat4 model{1.0f};
    Look look;
    float distance = 0;
};

// Scene-wide inputs of one frame.
struct GlRenderer::Frame {
    Vec3 lightDir{0, 1, 0};
    Color lightColor{0, 0, 0, 1};
    double now = 0;
};

GlRenderer::GlRenderer(Engine& engine) : engine_(engine), textures_(&engine.log()) {}

GlRenderer::~GlRenderer() {
    if (fontBake_.valid()) fontBake_.wait();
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
    if (!program(Lighting::Vertex, false, 0, &why)) {
        why = "world shader, " + why;
    } else if (!painter_.init(gles, why, &programCache_)) {
    } else {
        ready_ = true;
    }
    if (!ready_) {
        engine_.log().error("Renderer not started: " + why);
        if (error) *error = why;
        return false;
    }

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    GlMeshCache::setupVertexLayout();
    glBindVertexArray(0);

    std::string fontError;
    bool fontLoaded = false;
    if (fontBake_.valid()) {
        FontBake bake = fontBake_.get();
        font_ = std::move(bake.atlas);
        fontError = bake.error;
        fontLoaded = font_.loaded();
    } else {
        fontLoaded = loadFont(font_, false, fontError);
    }
    if (!fontLoaded) engine_.log().error("Texts are not drawn: " + fontError);
    return true;
}

GlRenderer::Program* GlRenderer::program(Lighting lighting, bool textured, int fogMode, std::string* error) {
    const std::size_t key = (static_cast<std::size_t>(lighting) * 2 + (textured ? 1 : 0)) * 4 + static_cast<std::size_t>(fogMode);
    std::unique_ptr<Program>& slot = programs_[key];
    if (slot) return slot->shader.valid() ? slot.get() : nullptr;
    slot = std::make_unique<Program>();
    std::string defines;
    if (lighting == Lighting::Vertex) defines += "#define LIGHT_VERTEX\n";
    if (lighting == Lighting::Pixel) defines += "#define LIGHT_PIXEL\n";
    if (textured) defines += "#define TEXTURED\n";
    static const char* const fogDefines[] = {"", "#define FOG_LINEAR\n", "#define FOG_EXP\n", "#define FOG_EXP2\n"};
    defines += fogDefines[fogMode];
    std::string why;
    if (!slot->shader.build(defines + worldVertex, defines + worldFragment, gles_, why, &programCache_)) {
        if (error) *error = why;
        else engine_.log().error("A world shader was not built (" + defines + "): " + why);
        return nullptr;
    }
    GlShader& sh = slot->shader;
    Program::Locations& l = slot->loc;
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

std::vector<std::string> GlRenderer::fontCandidates(bool bold) const {
    // A font shipped with the assets (assets/fonts/, beside the data assets) wins over the system's.
    const std::string file = std::filesystem::path(GlTextAtlas::defaultFontPath(bold)).filename().string();
    std::vector<std::string> dirs = engine_.resources().dataDirectories();
    if (dirs.empty()) dirs = Resources::defaultDataDirectories();
    std::vector<std::string> paths;
    for (const std::string& dir : dirs) {
        const std::filesystem::path shipped = std::filesystem::path(dir) / ".." / "fonts" / file;
        std::error_code ec;
        if (std::filesystem::is_regular_file(shipped, ec)) paths.push_back(shipped.string());
    }
    paths.push_back(GlTextAtlas::defaultFontPath(bold));
    return paths;
}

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
    atlas = std::move(bake.atlas);
    error = bake.error;
    return atlas.loaded();
}

void GlRenderer::prepareFont() {
    if (fontBake_.valid() || font_.loaded()) return;
    fontBake_ = std::async(std::launch::async, &GlRenderer::bakeFirst, fontCandidates(false));
}

GlTextAtlas& GlRenderer::boldFont() {
    // Baked on first use: most screens have no bold text.
    if (!boldTried_) {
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
    stats_ = {};
    drawWorld(world);
    drawInterface();
    meshes_.endFrame();
    glBindVertexArray(0);
    // One report of the first GL error: a sign of a driver or content problem, not fatal.
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR && !glErrorReported_) {
        glErrorReported_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", glError);
        engine_.log().error(std::string("GL error ") + code + " while drawing a frame");
    }
}

void GlRenderer::drawWorld(RenderWorld& world) {
    const int w = engine_.app().screenWidth(), h = engine_.app().screenHeight();
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    std::vector<Camera*> cameras;
    for (Camera* c : world.cameras())
        if (!c->pixelRect().empty()) cameras.push_back(c);
    if (cameras.empty()) {
        glClearColor(noCameraColor.r, noCameraColor.g, noCameraColor.b, noCameraColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }

    Frame frame;
    frame.now = engine_.time().time();
    for (Light* l : world.lights()) {
        if (l->type != LightType::Directional) continue;
        frame.lightDir = -l->transform().forward();
        frame.lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        break;
    }
    for (Camera* c : cameras) {
        drawCamera(world, *c, frame);
        ++stats_.cameras;
    }
    glViewport(0, 0, w, h);
}

void GlRenderer::drawCamera(RenderWorld& world, Camera& camera, Frame& frame) {
    const Rect r = camera.pixelRect();
    const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    const int w = static_cast<int>(std::lround(r.xMax())) - x, h = static_cast<int>(std::lround(r.yMax())) - y;
    if (w <= 0 || h <= 0) return;

    // Clears touch only this camera's part of the screen. The stencil (unused)
    // is cleared with the depth: whole words to fill, not depth bits to merge.
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    const RenderSettings& settings = world.settings();
    const Color& cc = camera.clearColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            if (settings.skybox) {
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                const Color top = settings.skybox->getColor("_SkyTint", settings.skybox->color());
                const Color bottom = settings.skybox->getColor("_HorizonColor", lerp(top, Color::white(), 0.6f));
                painter_.begin(x, y, w, h);
                painter_.gradient({0, 0, static_cast<float>(w), static_cast<float>(h)}, bottom, top);
                painter_.end();
                glViewport(x, y, w, h);
                break;
            }
            [[fallthrough]];
        case CameraClearFlags::SolidColor:
            glClearColor(cc.r, cc.g, cc.b, cc.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    // Pass-wide state; each program takes the pass's uniforms when it is first used in it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);  // a sky gradient has just been painted without it
    depthTest_ = depthWrite_ = true;
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const Vec3 eye = camera.transform().position();
    ++pass_.serial;
    pass_.viewProj = camera.projectionMatrix() * camera.viewMatrix();
    pass_.eye = eye;
    pass_.viewDir = camera.transform().forward();
    pass_.lightDir = frame.lightDir;
    pass_.lightColor = frame.lightColor;
    pass_.ambient = settings.ambientColor;
    pass_.fogMode = 0;
    if (settings.fog) pass_.fogMode = settings.fogMode == FogMode::Linear ? 1 : settings.fogMode == FogMode::Exponential ? 2 : 3;
    pass_.fog = {settings.fogStart, settings.fogEnd, settings.fogDensity};
    pass_.fogColor = settings.fogColor;
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);

    const Frustum frustum = camera.frustum();
    const std::uint32_t mask = camera.cullingMask;
    // Linear fog starts at fog.x along the view: nearer, its factor is 1.
    const bool fogStarts = pass_.fogMode == 1 && pass_.fog.y > pass_.fog.x;
    // In view: its distance, and whether any of it lies past the fog's start.
    auto inView = [&](Renderer& rend, float& distance, bool& fogged) {
        if (!seenBy(rend, mask)) return false;
        const std::optional<Bounds> b = rend.worldBounds();
        if (!b || !frustum.intersects(*b)) return false;
        distance = glm::distance(b->center(), eye);
        const Vec3 v = pass_.viewDir, e = b->extents();
        const float farDepth =
            glm::dot(b->center() - eye, v) + std::abs(v.x) * e.x + std::abs(v.y) * e.y + std::abs(v.z) * e.z;
        fogged = !(fogStarts && farDepth <= pass_.fog.x);
        return true;
    };

    std::vector<Item> opaque, blended;
    const unsigned white = textures_.white();
    for (MeshRenderer* mr : world.meshRenderers()) {
        float distance = 0;
        bool fogged = true;
        if (!inView(*mr, distance, fogged)) continue;
        const std::shared_ptr<Mesh> mesh = mr->mesh();
        const GlMeshBuffers* buffers = meshes_.get(mesh);
        if (!buffers) continue;
        const Mat4 model = mr->transform().localToWorldMatrix();
        const auto& slots = mr->sharedMaterials();
        for (std::size_t slot = 0; slot < mesh->subMeshCount(); ++slot) {
            Item item;
            item.renderer = mr;
            item.buffers = buffers;
            item.range = mesh->subMesh(slot);
            if (item.range.indexStart >= buffers->indexCount) continue;
            item.range.indexCount = std::min(item.range.indexCount, buffers->indexCount - item.range.indexStart);
            if (item.range.indexCount == 0) continue;
            item.model = model;
            item.look = lookOf(slot < slots.size() ? slots[slot].get() : nullptr, white);
            if (item.look.blend != Blend::Opaque) sampleWhenBlended(item.look, white);
            item.look.fogged = fogged;
            item.distance = distance;
            (item.look.blend == Blend::Opaque ? opaque : blended).push_back(item);
        }
    }
    auto addLoose = [&](Renderer& rend, Item::Kind kind, unsigned fallback) {
        float distance = 0;
        bool fogged = true;  // loose items keep the pass's fog
        if (!inView(rend, distance, fogged)) return;
        Item item;
        item.kind = kind;
        item.renderer = &rend;
        item.look = lookOf(rend.sharedMaterial().get(), fallback);
        item.look.lighting = Lighting::None;
        item.look.cull = false;
        if (item.look.blend == Blend::Opaque) item.look.blend = Blend::Alpha;
        item.look.depthWrite = false;
        const Material* m = rend.sharedMaterial().get();
        if (!m || m->renderQueue < 0) item.look.queue = Material::transparentQueue;
        sampleWhenBlended(item.look, white);
        item.distance = distance;
        blended.push_back(item);
    };
    for (TextMesh* t : world.textMeshes()) addLoose(*t, Item::Kind::Text, font_.texture());
    // Trails are plain colour unless their material names a texture.
    for (TrailRenderer* t : world.trailRenderers()) addLoose(*t, Item::Kind::Trail, white);
    for (ParticleEmitter* p : world.particleEmitters()) addLoose(*p, Item::Kind::Particles, textures_.get("particle"));

    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.look.queue < b.look.queue; });
    for (const Item& item : opaque) drawMesh(item);

    std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) {
        return a.look.queue != b.look.queue ? a.look.queue < b.look.queue : a.distance > b.distance;
    });
    std::vector<GlVertex> verts;
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (Item& item : blended) {
        switch (item.kind) {
            case Item::Kind::Mesh: drawMesh(item); break;
            case Item::Kind::Text: {
                auto& text = static_cast<TextMesh&>(*item.renderer);
                // The font is the texture; the material only tints.
                item.look.texture = font_.texture();
                item.look.textured = true;
                item.look.texST = {1, 1, 0, 0};
                verts.clear();
                textVertices(text, verts);
                drawStream(verts, text.transform().localToWorldMatrix(), item.look);
                ++stats_.textMeshes;
                break;
            }
            case Item::Kind::Trail:
                verts.clear();
                trailVertices(static_cast<TrailRenderer&>(*item.renderer), eye, frame.now, verts);
                drawStream(verts, Mat4(1.0f), item.look);
                ++stats_.trails;
                break;
            case Item::Kind::Particles:
                verts.clear();
                particleVertices(static_cast<ParticleEmitter&>(*item.renderer), right, up, verts);
                drawStream(verts, Mat4(1.0f), item.look);
                ++stats_.particles;
                break;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    current_ = nullptr;
}

// Without a test, a draw that still writes depth passes always; one that
// does not turns the GL's test off, the cheapest way to fill pixels.
void GlRenderer::setDepth(bool test, bool write) {
    if (test != depthTest_ || write != depthWrite_) {
        if (test || write)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthFunc(test ? GL_LEQUAL : GL_ALWAYS);
        depthTest_ = test;
    }
    if (write != depthWrite_) {
        depthWrite_ = write;
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

// ---------------------------------------------------------------- materials

GlRenderer::Look GlRenderer::lookOf(const Material* m, unsigned fallbackTexture) {
    Look look;
    look.texture = fallbackTexture;
    look.textured = fallbackTexture != 0 && fallbackTexture != textures_.white();
    if (!m) return look;
    if (m->hasProperty(Material::colorProperty))
        look.color = m->color();
    else if (m->hasProperty("_TintColor"))
        look.color = m->getColor("_TintColor");
    look.emission = m->getColor("_EmissionColor", Color::black());
    const std::string tex = m->mainTexture();
    if (!tex.empty()) {
        look.texture = textures_.get(tex);
        look.textured = true;
    }
    const Vec2 scale = m->textureScale(Material::mainTextureProperty);
    const Vec2 offset = m->textureOffset(Material::mainTextureProperty);
    look.texST = {scale.x, scale.y, offset.x, offset.y};
    look.metallic = m->getFloat("_Metallic", 0.0f);
    look.glossiness = m->getFloat("_Glossiness", 0.3f);
    look.cull = m->getFloat("_Cull", 2.0f) != 0.0f;
    const std::string& s = m->shader;
    const bool lit = !(has(s, "Unlit") || has(s, "Particles") || has(s, "Sprites") || has(s, "Skybox"));
    if (!lit)
        look.lighting = Lighting::None;
    else if (look.metallic > 0.0f || look.glossiness > pixelLightGlossiness)
        look.lighting = Lighting::Pixel;
    else
        look.lighting = Lighting::Vertex;
    if (has(s, "Additive"))
        look.blend = Blend::Additive;
    else if (has(s, "Transparent") || has(s, "Fade") || has(s, "Particles") || has(s, "Sprites") ||
             m->getFloat("_Mode", 0.0f) >= 2.0f || look.color.a < 1.0f)
        look.blend = Blend::Alpha;
    const bool opaque = look.blend == Blend::Opaque;
    look.queue = m->renderQueue >= 0 ? m->renderQueue : opaque ? Material::geometryQueue : Material::transparentQueue;
    // Blended surfaces never write depth; "_ZTest" 8 is Always.
    look.depthWrite = opaque && m->getFloat("_ZWrite", 1.0f) != 0.0f;
    look.depthTest = m->getFloat("_ZTest", 4.0f) != 8.0f;
    return look;
}

void GlRenderer::sampleWhenBlended(Look& look, unsigned white) {
    // Blended surfaces are few and small: plain ones sample white and share
    // the textured program, one compiled variant fewer before the first frame.
    if (look.textured) return;
    look.textured = true;
    look.texture = white;
    look.texST = {1, 1, 0, 0};
}

void GlRenderer::setBlend(Blend blend) {
    switch (blend) {
        case Blend::Opaque: glDisable(GL_BLEND); break;
        case Blend::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

bool GlRenderer::applyLook(const Look& l, const Mat4& model) {
    // Unlit surfaces share the per-vertex program under a full ambient light
    // and no sun: the same colours, and one program (and one compiled
    // variant in the GL) fewer to build before the first frame.
    const bool unlit = l.lighting == Lighting::None;
    Program* p = program(unlit ? Lighting::Vertex : l.lighting, l.textured, l.fogged ? pass_.fogMode : 0);
    if (!p) return false;
    const Program::Locations& loc = p->loc;
    if (p != current_) {
        p->shader.use();
        current_ = p;
        if (p->passSerial != pass_.serial) {
            p->passSerial = pass_.serial;
            p->unlit = false;
            glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, &pass_.viewProj[0][0]);
            glUniform3f(loc.cameraPos, pass_.eye.x, pass_.eye.y, pass_.eye.z);
            glUniform3f(loc.viewDir, pass_.viewDir.x, pass_.viewDir.y, pass_.viewDir.z);
            glUniform3f(loc.lightDir, pass_.lightDir.x, pass_.lightDir.y, pass_.lightDir.z);
            glUniform3f(loc.lightColor, pass_.lightColor.r, pass_.lightColor.g, pass_.lightColor.b);
            glUniform3f(loc.ambient, pass_.ambient.r, pass_.ambient.g, pass_.ambient.b);
            glUniform3f(loc.fog, pass_.fog.x, pass_.fog.y, pass_.fog.z);
            glUniform3f(loc.fogColor, pass_.fogColor.r, pass_.fogColor.g, pass_.fogColor.b);
            glUniform1i(loc.tex, 0);
        }
    }
    if (unlit != p->unlit) {
        p->unlit = unlit;
        if (unlit) {
            glUniform3f(loc.ambient, 1, 1, 1);
            glUniform3f(loc.lightColor, 0, 0, 0);
        } else {
            glUniform3f(loc.ambient, pass_.ambient.r, pass_.ambient.g, pass_.ambient.b);
            glUniform3f(loc.lightColor, pass_.lightColor.r, pass_.lightColor.g, pass_.lightColor.b);
        }
    }
    glUniform4f(loc.color, l.color.r, l.color.g, l.color.b, l.color.a);
    glUniform3f(loc.emission, l.emission.r, l.emission.g, l.emission.b);
    if (l.textured) {
        glUniform4f(loc.texST, l.texST.x, l.texST.y, l.texST.z, l.texST.w);
        glBindTexture(GL_TEXTURE_2D, l.texture ? l.texture : textures_.white());
    }
    if (l.lighting == Lighting::Pixel) {
        const float metallic = clamp01(l.metallic), gloss = clamp01(l.glossiness);
        const float shininess = std::exp2(1.0f + 10.0f * gloss);
        glUniform4f(loc.surface, metallic, gloss, shininess, std::min((shininess + 8.0f) / 25.0f, 8.0f) * gloss);
    }
    if (l.lighting != Lighting::Pixel) glUniform1i(loc.twoSided, l.cull || unlit ? 0 : 1);
    // Unlit, the normals only meet a black sun: any finite matrix does.
    const glm::mat3 normal = unlit ? glm::mat3(1.0f) : glm::transpose(glm::inverse(glm::mat3(model)));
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

void GlRenderer::drawMesh(const Item& item) {
    if (!applyLook(item.look, item.model)) return;
    glBindVertexArray(item.buffers->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t(item.range.indexStart) * sizeof(std::uint32_t)));
    ++stats_.meshDraws;
    stats_.meshTriangles += item.range.indexCount / 3;
}

void GlRenderer::drawStream(const std::vector<GlVertex>& verts, const Mat4& model, const Look& look) {
    if (verts.empty() || !applyLook(look, model)) return;
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GlVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
}

// ---------------------------------------------------------------- generated geometry

void GlRenderer::textVertices(TextMesh& text, std::vector<GlVertex>& out) {
    if (text.text.empty() || !font_.loaded()) return;
    const float lh = text.lineHeight();
    const float em = lh / font_.lineHeight();
    const std::vector<std::string> lines = font_.breakLines(text.text, em, 0);
    const float spacing = lh * text.lineSpacing;
    float blockWidth = 0;
    for (const std::string& line : lines) blockWidth = std::max(blockWidth, font_.width(line, em));
    const float blockHeight = lh + static_cast<float>(lines.size() - 1) * spacing;
    // The anchor places the block as the model's estimate does.
    const int a = static_cast<int>(text.anchor);
    const int column = a % 3, row = a / 3;
    const float left = column == 0 ? 0.0f : (column == 1 ? -blockWidth * 0.5f : -blockWidth);
    const float top = row == 0 ? 0.0f : (row == 1 ? blockHeight * 0.5f : blockHeight);
    std::vector<GlyphQuad> quads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w = font_.width(lines[i], em);
        float x = left;
        if (text.alignment == TextAlignment::Center) x += (blockWidth - w) * 0.5f;
        if (text.alignment == TextAlignment::Right) x += blockWidth - w;
        const float baseline = top - static_cast<float>(i) * spacing - (font_.ascent() + font_.lineGap() * 0.5f) * em;
        font_.layoutLine(lines[i], em, x, baseline, quads);
    }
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
    const float life = std::max(trail.time, 1e-4f);
    for (const TrailRenderer::Point& p : trail.points())
        pts.push_back({p.position, clamp01(static_cast<float>(now - p.time) / life)});
    // The ribbon reaches the object itself while it lays the trail.
    if (trail.emitting) {
        const Vec3 head = trail.transform().position();
        if (pts.empty() || glm::distance(pts.back().position, head) > 1e-4f) pts.push_back({head, 0.0f});
    }
    if (pts.size() < 2) return;
    const std::size_t n = pts.size();
    std::vector<GlVertex> edge;  // pairs: one side, the other side
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 tangent = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
        Vec3 side = glm::cross(tangent, eye - pts[i].position);
        if (glm::length(side) < 1e-6f) side = glm::cross(tangent, Vec3(0, 1, 0));
        if (glm::length(side) < 1e-6f) side = Vec3(1, 0, 0);
        side = glm::normalize(side);
        const float t = pts[i].age;
        const float half = lerpUnclamped(trail.startWidth, trail.endWidth, t) * 0.5f;
        const Color c = lerp(trail.startColor, trail.endColor, t);
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        edge.push_back(makeVertex(pts[i].position - side * half, Vec3(0, 1, 0), {u, 0}, c));
        edge.push_back(makeVertex(pts[i].position + side * half, Vec3(0, 1, 0), {u, 1}, c));
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const GlVertex q[4] = {edge[i * 2], edge[i * 2 + 1], edge[i * 2 + 3], edge[i * 2 + 2]};
        pushQuad(out, q);
    }
}

void GlRenderer::particleVertices(ParticleEmitter& emitter, const Vec3& right, const Vec3& up,
                                  std::vector<GlVertex>& out) {
    const Vec3 n = glm::cross(up, right);
    for (const ParticleEmitter::Particle& p : emitter.particles()) {
        const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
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
    engine_.ui().forEachDrawable([&](const UiDrawItem& item) {
        ++stats_.interfaceItems;
        if (item.kind == UiDrawItem::Kind::Image) {
            painter_.image(item.rect, item.color, interfaceTexture(item.sprite), item.fillMethod, item.fillAmount);
        } else {
            GlTextAtlas& atlas = item.bold ? boldFont() : font_;
            painter_.text(atlas, item.text, item.rect, item.fontSize, item.alignment, item.color);
        }
    });
    painter_.end();
    glDisable(GL_BLEND);
}

unsigned GlRenderer::interfaceTexture(const std::string& name) {
    if (name.empty()) return 0;
    const unsigned tex = textures_.get(name);
    // White (also for an unknown name) is the painter's own plain colour.
    return tex == textures_.white() ? 0 : tex;
}

void GlRenderer::renderGui() {
    if (!ready_) return;
    drawGuiCommands(engine_.ui().guiCommands());
}

void GlRenderer::drawGuiCommands(const std::vector<GuiCommand>& commands) {
    stats_.guiCommands = 0;
    if (commands.empty()) return;
    const int w = engine_.app().screenWidth(), h = engine_.app().screenHeight();
    const auto H = static_cast<float>(h);
    // Commands are top-left, y down; the painter is bottom-left, y up.
    auto flip = [H](const Rect& r) { return Rect(r.x, H - r.y - r.height, r.width, r.height); };
    painter_.begin(0, 0, w, h);
    for (const GuiCommand& cmd : commands) {
        painter_.setClip(flip(cmd.clip));
        const Rect r = flip(cmd.rect);
        if (cmd.kind == GuiCommand::Kind::Label) {
            painter_.text(font_, cmd.text, r, guiLabelSize, Text::Alignment::UpperLeft, cmd.color);
        } else {
            const unsigned tex = interfaceTexture(cmd.texture);
            if (cmd.rotationDegrees == 0) {
                painter_.rect(r, cmd.color, tex);
            } else {
                // Clockwise on screen is a negative turn with y up.
                const float a = glm::radians(-cmd.rotationDegrees);
                const float cs = std::cos(a), sn = std::sin(a);
                const Vec2 c = r.center();
                const Vec2 local[4] = {{-r.width * 0.5f, -r.height * 0.5f},
                                       {-r.width * 0.5f, r.height * 0.5f},
                                       {r.width * 0.5f, r.height * 0.5f},
                                       {r.width * 0.5f, -r.height * 0.5f}};
                Vec2 corners[4];
                for (int i = 0; i < 4; ++i)
                    corners[i] = c + Vec2(local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs);
                const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                painter_.quad(corners, uvs, cmd.color, tex);
            }
        }
        ++stats_.guiCommands;
    }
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
    const int screenW = app.screenWidth(), screenH = app.screenHeight();
    // Cameras and canvases lay out against the screen size: let them see the target's.
    app.setScreenSize(width, height);
    target.begin();
    render(engine_.render());
    renderGui();
    TextureImage image = ScreenCapture::readPixels(0, 0, width, height);
    target.end();
    app.setScreenSize(screenW, screenH);
    glViewport(0, 0, screenW, screenH);
    return image;
}

bool GlRenderer::captureScreenshot(const std::string& path, int superSize) {
    if (!ready_) return false;
    const int w = engine_.app().screenWidth(), h = engine_.app().screenHeight();
    int k = std::max(1, superSize);
    const int limit = ScreenCapture::maxSize();
    while (k > 1 && (w * k > limit || h * k > limit)) --k;
    if (k != std::max(1, superSize))
        engine_.log().info("Screen capture reduced to " + std::to_string(k) + "x: the GL draws at most " +
                           std::to_string(limit) + " pixels wide");
    const TextureImage image = renderToImage(w * k, h * k);
    std::string error;
    if (image.empty()) error = "no offscreen frame of " + std::to_string(w * k) + "x" + std::to_string(h * k);
    if (error.empty() && ScreenCapture::writePng(path, image, error)) return true;
    engine_.log().error("Screen capture to \"" + path + "\" failed: " + error);
    return false;
}

}  // namespace eng
