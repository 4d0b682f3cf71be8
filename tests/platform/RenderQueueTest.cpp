// A camera's draw queue, built without a GL: which draws, in which order,
// with which program variant, depth state and face culling.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/system/AppServices.h"

using namespace eng;

namespace {

// Builds a camera's draw queue with no GL context and checks the resulting draw items as plain
// data. The fixture holds an engine with one camera and a texture lookup that notes the names it
// is asked for; tests add objects and settings, build, and read the opaque list, the blended list
// or the pass. Building again replaces the earlier lists, which lets a test change a material or
// setting and look again through the same queue. The texture handles are arbitrary distinct
// numbers, enough to tell which texture a draw was given.
constexpr unsigned kWhite = 1, kFont = 2;

struct RenderQueueTest : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;
    RenderQueue queue;
    RenderQueue::Textures textures;
    std::vector<std::string> texturesAsked;

    void SetUp() override {
        // The size is fixed because results in pixels depend on it: at 240 high, the sky test
        // expects a level horizon at 120.
        engine.app().setScreenSize(320, 240);
        GameObject& o = engine.createObject("Camera");
        camera = &o.addComponent<Camera>();  // at the origin, looking along +z
        textures.white = kWhite;
        textures.font = kFont;
        textures.byName = [this](const std::string& name) {
            texturesAsked.push_back(name);
            // The name is noted before the size is read, so a first lookup yields 11 and a second
            // 12. These handles differ from both kWhite and kFont.
            return name == "white" ? kWhite : 10 + static_cast<unsigned>(texturesAsked.size());
        };
    }

    // Static so that the captureless lambdas in the tests can call it. Each call makes a new
    // Material, so two with the same name are still separate objects.
    static std::shared_ptr<Material> material(const std::string& name, const std::string& shader = "Standard",
                                              Color color = Color::white()) {
        auto m = std::make_shared<Material>(name, shader);
        m->setColor(color);
        return m;
    }

    GameObject& draw(const std::string& name, std::shared_ptr<Material> m, const Vec3& at,
                     std::shared_ptr<Mesh> mesh = Mesh::box()) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<MeshFilter>(std::move(mesh));
        o.addComponent<MeshRenderer>(std::move(m));
        return o;
    }

    // Returns void because ASSERT_TRUE can leave only such a function. It uses the default
    // quality; a test that needs a certain level, or expects false, calls queue.build itself.
    void build() { ASSERT_TRUE(queue.build(engine.render(), *camera, SceneLight::of(engine.render()), textures)); }

    static std::vector<std::string> names(const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        for (const DrawItem& item : items) out.push_back(item.renderer->gameObject().name());
        return out;
    }
};

// Changes and returns the material it is given. The ordering test expects these two floats to come
// out as depthTest and depthWrite both off.
std::shared_ptr<Material> groundLayer(std::shared_ptr<Material> m) {
    m->renderQueue = Material::backgroundQueue;
    m->setFloat("_ZWrite", 0);
    m->setFloat("_ZTest", 8);
    return m;
}

}  // namespace

// Opaque draws go by render queue, the scene's order within one (the ground
// layer first, untested and unwritten); blended ones by queue, far to near
// within one, texts among them.
TEST_F(RenderQueueTest, OrdersByQueueThenSceneOrderOrDistance) {
    draw("Box", material("Box"), {0, 0, 10});
    draw("Ground", groundLayer(material("Ground")), {0, -1, 20});
    draw("Late", [] {
        auto m = material("Late");
        m->renderQueue = 2500;
        return m;
    }(), {0, 0, 5});
    draw("Crate", material("Crate"), {1, 0, 30});
    draw("NearGlass", material("Glass", "Transparent"), {0, 0, 6});
    draw("FarGlass", material("Glass", "Transparent"), {0, 0, 40});
    draw("Overlay", [] {
        auto m = material("Overlay", "Transparent");
        m->renderQueue = 4000;
        return m;
    }(), {0, 0, 80});
    GameObject& label = engine.createObject("Label");
    label.transform().setPosition({0, 0, 20});
    label.addComponent<TextMesh>().text = "mid";
    build();

    // Late is the nearest box but has queue 2500, so it comes last. Box stays before Crate because
    // it was created first. Ground was created second, and its background queue puts it in front.
    EXPECT_EQ(names(queue.opaque()), (std::vector<std::string>{"Ground", "Box", "Crate", "Late"}));
    const DrawLook& ground = queue.opaque().front().look;
    EXPECT_FALSE(ground.depthTest);
    EXPECT_FALSE(ground.depthWrite);
    EXPECT_TRUE(queue.opaque()[1].look.depthTest);
    EXPECT_TRUE(queue.opaque()[1].look.depthWrite);

    // By distance the order is 40, 20, 6, with the text at 20 sorted between the two glass draws.
    // Overlay at 80 is the farthest, yet its queue of 4000 places it after all of them.
    EXPECT_EQ(names(queue.blended()), (std::vector<std::string>{"FarGlass", "Label", "NearGlass", "Overlay"}));
    for (const DrawItem& item : queue.blended()) EXPECT_FALSE(item.look.depthWrite) << item.renderer->gameObject().name();
    const DrawItem& text = queue.blended()[1];
    EXPECT_EQ(text.kind, DrawItem::Kind::Text);
    EXPECT_EQ(text.look.texture, kFont);
    EXPECT_FALSE(text.look.cull);
}

