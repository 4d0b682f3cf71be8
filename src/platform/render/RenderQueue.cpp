/*
 * Turns the render world into one camera's list of draws without touching a GL. The viewport,
 * camera, light and fog inputs are fixed first, because the culling and fog tests of the gathering
 * steps read them. Meshes, texts, trails, shadows and particles are then collected into an opaque
 * and a blended list, and each list is sorted for drawing. What a material asks for is read into a
 * look per draw, and the program variant is chosen from that look and the pass's fog.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"

namespace eng {

namespace {

// Above this glossiness (or with any metal) a material keeps its per-pixel
// highlight; below it the highlight stays under about 1.5% of the light and
// is left out, and the surface is lit per vertex, which for the flat faces
// and the one directional light of these scenes is the same diffuse light.
constexpr float pixelLightGlossiness = 0.4f;

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The range check must come before the shift, since shifting a 32-bit mask by a negative count or
// by 32 and more is undefined. A renderer on layer 3 is seen when bit 3 of the mask (value 8) is
// set.
bool seenBy(const Renderer& r, std::uint32_t mask) { return r.layer >= 0 && r.layer < 32 && ((mask >> r.layer) & 1u); }

// Blended surfaces are few and small: plain ones sample white and share
// the textured program, one compiled variant fewer before the first frame.
void sampleWhenBlended(DrawLook& look, unsigned white) {
    // A look that already samples a texture keeps it, together with its tiling.
    if (look.textured) return;
    look.textured = true;
    look.texture = white;
    look.texST = {1, 1, 0, 0};
}

// The indices a mesh draws from: whole triangles only; none without vertices.
std::uint32_t drawableIndices(const Mesh& mesh) {
    if (mesh.positions.empty() || mesh.indices.size() < 3) return 0;
    // Of 8 indices 6 are drawn; the 2 left over form no triangle.
    return static_cast<std::uint32_t>(mesh.indices.size() - mesh.indices.size() % 3);
}

}  // namespace

SceneLight SceneLight::of(const RenderWorld& world) {
    SceneLight light;
    for (Light* l : world.lights()) {
        if (l->type != LightType::Directional) continue;
        // The light shines along its forward axis, so the reversed axis points toward it.
        light.direction = -l->transform().forward();
        // The intensity scales only the colour channels; alpha stays 1.
        light.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        break;
    }
    return light;
}

bool RenderQueue::build(RenderWorld& world, Camera& camera, const SceneLight& light, const Textures& textures,
                        const RenderQuality& quality) {
    // Emptied before the early return below, so that a viewport without pixels doesn't keep the
    // draws of the camera built before.
    opaque_.clear();
    blended_.clear();
    const Rect r = camera.pixelRect();
    Pass& p = pass_;
    p.x = static_cast<int>(std::lround(r.x));
    p.y = static_cast<int>(std::lround(r.y));
    // Both edges are rounded and then subtracted, instead of rounding the width, so that adjoining
    // viewports meet without a gap or overlap. One from 0 to 100.5 becomes 101 pixels wide, and
    // its neighbour from 100.5 to 201 starts at 101 and is 100 wide.
    p.width = static_cast<int>(std::lround(r.xMax())) - p.x;
    p.height = static_cast<int>(std::lround(r.yMax())) - p.y;
    if (p.width <= 0 || p.height <= 0) return false;

    const RenderSettings& settings = world.settings();
    p.clearColor = camera.clearColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            if (settings.skybox) {
                p.clear = Clear::Sky;
                break;
            }
            p.clear = Clear::Color;
            break;
        case CameraClearFlags::SolidColor: p.clear = Clear::Color; break;
        case CameraClearFlags::DepthOnly: p.clear = Clear::Depth; break;
        case CameraClearFlags::Nothing: p.clear = Clear::Nothing; break;
    }

    const Transform& view = camera.transform();
    p.viewProj = camera.projectionMatrix() * camera.viewMatrix();
    p.eye = view.position();
    p.viewDir = view.forward();
    p.right = view.right();
    p.up = view.up();
    p.lightDir = light.direction;
    p.lightColor = light.color;
    p.ambient = settings.ambientColor;
    p.fogMode = 0;
    if (settings.fog) p.fogMode = settings.fogMode == FogMode::Linear ? 1 : settings.fogMode == FogMode::Exponential ? 2 : 3;
    p.fog = {settings.fogStart, settings.fogEnd, settings.fogDensity};
    p.fogColor = settings.fogColor;
    frustum_ = camera.frustum();
    mask_ = camera.cullingMask;
    // Has to follow the view-projection and the viewport height, from which the horizon's pixel
    // row is computed.
    if (p.clear == Clear::Sky) sky(camera, settings);

    addMeshes(world, textures);
    for (TextMesh* t : world.textMeshes()) addLoose(*t, DrawItem::Kind::Text, textures.font, textures);
    // Trails are plain colour unless their material names a texture.
    if (quality.trails)
        for (TrailRenderer* t : world.trailRenderers()) addLoose(*t, DrawItem::Kind::Trail, textures.white, textures);
    if (quality.shadows) addShadows(world, textures);
    for (ParticleEmitter* e : world.particleEmitters())
        addLoose(*e, DrawItem::Kind::Particles, textures.byNameOr("particle"), textures);

    // Stable, so draws of one queue keep the order in which the scene listed them.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.look.queue < b.look.queue; });
    // The queue decides first and the distance only within one queue, far to near, so that nearer
    // surfaces blend over those behind them. Equal distances keep the gathering order: texts,
    // trails, shadows, particles after the blended meshes.
    std::stable_sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.look.queue != b.look.queue ? a.look.queue < b.look.queue : a.distance > b.distance;
    });
    return true;
}

// The outputs are written only when the result is true. A renderer without bounds, such as an
// emitter with no live particles, counts as unseen.
bool RenderQueue::inView(const Renderer& rend, float& distance, bool& fogged) const {
    if (!seenBy(rend, mask_)) return false;
    const std::optional<Bounds> b = rend.worldBounds();
    if (!b || !frustum_.intersects(*b)) return false;
    distance = glm::distance(b->center(), pass_.eye);
    // Linear fog starts at fog.x along the view: nearer, its factor is 1.
    const bool fogStarts = pass_.fogMode == 1 && pass_.fog.y > pass_.fog.x;
    // The depth of the box's farthest point along the view is its centre's depth plus its extents
    // projected on the view direction. Looking along z at a box centred 20 ahead with a half depth
    // of 2 gives 22, so with linear fog starting at 30 the draw can do without fog. A box reaching
    // past the start stays fogged as a whole.
    const Vec3 v = pass_.viewDir, e = b->extents();
    const float farDepth =
        glm::dot(b->center() - pass_.eye, v) + std::abs(v.x) * e.x + std::abs(v.y) * e.y + std::abs(v.z) * e.z;
    fogged = !(fogStarts && farDepth <= pass_.fog.x);
    return true;
}

void RenderQueue::addMeshes(RenderWorld& world, const Textures& textures) {
    for (MeshRenderer* mr : world.meshRenderers()) {
        float distance = 0;
        bool fogged = true;
        if (!inView(*mr, distance, fogged)) continue;
        std::shared_ptr<Mesh> mesh = mr->mesh();
        const std::uint32_t indices = mesh ? drawableIndices(*mesh) : 0;
        if (indices == 0) continue;
        const Mat4 model = mr->transform().localToWorldMatrix();
        const auto& slots = mr->sharedMaterials();
        // Submeshes and material slots pair up by index; a submesh beyond the last slot is drawn
        // with the default look.
        for (std::size_t slot = 0; slot < mesh->subMeshCount(); ++slot) {
            DrawItem item;
            item.renderer = mr;
            item.range = mesh->subMesh(slot);
            // Keeps the unsigned subtraction below from wrapping. With 10 indices 9 are drawable:
            // a range of 4 starting at 6 is cut to 3, and one starting at 9 is dropped.
            if (item.range.indexStart >= indices) continue;
            item.range.indexCount = std::min(item.range.indexCount, indices - item.range.indexStart);
            if (item.range.indexCount == 0) continue;
            // The item shares ownership, so the mesh stays alive while it is queued; the renderer
            // pointer beside it owns nothing.
            item.mesh = mesh;
            item.model = model;
            item.look = lookOf(slot < slots.size() ? slots[slot].get() : nullptr, textures.white, textures);
            if (item.look.blend != DrawLook::Blend::Opaque) sampleWhenBlended(item.look, textures.white);
            item.look.fogged = fogged;
            item.distance = distance;
            (item.look.blend == DrawLook::Blend::Opaque ? opaque_ : blended_).push_back(std::move(item));
        }
    }
}

// Texts, trails and particles: blended, unlit, both sides, no depth writes.
void RenderQueue::addLoose(Renderer& rend, DrawItem::Kind kind, unsigned fallback, const Textures& textures) {
    float distance = 0;
    bool fogged = true;  // loose items keep the pass's fog
    if (!inView(rend, distance, fogged)) return;
    DrawItem item;
    item.kind = kind;
    item.renderer = &rend;
    const Material* m = rend.sharedMaterial().get();
    item.look = lookOf(m, fallback, textures);
    item.look.lighting = DrawLook::Lighting::None;
    item.look.cull = false;
    // Only an opaque look is changed; an additive one stays additive.
    if (item.look.blend == DrawLook::Blend::Opaque) item.look.blend = DrawLook::Blend::Alpha;
    item.look.depthWrite = false;
    // The look chose its queue while it could still be opaque, so without an explicit queue it
    // would sort among the solid surfaces. A queue set on the material is kept.
    if (!m || m->renderQueue < 0) item.look.queue = Material::transparentQueue;
    sampleWhenBlended(item.look, textures.white);
    if (kind == DrawItem::Kind::Text) {
        // The font is the texture; the material only tints.
        item.look.texture = textures.font;
        item.look.textured = true;
        item.look.texST = {1, 1, 0, 0};
    }
    item.distance = distance;
    blended_.push_back(std::move(item));
}

void RenderQueue::sky(Camera& camera, const RenderSettings& settings) {
    Pass& p = pass_;
    const Material& sky = *settings.skybox;
    // The caller chooses the sky clear only when a skybox is set, so the pointer isn't null here.
    p.skyTop = sky.getColor("_SkyTint", sky.color());
    // Without a horizon colour of its own the sky takes its top colour blended 60% toward white.
    p.skyBottom = sky.getColor("_HorizonColor", lerp(p.skyTop, Color::white(), 0.6f));
    // The horizon is where level directions meet the screen; the sky's colour
    // goes by the elevation, reaching "_SkyTint" 60 degrees up.
    const Vec3 f = camera.transform().forward();
    const Vec3 level(f.x, 0.0f, f.z);
    const float h = static_cast<float>(p.height);
    // Looking straight up or down leaves no level direction to normalize. The values -1 and h + 1
    // lie just outside the viewport, below and above it.
    if (glm::length(level) < 1e-4f) {
        p.skyHorizon = f.y > 0 ? -1.0f : h + 1.0f;  // straight up: all sky; straight down: none
    } else {
        // The fourth component 0 makes this a direction, so the camera's position has no effect on
        // it. Clip y over w runs from -1 at the bottom to 1 at the top: 0.5 in a viewport 600
        // pixels high puts the horizon at 450. When w is not positive there is no such point on
        // the screen, and the sign of the forward axis decides between all sky and none.
        const Vec4 clip = p.viewProj * Vec4(glm::normalize(level), 0.0f);
        p.skyHorizon = clip.w > 1e-6f ? (clip.y / clip.w * 0.5f + 0.5f) * h : (f.y > 0 ? -1.0f : h + 1.0f);
    }
    const Rect r = camera.pixelRect();
    // The gradient's upper colour is taken at the middle of the viewport's top edge.
    const Vec3 top = camera.screenPointToRay(Vec2(r.x + r.width * 0.5f, r.yMax())).direction;
    // The clamp guards against rounding that takes the sine slightly past 1, where asin returns
    // NaN.
    const float elevation = std::asin(std::clamp(glm::normalize(top).y, -1.0f, 1.0f));
    // A top edge 30 degrees up gets the colour halfway between horizon and top; one below the
    // horizon gets the horizon's colour.
    p.skyEdge = lerp(p.skyBottom, p.skyTop, std::clamp(elevation / glm::radians(60.0f), 0.0f, 1.0f));
}

void RenderQueue::addShadows(RenderWorld& world, const Textures& textures) {
    if (!(mask_ & 1u)) return;  // shadows are on the default layer
    // All of them in one blended stream of world-space triangles, unlit and
    // both-sided, tested against the depth but never writing it.
    DrawItem item;
    item.kind = DrawItem::Kind::Stream;
    item.look.color = Color::white();
    item.look.texture = textures.white;
    item.look.textured = false;
    item.look.lighting = DrawLook::Lighting::None;
    item.look.cull = false;
    item.look.blend = DrawLook::Blend::Alpha;
    item.look.depthWrite = false;
    item.look.queue = shadowQueue;
    // Each is a 4 x 4 grid over its rectangle: an even dark core fading to
    // nothing over the outer fifth of each side (through the vertex alpha).
    static const float at[4] = {-0.5f, -0.3f, 0.3f, 0.5f};
    for (BlobShadow* s : world.blobShadows()) {
        if (s->opacity <= 0) continue;
        // These glm calls multiply on the right, so a grid point is first scaled to the shadow's
        // size, then lifted along the object's own y axis, and last taken to world space.
        const Mat4 model = glm::scale(glm::translate(s->transform().localToWorldMatrix(), Vec3(0, s->lift, 0)),
                                      Vec3(s->size.x, 1, s->size.y));
        const Bounds b = Bounds{Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f)}.transformed(model);
        // Each shadow is culled by itself, since the stream they share is a single draw.
        if (!frustum_.intersects(b)) continue;
        // The 16 points are transformed once and then reused by the 9 cells, which emit 54
        // vertices in all.
        Vec3 grid[16];
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) grid[z * 4 + x] = Vec3(model * Vec4(at[x], 0.0f, at[z], 1.0f));
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x) {
                // The corners run around the cell, and the index list below splits it along the
                // diagonal from the first to the third. The middle cell (1, 1) has the points 5,
                // 9, 10 and 6, all of them core, so it alone is evenly dark; every other cell
                // touches the rim and fades.
                const int corner[4] = {z * 4 + x, (z + 1) * 4 + x, (z + 1) * 4 + x + 1, z * 4 + x + 1};
                for (int i : {0, 1, 2, 0, 2, 3}) {
                    const int k = corner[i], gx = k % 4, gz = k / 4;
                    const bool core = gx > 0 && gx < 3 && gz > 0 && gz < 3;
                    item.vertices.push_back({grid[k], Vec2(at[gx] + 0.5f, at[gz] + 0.5f),
                                             Color(0, 0, 0, core ? s->opacity : 0.0f)});
                }
            }
        ++item.count;
    }
    // An empty stream is not queued. The item's distance stays 0, so in its own queue it comes
    // after anything farther away.
    if (item.count > 0) blended_.push_back(std::move(item));
}

ProgramVariant RenderQueue::variant(const DrawLook& look) const {
    ProgramVariant v;
    // Unlit is folded into per-vertex here, so the two compare equal as variants; whoever draws
    // must still read the look's own lighting to tell them apart.
    v.lighting = look.lighting == DrawLook::Lighting::None ? DrawLook::Lighting::Vertex : look.lighting;
    v.textured = look.textured;
    v.fogMode = look.fogged ? pass_.fogMode : 0;
    return v;
}

// Translates a material into a look, in an order that matters: the colour's alpha helps to decide
// the blend, and the blend then decides the default queue and whether depth may be written.
// Without a material the defaults stay, with the fallback texture.
DrawLook RenderQueue::lookOf(const Material* m, unsigned fallbackTexture, const Textures& textures) {
    DrawLook look;
    look.texture = fallbackTexture;
    // A white fallback counts as untextured, while another one, such as the font, is sampled.
    look.textured = fallbackTexture != 0 && fallbackTexture != textures.white;
    if (!m) return look;
    // The main colour wins over "_TintColor" when a material has both.
    if (m->hasProperty(Material::colorProperty))
        look.color = m->color();
    else if (m->hasProperty("_TintColor"))
        look.color = m->getColor("_TintColor");
    look.emission = m->getColor("_EmissionColor", Color::black());
    const std::string tex = m->mainTexture();
    if (!tex.empty()) {
        look.texture = textures.byNameOr(tex);
        look.textured = true;
    }
    const Vec2 scale = m->textureScale(Material::mainTextureProperty);
    const Vec2 offset = m->textureOffset(Material::mainTextureProperty);
    look.texST = {scale.x, scale.y, offset.x, offset.y};
    look.metallic = m->getFloat("_Metallic", 0.0f);
    look.glossiness = m->getFloat("_Glossiness", 0.3f);
    look.cull = m->getFloat("_Cull", 2.0f) != 0.0f;
    const std::string& s = m->shader;
    // The shader is judged by case-sensitive parts of its name; a name with none of these words is
    // lit.
    const bool lit = !(has(s, "Unlit") || has(s, "Particles") || has(s, "Sprites") || has(s, "Skybox"));
    // The default glossiness of 0.3 without metal is lit per vertex, and so is exactly 0.4;
    // anything above that, or any metal, is lit per pixel.
    if (!lit)
        look.lighting = DrawLook::Lighting::None;
    else if (look.metallic > 0.0f || look.glossiness > pixelLightGlossiness)
        look.lighting = DrawLook::Lighting::Pixel;
    else
        look.lighting = DrawLook::Lighting::Vertex;
    // Additive is tested first, because a name such as "Particles/Additive" also contains
    // "Particles" and would otherwise end up alpha blended. A colour with alpha below 1 makes even
    // a plain lit shader blend.
    if (has(s, "Additive"))
        look.blend = DrawLook::Blend::Additive;
    else if (has(s, "Transparent") || has(s, "Fade") || has(s, "Particles") || has(s, "Sprites") ||
             m->getFloat("_Mode", 0.0f) >= 2.0f || look.color.a < 1.0f)
        look.blend = DrawLook::Blend::Alpha;
    const bool opaque = look.blend == DrawLook::Blend::Opaque;
    // A negative queue means unset; 0 is a valid explicit queue.
    look.queue = m->renderQueue >= 0 ? m->renderQueue : opaque ? Material::geometryQueue : Material::transparentQueue;
    // Blended surfaces never write depth; "_ZTest" 8 is Always.
    look.depthWrite = opaque && m->getFloat("_ZWrite", 1.0f) != 0.0f;
    look.depthTest = m->getFloat("_ZTest", 4.0f) != 8.0f;
    return look;
}

}  // namespace eng
