// The GL renderer under a real (or virtual) display: a small lit scene with
// 3D text and an interface read back from an offscreen frame, camera
// viewports, textures by name, image fills, the immediate-mode pass, the mesh
// cache and screenshots. Skipped when no window or GL context can be made.
#include <array>
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/system/AppServices.h"
#include "platform/app/WindowDriver.h"
#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

using namespace eng;

namespace {

constexpr int kWidth = 320, kHeight = 240;

struct Rgb {
    int r, g, b;
};

Rgb at(const TextureImage& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}

std::string str(Rgb c) { return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")"; }

int brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

// Distinct colours inside a pixel box.
std::size_t distinctColours(const TextureImage& img, int x0, int y0, int x1, int y1) {
    std::set<int> seen;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = at(img, x, y);
            seen.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    return seen.size();
}

std::shared_ptr<Material> material(const std::string& name, Color color, const std::string& shader = "Standard") {
    auto m = std::make_shared<Material>(name, shader);
    m->setColor(color);
    return m;
}

GameObject& meshObject(Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> m, const Vec3& position) {
    GameObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<MeshFilter>(std::move(mesh));
    o.addComponent<MeshRenderer>(std::move(m));
    return o;
}

Camera& camera(Engine& engine, const Vec3& position, const Vec3& lookAt, Color clear) {
    GameObject& o = engine.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(position);
    o.transform().lookAt(lookAt);
    auto& c = o.addComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    c.clearColor = clear;
    return c;
}

// An element placed by its bottom-left corner in reference pixels of a 1280x720 canvas.
GameObject& element(Engine& engine, const std::string& name, GameObject& parent, Rect r) {
    GameObject& o = engine.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setPivot({0, 0});
    rt.setAnchoredPosition({r.x, r.y});
    rt.setSizeDelta({r.width, r.height});
    return o;
}

struct GlRendererTest : ::testing::Test {
    Engine engine;
    WindowDriver driver{engine};
    GlRenderer* renderer = nullptr;

    void SetUp() override {
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.sound = false;
        const std::string error = driver.open(options);
        if (!error.empty()) GTEST_SKIP() << error;
        renderer = driver.renderer();
        if (!renderer) GTEST_SKIP() << "the renderer did not start: " << (engine.log().lines().empty() ? "" : engine.log().lines().back().text);
    }

    TextureImage frame() {
        engine.frame(1.0 / 60);
        return renderer->renderToImage(kWidth, kHeight);
    }

    // A camera looking straight down at the origin, seeing 10 m from top to bottom.
    Camera& topCamera() {
        Camera& c = camera(engine, {0, 10, 0}, {0, 0, 1}, Color::black());
        c.transform().setEulerAngles({90, 0, 0});
        c.orthographic = true;
        return c;
    }

    GameObject& canvas() {
        GameObject& o = engine.createObject("Canvas");
        o.addComponent<Canvas>();
        return o;
    }
};

TEST_F(GlRendererTest, AttachesWhileTheWindowIsOpen) {
    EXPECT_EQ(engine.render().backend(), renderer);
    EXPECT_TRUE(renderer->supportsCapture());
    driver.close();
    EXPECT_EQ(engine.render().backend(), nullptr);
    EXPECT_EQ(driver.renderer(), nullptr);
    EXPECT_FALSE(engine.render().captureScreenshot("never.png"));
}

TEST_F(GlRendererTest, DrawsALitSceneWithTextAndInterface) {
    Camera& cam = camera(engine, {0, 3, -6}, {0, 0.5f, 0}, Color(0.4f, 0.6f, 0.9f));
    GameObject& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>().type = LightType::Directional;
    meshObject(engine, "Ground", Mesh::plane(40, 40), material("Grass", Color(0.2f, 0.7f, 0.2f)), {0, 0, 0});
    meshObject(engine, "Box", Mesh::box(), material("Red", Color(0.9f, 0.1f, 0.1f)), {0, 0.5f, 0});

    GameObject& label = engine.createObject("Label");
    label.transform().setPosition({-2.6f, 2.2f, 0});
    auto& text = label.addComponent<TextMesh>();
    text.text = "HI";
    text.characterSize = 0.6f;
    text.fontSize = 20;  // a 1.2 m line
    text.anchor = TextAnchor::MiddleCenter;
    text.color = Color::white();

    GameObject& ui = canvas();
    GameObject& panel = element(engine, "Panel", ui, {40, 480, 520, 200});
    panel.addComponent<Image>().setColor(Color(0.1f, 0.1f, 0.1f));
    GameObject& score = element(engine, "Score", panel, {20, 20, 480, 160});
    auto& scoreText = score.addComponent<Text>("Score 123");
    scoreText.setFontSize(80);
    scoreText.setAlignment(Text::Alignment::MiddleCenter);
    scoreText.setBold(true);

    const TextureImage img = frame();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_GT(distinctColours(img, 0, 0, kWidth, kHeight), 50u) << "a lit scene has shading, not one colour";

    const Rgb centre = at(img, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 2 * centre.g) << "the box fills the centre: " << str(centre);
    EXPECT_GT(centre.r, 2 * centre.b) << str(centre);

    // The ground in front of the box faces up and is lit: culling and winding agree.
    const Vec3 ground = cam.worldToScreenPoint({0, 0, -3});
    const Rgb grass = at(img, static_cast<int>(ground.x), static_cast<int>(ground.y));
    EXPECT_GT(grass.g, grass.r + 30) << str(grass);
    EXPECT_GT(grass.g, grass.b + 30) << str(grass);

    // The sunlit top of the box is brighter than its shadowed side facing the camera.
    const Vec3 top = cam.worldToScreenPoint({0, 1.0f, 0.2f});
    const Vec3 front = cam.worldToScreenPoint({0, 0.25f, -0.5f});
    EXPECT_NE(brightness(at(img, int(top.x), int(top.y))), brightness(at(img, int(front.x), int(front.y))));

    // The 3D text: white strokes over the sky around its anchor.
    const Vec3 t = cam.worldToScreenPoint(label.transform().position());
    int whiteInText = 0;
    for (int y = int(t.y) - 15; y < int(t.y) + 15; ++y)
        for (int x = int(t.x) - 20; x < int(t.x) + 20; ++x)
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && brightness(at(img, x, y)) > 200) ++whiteInText;
    EXPECT_GT(whiteInText, 10) << "3D text around " << t.x << "," << t.y;