// Out of the frustum, off the culling mask or without triangles: not queued.
// A material slot draws its own index range; slots past the mesh's ranges
// or ranges past its indices are dropped.
TEST_F(RenderQueueTest, LeavesOutWhatTheCameraCannotSeeOrDraw) {
    draw("Seen", material("A"), {0, 0, 10});
    draw("Behind", material("A"), {0, 0, -10});
    draw("Aside", material("A"), {200, 0, 10});
    draw("Far", material("A"), {0, 0, camera->farClip + 50});
    draw("OtherLayer", material("A"), {0, 0, 10}).getComponent<MeshRenderer>()->layer = 5;
    draw("NoMesh", material("A"), {0, 0, 10}, nullptr);
    draw("Empty", material("A"), {0, 0, 10}, std::make_shared<Mesh>());
    auto twoSlots = Mesh::box();
    const auto n = static_cast<std::uint32_t>(twoSlots->indices.size());
    // Ranges are start and count. {6, n} would end at n + 6, so it is cut to the n - 6 indices
    // that remain. {n + 3, 3} has no indices, and no material either, as two are set below.
    twoSlots->subMeshes = {{0, 6}, {6, n}, {n + 3, 3}};  // the second runs past the end, the third lies beyond it
    GameObject& split = draw("Split", material("A"), {0, 0, 12}, twoSlots);
    split.getComponent<MeshRenderer>()->setMaterials({material("A"), material("B", "Unlit/Color")});
    camera->cullingMask = ~(1u << 5);
    build();

    EXPECT_EQ(names(queue.opaque()), (std::vector<std::string>{"Seen", "Split", "Split"}));
    EXPECT_EQ(queue.opaque()[1].range.indexCount, 6u);
    EXPECT_EQ(queue.opaque()[2].range.indexStart, 6u);
    EXPECT_EQ(queue.opaque()[2].range.indexCount, n - 6);
    EXPECT_EQ(queue.opaque()[2].look.lighting, DrawLook::Lighting::None) << "the second slot's own material";
    EXPECT_TRUE(queue.blended().empty());

    // A viewport of zero width makes build return false, and the draws left from the build before
    // must be gone as well.
    camera->viewport = {0, 0, 0, 1};
    EXPECT_FALSE(queue.build(engine.render(), *camera, SceneLight::of(engine.render()), textures));
    EXPECT_TRUE(queue.opaque().empty()) << "a camera without pixels queues nothing";
}