    // The panel is dark with light text on it.
    const Rect panelRect = panel.getComponent<RectTransform>()->rect();
    int dark = 0, light = 0;
    for (int y = int(panelRect.y) + 2; y < int(panelRect.yMax()) - 2; ++y)
        for (int x = int(panelRect.x) + 2; x < int(panelRect.xMax()) - 2; ++x) {
            const int b = brightness(at(img, x, y));
            dark += b < 40;
            light += b > 160;
        }
    EXPECT_GT(dark, 100) << "panel colour";
    EXPECT_GT(light, 20) << "interface text on the panel";
    EXPECT_EQ(renderer->stats().interfaceItems, 2);
    EXPECT_EQ(renderer->stats().textMeshes, 1);
    EXPECT_FALSE(engine.log().contains("GL error")) << engine.log().lines().back().text;
}

TEST_F(GlRendererTest, CamerasClearAndDrawOnlyTheirViewports) {
    Camera& back = camera(engine, {0, 0, -5}, {0, 0, 0}, Color(0, 0, 1));
    Camera& right = camera(engine, {0, 0, -5}, {0, 0, 0}, Color(1, 0, 0));
    right.depth = 1;
    right.viewport = {0.5f, 0, 0.5f, 1};
    // Drawn last, over both, without clearing: only the box shows.
    Camera& overlay = camera(engine, {0, 0, -5}, {0, 0, 0}, Color(0, 1, 0));
    overlay.depth = 2;
    overlay.clearFlags = CameraClearFlags::DepthOnly;
    overlay.cullingMask = 1u << 8;
    GameObject& box = meshObject(engine, "Box", Mesh::box({0.5f, 0.5f, 0.5f}), material("White", Color::white(), "Unlit/Color"), {0, 0, 0});
    box.getComponent<MeshRenderer>()->layer = 8;
    back.cullingMask = right.cullingMask = 1u;  // they do not see layer 8

    const TextureImage img = frame();
    const Rgb left = at(img, kWidth / 4, kHeight - 10), rightSide = at(img, kWidth * 3 / 4, kHeight - 10);
    EXPECT_EQ(left.b, 255) << str(left);
    EXPECT_EQ(left.r, 0) << str(left);
    EXPECT_EQ(rightSide.r, 255) << str(rightSide);
    EXPECT_EQ(rightSide.b, 0) << str(rightSide);
    const Rgb centre = at(img, kWidth / 2, kHeight / 2);
    EXPECT_EQ(brightness(centre), 255) << "the overlay camera draws its layer " << str(centre);
    EXPECT_EQ(renderer->stats().cameras, 3);
}