// Under a linear fog, a draw wholly nearer than its start uses the program
// without fog; one reaching past it, and every draw under exponential fog,
// is fogged.
TEST_F(RenderQueueTest, DrawsWhollyNearerThanLinearFogAreFogless) {
    RenderSettings& settings = engine.render().settings();
    settings.fog = true;
    settings.fogStart = 20;
    settings.fogEnd = 100;
    draw("Near", material("A"), {0, 0, 10});
    draw("Across", material("A"), {0, 0, 19.8f});  // its far face lies past 20
    draw("Far", material("A"), {0, 0, 60});
    struct Case {
        FogMode mode;
        std::vector<int> fogModes;  // of Near, Across, Far
    };
    // The expected modes are 0 for no fog, 1 for linear, 2 and 3 for the exponential ones. Linear
    // fog adds nothing before its start at 20, so Near can do without it; exponential fog begins
    // at the camera, so no draw is near enough to escape it.
    const std::vector<Case> cases{
        {FogMode::Linear, {0, 1, 1}},
        {FogMode::Exponential, {2, 2, 2}},
        {FogMode::ExponentialSquared, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        settings.fogMode = c.mode;
        build();
        ASSERT_EQ(queue.opaque().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(queue.variant(queue.opaque()[i].look).fogMode, c.fogModes[i])
                << int(c.mode) << " " << queue.opaque()[i].renderer->gameObject().name();
    }
    settings.fog = false;
    build();
    for (const DrawItem& item : queue.opaque()) EXPECT_EQ(queue.variant(item.look).fogMode, 0);
}

// The material picks lighting, texture, blending and face culling; unlit
// draws share the per-vertex program and plain blended ones sample white.
TEST_F(RenderQueueTest, MaterialsPickTheirProgramVariant) {
    auto textured = material("Textured");
    textured->setMainTexture("checker");
    auto glossy = material("Glossy");
    glossy->setFloat("_Glossiness", 0.8f);
    auto twoSided = material("TwoSided", "Unlit/Color");
    twoSided->setFloat("_Cull", 0);
    struct Case {
        std::shared_ptr<Material> material;
        DrawLook::Lighting lighting;
        bool textured;
        bool cull;
        DrawLook::Blend blend;
    };
    // The textured column is about the program, not about whether the material names a texture:
    // Faint and Glow name none but are blended, so they sample white. Faint blends under the
    // Standard shader because its alpha is 0.5.
    const std::vector<Case> cases{
        {material("Matte"), DrawLook::Lighting::Vertex, false, true, DrawLook::Blend::Opaque},
        {glossy, DrawLook::Lighting::Pixel, false, true, DrawLook::Blend::Opaque},
        {textured, DrawLook::Lighting::Vertex, true, true, DrawLook::Blend::Opaque},
        {twoSided, DrawLook::Lighting::Vertex, false, false, DrawLook::Blend::Opaque},
        {material("Faint", "Standard", Color(1, 1, 1, 0.5f)), DrawLook::Lighting::Vertex, true, true,
         DrawLook::Blend::Alpha},
        {material("Glow", "Particles/Additive"), DrawLook::Lighting::Vertex, true, true, DrawLook::Blend::Additive},
    };
    GameObject& o = draw("Thing", cases.front().material, {0, 0, 10});
    for (const Case& c : cases) {
        o.getComponent<MeshRenderer>()->setSharedMaterial(c.material);
        build();
        const std::vector<DrawItem>& items = c.blend == DrawLook::Blend::Opaque ? queue.opaque() : queue.blended();
        ASSERT_EQ(items.size(), 1u) << c.material->name;
        const DrawLook& look = items.front().look;
        // Lighting is compared on the variant, not on the look. For an Unlit/Color material the
        // look itself holds Lighting::None, while the variant reports Vertex.
        const ProgramVariant v = queue.variant(look);
        EXPECT_EQ(v.lighting, c.lighting) << c.material->name;
        EXPECT_EQ(v.textured, c.textured) << c.material->name;
        EXPECT_EQ(look.cull, c.cull) << c.material->name;
        EXPECT_EQ(look.blend, c.blend) << c.material->name;
        if (c.textured) {
            EXPECT_EQ(look.texture == kWhite, c.material->mainTexture().empty()) << c.material->name;
        }
    }
    EXPECT_EQ(texturesAsked, std::vector<std::string>{"checker"}) << "textures are asked for by name only when named";
}

// What each quality level leaves in a camera's queue: trails from Medium up,
// blob shadows at every level in one draw between the opaque draws and the
// transparent queue, placed, turned and sized with their object; one out of
// view is absent.
TEST_F(RenderQueueTest, QualityDecidesTrailsAndBlobShadows) {
    draw("Wall", material("Wall"), {0, 0, 12});
    draw("Glass", material("Glass", "Transparent", Color(1, 1, 1, 0.5f)), {0, 0, 8});
    GameObject& car = engine.createObject("Car");
    car.transform().setPosition({1, -1, 10});
    car.transform().setEulerAngles({0, 90, 0});
    auto& shadow = car.addComponent<BlobShadow>();
    shadow.size = {2, 4};
    engine.createObject("Beside").transform().setPosition({-1, -1, 10});
    engine.find("Beside")->addComponent<BlobShadow>();
    engine.createObject("Behind").transform().setPosition({0, -1, -10});
    engine.find("Behind")->addComponent<BlobShadow>();
    GameObject& skid = engine.createObject("Skid");
    auto& trail = skid.addComponent<TrailRenderer>();
    skid.transform().setPosition({0, -1, 6});
    // A frame at each of the two places gives the trail its two points, the least that the
    // assertion below accepts.
    engine.frame(1.0 / 60);
    skid.transform().setPosition({0, -1, 7});
    engine.frame(1.0 / 60);
    ASSERT_GE(trail.positionCount(), 2u);

    struct Case {
        int level;
        bool trails, shadows;
    };
    // Level 0 is expected to drop both trails and shadows, and levels 1 to 3 to keep both.
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, true}, Case{3, true, true}}) {
        SCOPED_TRACE("quality " + std::to_string(c.level));
        ASSERT_TRUE(queue.build(engine.render(), *camera, SceneLight::of(engine.render()), textures,
                                RenderQuality::forLevel(c.level)));
        int trails = 0, streams = 0;
        std::vector<int> queues;
        for (const DrawItem& item : queue.blended()) {
            queues.push_back(item.look.queue);
            trails += item.kind == DrawItem::Kind::Trail;
            if (item.kind != DrawItem::Kind::Stream) continue;
            ++streams;
            // Behind has a shadow too, but at z = -10 it lies behind the camera and must add
            // nothing to the count or the vertices.
            EXPECT_EQ(item.count, 2) << "both shadows in view, in one draw";
            EXPECT_EQ(item.look.queue, RenderQueue::shadowQueue);
            EXPECT_EQ(item.look.blend, DrawLook::Blend::Alpha);
            EXPECT_FALSE(item.look.depthWrite);
            EXPECT_TRUE(item.look.depthTest);
            ASSERT_EQ(item.vertices.size(), 2u * 54u);
            // The first: turned a quarter, its 4 m length along x, just above the object's origin.
            float xMin = 1e9f, xMax = -1e9f, alpha = 0;
            // The car is at x = 1, z = 10 and its shadow is 2 by 4. After the quarter turn the 4 m
            // run along x, from 1 - 2 = -1 to 1 + 2 = 3, and the 2 m along z, at most 1 from 10.
            // Only the highest alpha has to equal the opacity, so other vertices may be fainter.
            for (std::size_t i = 0; i < 54; ++i) {
                const StreamVertex& v = item.vertices[i];
                xMin = std::min(xMin, v.position.x), xMax = std::max(xMax, v.position.x);
                alpha = std::max(alpha, v.color.a);
                EXPECT_NEAR(v.position.y, -1 + shadow.lift, 1e-4f);
                EXPECT_NEAR(v.position.z, 10, 1.0f + 1e-4f);
            }
            EXPECT_NEAR(xMin, -1, 1e-4f);
            EXPECT_NEAR(xMax, 3, 1e-4f);
            EXPECT_FLOAT_EQ(alpha, shadow.opacity);
        }
        EXPECT_EQ(trails, c.trails ? 1 : 0);
        EXPECT_EQ(streams, c.shadows ? 1 : 0);
        EXPECT_TRUE(std::is_sorted(queues.begin(), queues.end())) << "shadows come before the transparent queue";
        EXPECT_EQ(queue.opaque().size(), 1u);
    }
}

// The sky: the horizon's height on screen follows the camera's pitch, and
// the gradient's top colour the elevation of the viewport's top edge.
TEST_F(RenderQueueTest, SkyGradientStartsAtTheHorizon) {
    auto sky = std::make_shared<Material>("Sky", "Skybox/Gradient");
    sky->setColor("_HorizonColor", Color(1, 1, 1));
    sky->setColor("_SkyTint", Color(0, 0, 1));
    engine.render().settings().skybox = sky;
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->fieldOfView = 60;
    struct Case {
        float pitch;  // degrees down
        float horizonMin, horizonMax;
    };
    // The horizon is a height in pixels counted upward, with 120 the middle of 240. Looking 20
    // degrees up moves it below the middle. Looking 40 down, more than the 30 degrees of half the
    // view, moves it above the top edge.
    for (const Case& c : {Case{0, 119.9f, 120.1f}, Case{-20, -1e9f, 119.0f}, Case{40, 241.0f, 1e9f}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        camera->transform().setEulerAngles({c.pitch, 0, 0});
        build();
        const RenderQueue::Pass& p = queue.pass();
        EXPECT_EQ(p.clear, RenderQueue::Clear::Sky);
        EXPECT_GE(p.skyHorizon, c.horizonMin);
        EXPECT_LE(p.skyHorizon, c.horizonMax);
        // The top edge is 30 degrees above the view's centre: the gradient's share there.
        const float share = std::clamp((30.0f - c.pitch) / 60.0f, 0.0f, 1.0f);
        // Blue is 1 in both colours and so stays 1; red falls from 1 at the horizon to 0 at 60
        // degrees up. At pitch 0 the share is 30 / 60 and red is 0.5, at -20 it is 50 / 60 and red
        // is 0.17, and at 40 the top edge lies below the horizon, so the share is clamped to 0 and
        // red stays 1.
        EXPECT_NEAR(p.skyEdge.b, 1.0f, 1e-4f);
        EXPECT_NEAR(p.skyEdge.r, 1.0f - share, 0.01f);
    }
    // The camera's clear flag is still Skybox here, so the missing material alone has to bring the
    // colour clear.
    engine.render().settings().skybox.reset();
    build();
    EXPECT_EQ(queue.pass().clear, RenderQueue::Clear::Color) << "no sky material: the clear colour";
}