// Material textures by name, with the main texture's own offset.
TEST_F(GlRendererTest, MaterialTexturesByNameWithOffset) {
    GlTextureCache::registerTexture("test-red", [] {
        TextureImage img;
        img.width = img.height = 2;
        img.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        return img;
    });
    Camera& cam = topCamera();
    auto mat = material("Floor", Color::white(), "Unlit/Texture");
    meshObject(engine, "Floor", Mesh::plane(10, 10), mat, {0, 0, 0});
    // uv (0.25, 0.25) of the plane: the light square of the checker.
    const Vec3 p = cam.worldToScreenPoint({-2.5f, 0, -2.5f});
    struct Case {
        std::string texture;
        Vec2 offset;
        Rgb expected;
    };
    const std::vector<Case> cases{
        {"", {0, 0}, {255, 255, 255}},
        {"test-red", {0, 0}, {255, 0, 0}},
        {"no-such-texture", {0, 0}, {255, 255, 255}},
        {"checker", {0, 0}, {230, 230, 230}},
        {"checker", {0.5f, 0}, {38, 38, 38}},
    };
    for (const Case& c : cases) {
        mat->setMainTexture(c.texture);
        mat->setTextureOffset(Material::mainTextureProperty, c.offset);
        const Rgb seen = at(frame(), int(p.x), int(p.y));
        EXPECT_NEAR(seen.r, c.expected.r, 3) << c.texture << " " << str(seen);
        EXPECT_NEAR(seen.g, c.expected.g, 3) << c.texture << " " << str(seen);
        EXPECT_NEAR(seen.b, c.expected.b, 3) << c.texture << " " << str(seen);
    }
    EXPECT_EQ(engine.log().count("Texture not found: \"no-such-texture\""), 1u);
}

// The engine's own textures are generic; the game's come with its content.
TEST(GlTextureCacheBuiltIns, AreOnlyGeneric) {
    for (const char* name : {"white", "checker", "particle"}) {
        EXPECT_TRUE(GlTextureCache::hasTexture(name)) << name;
        EXPECT_FALSE(GlTextureCache::generate(name).empty()) << name;
    }
    for (const char* name : {"asphalt", "road", "grass", "sand", "snow", "water", "stripes"})
        EXPECT_FALSE(GlTextureCache::hasTexture(name)) << name;
}

// A flat face under one white light straight along its normal and no ambient
// light shows its colour exactly, however it is lit; glossy and metal
// materials add their highlight; a two-sided face seen from behind is lit on
// that side.
TEST_F(GlRendererTest, LightingFollowsTheMaterial) {
    engine.render().settings().ambientColor = Color::black();
    GameObject& sun = engine.createObject("Sun");
    sun.addComponent<Light>().type = LightType::Directional;
    auto mat = material("Face", Color(0.5f, 0.25f, 0.75f));
    meshObject(engine, "Face", Mesh::plane(40, 40), mat, {0, 0, 0});
    Camera& above = topCamera();
    Camera& below = camera(engine, {0, -10, 0}, {0, 0, 1}, Color::black());
    below.transform().setEulerAngles({-90, 0, 0});
    below.orthographic = true;
    struct Case {
        const char* name;
        float glossiness, metallic, cull;
        bool fromBelow;
        Rgb low, high;  // the centre pixel's range
    };
    const std::vector<Case> cases{
        {"matte", 0.3f, 0, 2, false, {126, 62, 189}, {130, 66, 193}},
        {"glossy adds a highlight", 0.8f, 0, 2, false, {170, 106, 230}, {255, 255, 255}},
        {"metal takes its colour into the highlight", 0.3f, 1, 2, false, {50, 20, 70}, {120, 70, 160}},
        {"two-sided, from behind", 0.3f, 0, 0, true, {126, 62, 189}, {130, 66, 193}},
        {"one-sided, from behind: not drawn", 0.3f, 0, 2, true, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        mat->setFloat("_Glossiness", c.glossiness);
        mat->setFloat("_Metallic", c.metallic);
        mat->setFloat("_Cull", c.cull);
        above.setEnabled(!c.fromBelow);
        below.setEnabled(c.fromBelow);
        sun.transform().setEulerAngles({c.fromBelow ? -90.0f : 90.0f, 0, 0});
        const Rgb seen = at(frame(), kWidth / 2, kHeight / 2);
        EXPECT_GE(seen.r, c.low.r) << c.name << " " << str(seen);
        EXPECT_GE(seen.g, c.low.g) << c.name << " " << str(seen);
        EXPECT_GE(seen.b, c.low.b) << c.name << " " << str(seen);
        EXPECT_LE(seen.r, c.high.r) << c.name << " " << str(seen);
        EXPECT_LE(seen.g, c.high.g) << c.name << " " << str(seen);
        EXPECT_LE(seen.b, c.high.b) << c.name << " " << str(seen);
    }
}

// Fog follows the depth along the view: a wall square to the view has one
// fog all over, though its corners are farther from the eye than its centre.
TEST_F(GlRendererTest, FogFollowsTheDepthAlongTheView) {
    camera(engine, {0, 0, 0}, {0, 0, 1}, Color::black());
    auto mat = material("Wall", Color::black(), "Unlit/Color");
    mat->setFloat("_Cull", 0);
    GameObject& wall = meshObject(engine, "Wall", Mesh::plane(400, 400), mat, {0, 0, 20});
    wall.transform().setEulerAngles({-90, 0, 0});
    RenderSettings& fog = engine.render().settings();
    fog.fog = true;
    fog.fogColor = Color(1.0f, 0.5f, 0.0f);
    fog.fogStart = 10;
    fog.fogEnd = 30;
    fog.fogDensity = 0.05f;
    struct Case {
        FogMode mode;
        float depth;
        int red;  // the fog's share of the fog colour's 255
    };
    const std::vector<Case> cases{
        {FogMode::Linear, 5, 0},       {FogMode::Linear, 20, 128},          {FogMode::Linear, 40, 255},
        {FogMode::Exponential, 20, 161}, {FogMode::ExponentialSquared, 10, 56},
    };
    for (const Case& c : cases) {
        fog.fogMode = c.mode;
        wall.transform().setPosition({0, 0, c.depth});
        const TextureImage img = frame();
        const Rgb centre = at(img, kWidth / 2, kHeight / 2), corner = at(img, 20, 20);
        EXPECT_NEAR(centre.r, c.red, 3) << int(c.mode) << " at " << c.depth << " " << str(centre);
        EXPECT_NEAR(centre.g, c.red / 2, 3) << int(c.mode) << " at " << c.depth << " " << str(centre);
        EXPECT_NEAR(corner.r, centre.r, 2) << int(c.mode) << " at " << c.depth << " " << str(corner);
    }
}

// A draw wholly nearer than a linear fog's start is drawn without fog (the
// fog would leave it as it is); one that reaches past the start is still
// fogged where it does.
TEST_F(GlRendererTest, LinearFogSparesOnlyWhatIsWhollyNearerThanItsStart) {
    camera(engine, {0, 1, 0}, {0, 1, 1}, Color::black());
    auto mat = material("Ground", Color::black(), "Unlit/Color");
    RenderSettings& fog = engine.render().settings();
    fog.fog = true;
    fog.fogMode = FogMode::Linear;
    fog.fogColor = Color(1.0f, 0.0f, 0.0f);
    fog.fogStart = 10;
    fog.fogEnd = 30;
    // A road from 2 m to 200 m ahead, and a post wholly within the first 10 m.
    meshObject(engine, "Road", Mesh::plane(4, 198), mat, {0, 0, 101});
    meshObject(engine, "Post", Mesh::box({0.5f, 0.5f, 0.5f}), material("Post", Color(0, 1, 0), "Unlit/Color"),
               {1.5f, 1, 8});
    const TextureImage img = frame();
    EXPECT_EQ(at(img, kWidth / 2, 5).r, 0) << "the road's near end " << str(at(img, kWidth / 2, 5));
    const Rgb far = at(img, kWidth / 2, kHeight / 2 - 3);
    EXPECT_GT(far.r, 200) << "the road's far end " << str(far);
    int greenest = 0;
    Rgb post{0, 0, 0};
    for (int x = kWidth / 2; x < kWidth; ++x)
        if (at(img, x, kHeight / 2).g > greenest) greenest = (post = at(img, x, kHeight / 2)).g;
    EXPECT_EQ(post.r, 0) << "the post is nearer than the fog " << str(post);
    EXPECT_EQ(post.g, 255) << str(post);
}

// The render queue orders opaque draws before the scene's order does, and a
// ground layer ("_ZWrite" 0, "_ZTest" Always) neither hides nor is hidden.
TEST_F(GlRendererTest, RenderQueueAndDepthPropertiesOrderOpaqueDraws) {
    topCamera();
    auto groundLayer = [](std::shared_ptr<Material> m) {
        m->renderQueue = Material::backgroundQueue;
        m->setFloat("_ZWrite", 0);
        m->setFloat("_ZTest", 8);
        return m;
    };
    // Made first, drawn after both layers: a box standing on the ground, under a lid.
    meshObject(engine, "Box", Mesh::box({2, 1, 2}), material("Box", Color(0, 1, 0), "Unlit/Color"), {0, 0.5f, 0});
    auto ground = groundLayer(material("Ground", Color(1, 0, 0), "Unlit/Color"));
    meshObject(engine, "Ground", Mesh::plane(20, 20), ground, {0, 0, 0});
    auto lid = groundLayer(material("Lid", Color(0, 0, 1), "Unlit/Color"));
    meshObject(engine, "Lid", Mesh::plane(4, 4), lid, {0, 2, 0});
    // Drawn after the box and under its top: hidden by the box's depth.
    meshObject(engine, "Mat", Mesh::plane(3, 3), material("Mat", Color(1, 1, 0), "Unlit/Color"), {0, 0.2f, 0});
    const int cx = kWidth / 2, cy = kHeight / 2, px = kHeight / 10;  // pixels per metre
    TextureImage img = frame();
    EXPECT_EQ(str(at(img, cx, cy)), "(0,255,0)") << "the box is drawn over the nearer lid, and hides the mat";
    EXPECT_EQ(str(at(img, cx + px * 5 / 4, cy)), "(255,255,0)") << "the mat is drawn over the lid";
    EXPECT_EQ(str(at(img, cx + px * 7 / 4, cy)), "(0,0,255)") << "the lid is drawn over the ground";
    EXPECT_EQ(str(at(img, cx + px * 4, cy)), "(255,0,0)");
    // A software GL is handed the ground layers before the box.
    EXPECT_EQ(renderer->stats().flushes, renderer->softwareGl() ? 1 : 0);
    // Queued after the box and still without a test, the lid covers it.
    lid->renderQueue = 2500;
    img = frame();
    EXPECT_EQ(str(at(img, cx, cy)), "(0,0,255)");
    // Without ground layers there is nothing to hand over early.
    ground->renderQueue = Material::geometryQueue;
    frame();
    EXPECT_EQ(renderer->stats().flushes, 0);
}

// The sky is painted like the interface, without depth writes; the scene's
// opaque draws write depth again after it.
TEST_F(GlRendererTest, OpaqueDrawsWriteDepthAfterAPaintedSky) {
    topCamera().clearFlags = CameraClearFlags::Skybox;
    engine.render().settings().skybox = material("Sky", Color(0.2f, 0.3f, 0.9f));
    meshObject(engine, "Box", Mesh::box({2, 1, 2}), material("Box", Color(0, 1, 0), "Unlit/Color"), {0, 0.5f, 0});
    meshObject(engine, "Mat", Mesh::plane(3, 3), material("Mat", Color(1, 1, 0), "Unlit/Color"), {0, 0.2f, 0});
    EXPECT_EQ(str(at(frame(), kWidth / 2, kHeight / 2)), "(0,255,0)") << "the mat under the box is hidden";
}

// Above Low a sky camera paints its gradient over the horizon's colour; Low
// leaves the horizon's colour alone.
TEST_F(GlRendererTest, TheSkyGradientIsLeftOutAtLow) {
    Camera& cam = camera(engine, {0, 1, 0}, {0, 1, 10}, Color::black());
    cam.clearFlags = CameraClearFlags::Skybox;
    auto sky = material("Sky", Color(0, 0, 1), "Skybox/Gradient");
    sky->setColor("_HorizonColor", Color(1, 1, 1));
    sky->setColor("_SkyTint", Color(0, 0, 1));
    engine.render().settings().skybox = sky;
    for (int level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        engine.app().setQualityLevel(level);
        const Rgb top = at(frame(), kWidth / 2, kHeight - 2);
        if (level == 0)
            EXPECT_EQ(str(top), "(255,255,255)");
        else
            EXPECT_LT(top.r, 200) << str(top);
    }
}

// Far away a texture is sampled from its smaller levels: the checker's two
// greys blend to their mean.
TEST_F(GlRendererTest, MinifiedTexturesBlendTheirTexels) {
    topCamera();
    auto mat = material("Floor", Color::white(), "Unlit/Texture");
    mat->setMainTexture("checker");
    mat->setTextureScale(Material::mainTextureProperty, {512, 512});  // many texels to a pixel
    meshObject(engine, "Floor", Mesh::plane(10, 10), mat, {0, 0, 0});
    const Rgb seen = at(frame(), kWidth / 2, kHeight / 2);
    EXPECT_NEAR(seen.r, (230 + 38) / 2, 12) << str(seen);
    EXPECT_NEAR(seen.g, seen.r, 2) << str(seen);
}

TEST_F(GlRendererTest, ImagesShowTheirFilledPart) {
    camera(engine, {0, 0, -5}, {0, 0, 0}, Color::black());
    GameObject& ui = canvas();
    GameObject& o = element(engine, "Gauge", ui, {0, 0, 1280, 720});
    auto& image = o.addComponent<Image>();
    struct Case {
        Image::FillMethod method;
        float amount;
        std::vector<Vec2> filled, empty;  // fractions of the screen
    };
    const std::vector<Case> cases{
        {Image::FillMethod::Horizontal, 0.5f, {{0.25f, 0.5f}}, {{0.75f, 0.5f}}},
        {Image::FillMethod::Vertical, 0.5f, {{0.5f, 0.25f}}, {{0.5f, 0.75f}}},
        {Image::FillMethod::Radial, 0.25f, {{0.75f, 0.75f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
        {Image::FillMethod::Radial, 0.6f, {{0.75f, 0.75f}, {0.75f, 0.25f}, {0.4f, 0.1f}}, {{0.25f, 0.75f}}},
    };
    for (const Case& c : cases) {
        image.setFillMethod(c.method);
        image.setFillAmount(c.amount);
        const TextureImage img = frame();
        for (Vec2 f : c.filled)
            EXPECT_EQ(brightness(at(img, int(f.x * kWidth), int(f.y * kHeight))), 255)
                << int(c.method) << " " << c.amount << " at " << f.x << "," << f.y;
        for (Vec2 f : c.empty)
            EXPECT_EQ(brightness(at(img, int(f.x * kWidth), int(f.y * kHeight))), 0)
                << int(c.method) << " " << c.amount << " at " << f.x << "," << f.y;
    }
}

// Plain panels and sprites take different programs: interleaved in one
// frame, each keeps its own look (a sprite its texels under the tint, a
// panel its flat colour).
TEST_F(GlRendererTest, PlainPanelsAndSpritesInterleaveInOneFrame) {
    camera(engine, {0, 0, -5}, {0, 0, 0}, Color::black());
    GameObject& ui = canvas();
    GameObject& left = element(engine, "Left", ui, {0, 0, 280, 700});
    left.addComponent<Image>().setColor(Color(0.2f, 0.4f, 0.8f));
    GameObject& middle = element(engine, "Sprite", ui, {300, 0, 280, 700});
    Image& sprite = middle.addComponent<Image>();
    sprite.setSprite("checker");
    sprite.setColor(Color(1, 0.5f, 0.5f));
    GameObject& right = element(engine, "Right", ui, {600, 0, 280, 700});
    right.addComponent<Image>().setColor(Color(0.9f, 0.9f, 0.1f));

    const TextureImage img = frame();
    // Screen rectangles (y up, as the frame's rows), a pixel inside each edge.
    auto inner = [](GameObject& o) {
        const Rect r = o.getComponent<RectTransform>()->rect();
        return std::array<int, 4>{int(r.x) + 2, int(r.y) + 2, int(r.xMax()) - 2, int(r.yMax()) - 2};
    };
    const auto l = inner(left), m = inner(middle), r = inner(right);
    EXPECT_EQ(distinctColours(img, l[0], l[1], l[2], l[3]), 1u) << "flat panel";
    EXPECT_EQ(distinctColours(img, r[0], r[1], r[2], r[3]), 1u) << "flat panel";
    const Rgb blue = at(img, (l[0] + l[2]) / 2, (l[1] + l[3]) / 2), yellow = at(img, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
    EXPECT_NEAR(blue.b, 204, 2) << str(blue);
    EXPECT_NEAR(yellow.r, 230, 2) << str(yellow);
    EXPECT_LT(yellow.b, 40) << str(yellow);
    // The checker's light and dark squares, tinted red.
    int light = 0, dark = 0;
    for (int y = m[1]; y < m[3]; y += 2)
        for (int x = m[0]; x < m[2]; x += 2) {
            const Rgb c = at(img, x, y);
            EXPECT_GE(c.r, c.g) << x << "," << y << " " << str(c);
            light += c.r > 200 && c.g > 90 && c.g < 140;
            dark += c.r < 60;
        }
    EXPECT_GT(light, 20);
    EXPECT_GT(dark, 20);
}

// Draws a white texture twice the size of its group; the group clips it.
struct GuiPainter : Component {
    void onGui(GuiEvent&) override {
        Ui& ui = engine().ui();
        ui.beginGroup({100, 50, 100, 100});
        ui.drawTexture({-50, -50, 200, 200}, "white");
        ui.endGroup();
    }
};

TEST_F(GlRendererTest, ImmediateModeCommandsDrawOnTopInsideTheirGroup) {
    camera(engine, {0, 0, -5}, {0, 0, 0}, Color::black());
    engine.createObject("Gui").addComponent<GuiPainter>();
    TextureImage window;
    driver.setBeforeSwap([&] { window = ScreenCapture::readPixels(0, 0, kWidth, kHeight); });
    ASSERT_TRUE(driver.step());
    ASSERT_TRUE(driver.step());
    ASSERT_FALSE(window.empty());
    // Group (100, 50)-(200, 150) top-down is y 90..190 from the bottom.
    EXPECT_EQ(brightness(at(window, 150, 140)), 255);
    EXPECT_EQ(brightness(at(window, 101, 91)), 255);
    EXPECT_EQ(brightness(at(window, 95, 140)), 0) << "left of the group";
    EXPECT_EQ(brightness(at(window, 150, 195)), 0) << "above the group";
    EXPECT_EQ(renderer->stats().guiCommands, 1);
}

TEST_F(GlRendererTest, MeshesUploadOncePerMeshAndFollowEdits) {
    topCamera();
    auto mesh = Mesh::box();
    auto mat = material("Grey", Color(0.5f, 0.5f, 0.5f));
    GameObject& a = meshObject(engine, "A", mesh, mat, {-1, 0, 0});
    GameObject& b = meshObject(engine, "B", mesh, mat, {1, 0, 0});
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(renderer->meshCache().uploads(), 1u);
    EXPECT_EQ(renderer->meshCache().size(), 1u);

    mesh->positions[0] += Vec3(0, 0.2f, 0);
    frame();
    EXPECT_EQ(renderer->meshCache().uploads(), 2u) << "an edited mesh is uploaded again";

    engine.destroy(a);
    engine.destroy(b);
    mesh.reset();
    frame();
    frame();
    EXPECT_EQ(renderer->meshCache().size(), 0u) << "a mesh nobody holds is released";
}

TEST_F(GlRendererTest, ScreenshotIsWrittenAtTheMultipliedSize) {
    camera(engine, {0, 3, -6}, {0, 0.5f, 0}, Color(0.4f, 0.6f, 0.9f));
    meshObject(engine, "Box", Mesh::box(), material("Red", Color(0.9f, 0.1f, 0.1f), "Unlit/Color"), {0, 0.5f, 0});
    engine.frame(1.0 / 60);
    const auto dir = std::filesystem::temp_directory_path() / ("overtake-shot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "shots" / "ScreenShot-1.png").string();

    ASSERT_TRUE(engine.render().captureScreenshot(path, 2));
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 2 * kWidth);
    EXPECT_EQ(h, 2 * kHeight);
    // Rows run top-down in the file: the sky is at the top, the box in the middle.
    const unsigned char* sky = pixels + (std::size_t(5) * w + 5) * 3;
    const unsigned char* box = pixels + (std::size_t(h / 2) * w + w / 2) * 3;
    EXPECT_NEAR(sky[0], 102, 2);
    EXPECT_NEAR(sky[2], 230, 2);
    EXPECT_NEAR(box[0], 230, 2);
    EXPECT_LT(box[1], 40);
    stbi_image_free(pixels);
    EXPECT_EQ(engine.app().screenWidth(), kWidth) << "the screen size is back after the capture";

    EXPECT_FALSE(engine.render().captureScreenshot((dir / "shots").string(), 1)) << "a folder is not a file";
    EXPECT_TRUE(engine.log().contains("Screen capture to"));
    std::filesystem::remove_all(dir);
}

// An outlined label: white glyphs ringed in black over the grey of a frame
// without cameras, about 30 and 14 pixels high (the canvas scales by a
// third here); without an outline, no black.
TEST_F(GlRendererTest, OutlinedLabelsRingTheirGlyphs) {
    GameObject& ui = canvas();
    auto& big = element(engine, "Big", ui, {10, 10, 400, 300}).addComponent<Text>("88");
    big.setFontSize(90);
    auto& small = element(engine, "Small", ui, {520, 10, 400, 150}).addComponent<Text>("88");
    small.setFontSize(42);
    struct Case {
        Color outline;
        bool ringed;
    };
    for (const Case& c : {Case{Color(0, 0, 0, 1), true}, Case{Color::clear(), false}}) {
        SCOPED_TRACE(c.ringed ? "outlined" : "plain");
        big.setOutline(c.outline);
        small.setOutline(c.outline);
        const TextureImage img = frame();
        for (int x0 : {0, 160}) {
            int white = 0, black = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = x0; x < x0 + 160; ++x) {
                    const int b = brightness(at(img, x, y));
                    white += b > 150;
                    black += b < 25;
                }
            EXPECT_GT(white, 10) << "x from " << x0;
            if (c.ringed)
                EXPECT_GT(black, white / 3) << "x from " << x0;
            else
                EXPECT_EQ(black, 0) << "x from " << x0;
        }
    }
}

// Quality levels: the 3D scene drawn at a fraction of the screen and scaled
// up (soft edges at Low), the interface at the screen's own size (crisp at
// every level), blob shadows and the sky's gradient above Low,
// multisampling at Ultra; an outlined label drawn with its outline, in one
// item, at every level.
TEST_F(GlRendererTest, QualityLevelsScaleTheSceneShadeUnderCarsAndKeepTheInterfaceSharp) {
    renderer->setRenderScaleOnSoftwareGl(true);
    topCamera();
    meshObject(engine, "Ground", Mesh::plane(40, 40), material("White", Color::white(), "Unlit/Color"), {0, 0, 0});
    // A black strip whose edge crosses a pixel column at a slant.
    GameObject& strip = meshObject(engine, "Strip", Mesh::box({3, 0.1f, 30}),
                                   material("Black", Color::black(), "Unlit/Color"), {-4.3f, 0.05f, 0});
    strip.transform().setEulerAngles({0, 7, 0});
    GameObject& car = engine.createObject("Car");
    car.transform().setPosition({2, 0, 0});
    car.addComponent<BlobShadow>().size = {2.5f, 2.5f};
    GameObject& ui = canvas();
    GameObject& bar = element(engine, "Bar", ui, {1100, 0, 180, 720});
    bar.addComponent<Image>().setColor(Color(1, 0, 0));
    auto& label = element(engine, "Label", bar, {20, 600, 150, 60}).addComponent<Text>("88");
    label.setOutline(Color(0, 0, 0, 1));

    // Pixels in a row around the strip that are neither black nor white.
    auto blends = [](const TextureImage& img, int y) {
        int n = 0;
        for (int x = 0; x < kWidth * 2 / 5; ++x) {
            const int b = brightness(at(img, x, y));
            n += b > 40 && b < 215;
        }
        return n;
    };
    struct Case {
        int level;
        int width, height;
    };
    int soft[4] = {};
    for (const Case& c : {Case{0, kWidth / 2, kHeight / 2}, Case{1, kWidth * 3 / 4, kHeight * 3 / 4},
                          Case{2, kWidth, kHeight}, Case{3, kWidth, kHeight}}) {
        SCOPED_TRACE("quality " + std::to_string(c.level));
        engine.app().setQualityLevel(c.level);
        const TextureImage img = frame();
        ASSERT_EQ(img.width, kWidth);
        EXPECT_EQ(renderer->stats().sceneWidth, c.width);
        EXPECT_EQ(renderer->stats().sceneHeight, c.height);
        EXPECT_EQ(renderer->stats().shadows, c.level > 0 ? 1 : 0);
        EXPECT_EQ(renderer->stats().interfaceItems, 2) << "the bar and the outlined label, one item each";
        const int edge = static_cast<int>(std::lround(bar.getComponent<RectTransform>()->rect().x));
        if (c.level == 3) {
            GLint samples = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &samples);
            if (samples >= 4) {
                EXPECT_EQ(renderer->stats().sceneSamples, 4);
            }
        } else {
            EXPECT_EQ(renderer->stats().sceneSamples, 0);
        }
        // Under the car (2 m right of the middle) the ground is shaded above Low; beside it, not.
        if (c.level > 0)
            EXPECT_LT(brightness(at(img, kWidth / 2 + kHeight / 5, kHeight / 2)), 200);
        else
            EXPECT_EQ(brightness(at(img, kWidth / 2 + kHeight / 5, kHeight / 2)), 255);
        EXPECT_EQ(brightness(at(img, kWidth / 2 + kHeight / 5, kHeight / 2 + kHeight / 4)), 255);
        // The interface bar's edge stays one pixel sharp.
        EXPECT_EQ(str(at(img, edge + 1, kHeight / 2)), "(255,0,0)");
        EXPECT_EQ(brightness(at(img, edge - 2, kHeight / 2)), 255);
        for (int y = 10; y < kHeight - 10; y += 20) soft[c.level] += blends(img, y);
    }
    EXPECT_EQ(soft[2], 0) << "at full size the 3D edge is a hard one";
    EXPECT_GT(soft[0], soft[2]) << "scaled up, the 3D edge softens";

    // A software GL draws at full size unless asked otherwise.
    renderer->setRenderScaleOnSoftwareGl(false);
    engine.app().setQualityLevel(0);
    frame();
    EXPECT_EQ(renderer->stats().sceneWidth, renderer->softwareGl() ? kWidth : kWidth / 2);
    EXPECT_FALSE(engine.log().contains("GL error"));
}

// The same shader sources on a desktop GL 3.3 core context (only the
// version line differs), which is what machines without GL ES get.
TEST(GlRendererCore, DrawsOnADesktopCoreContext) {
    if (!glfwInit()) GTEST_SKIP() << "no display";
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "core", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        GTEST_SKIP() << "no GL 3.3 core context";
    }
    glfwMakeContextCurrent(window);
    {
        Engine engine;
        engine.app().setScreenSize(kWidth, kHeight);
        GlRenderer renderer(engine);
        std::string error;
        ASSERT_TRUE(renderer.init(false, &error)) << error;
        engine.render().setBackend(&renderer);
        camera(engine, {0, 0, -5}, {0, 0, 0}, Color(0, 0, 1));
        meshObject(engine, "Box", Mesh::box(), material("Green", Color(0, 1, 0), "Unlit/Color"), {0, 0, 0});
        GameObject& label = engine.createObject("Label");
        label.transform().setPosition({-1.5f, 1.2f, -1});
        label.addComponent<TextMesh>().text = "core";
        engine.frame(1.0 / 60);
        const TextureImage img = renderer.renderToImage(kWidth, kHeight);
        ASSERT_FALSE(img.empty());
        const Rgb centre = at(img, kWidth / 2, kHeight / 2), corner = at(img, 2, 2);
        EXPECT_EQ(centre.g, 255) << str(centre);
        EXPECT_EQ(corner.b, 255) << str(corner);
        EXPECT_FALSE(engine.log().contains("GL error"));
        EXPECT_EQ(renderer.stats().textMeshes, 1);
        engine.render().setBackend(nullptr);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
}

}  // namespace
