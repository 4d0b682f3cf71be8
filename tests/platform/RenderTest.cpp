// Cameras and their conventions, visibility from camera frusta, materials,
// meshes, trails, particles and the backend hand-off.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "support/ExpectVec.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60;

using testsupport::expectVec;

// The camera gets no tag, so a test that needs it to be found as the main camera has to tag its
// object. With the default angles it looks along +z.
Camera& makeCamera(Engine& engine, const std::string& name, const Vec3& position, const Vec3& euler = Vec3(0)) {
    GameObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
}

// Records the visibility hooks of its object into a shared journal.
struct Watcher : Component {
    // Borrowed from the test, which owns the vector. It has to be alive whenever a visibility hook
    // can still run.
    std::vector<std::string>* journal;
    explicit Watcher(std::vector<std::string>& j) : journal(&j) {}
    // The object's name is part of the entry, so one comparison of the journal checks which
    // objects changed, in which direction and in what order.
    void onBecameVisible() override { journal->push_back(gameObject().name() + ":visible"); }
    void onBecameInvisible() override { journal->push_back(gameObject().name() + ":invisible"); }
};

// A unit box with a watcher, at a position.
GameObject& makeBox(Engine& engine, const std::string& name, const Vec3& position, std::vector<std::string>& j) {
    // The filter supplies the mesh whose bounds the renderer is tested with. Placed at z 10, the
    // box fills z from 9.5 to 10.5, and tests that compute view edges depend on that half unit.
    GameObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<MeshFilter>(Mesh::box());
    o.addComponent<MeshRenderer>();
    o.addComponent<Watcher>(j);
    return o;
}

}  // namespace

// ---------------------------------------------------------------- camera

TEST(RenderCamera, ViewAndProjectionFollowTheLeftHandedConventions) {
    Engine engine;  // 1280 x 720
    Camera& cam = makeCamera(engine, "cam", Vec3(1, 2, 3));
    // View space keeps x right, y up, z forward.
    expectVec(Vec3(cam.viewMatrix() * Vec4(1, 2, 13, 1)), Vec3(0, 0, 10));
    // The camera sits at (1, 2, 3) unturned, so the view matrix merely subtracts its position: (2,
    // 2, 3) becomes (1, 0, 0).
    expectVec(Vec3(cam.viewMatrix() * Vec4(2, 2, 3, 1)), Vec3(1, 0, 0));

    // A point straight ahead is in front and centred; behind is nowhere.
    expectVec(cam.worldToScreenPoint(Vec3(1, 2, 13)), Vec3(640, 360, 10), 1e-3f);
    EXPECT_TRUE(cam.frustum().contains(Vec3(1, 2, 13)));
    EXPECT_FALSE(cam.frustum().contains(Vec3(1, 2, -7)));
    // The point is 0.1 ahead of the camera, short of the near distance of 0.3. The next one is
    // 1001 ahead, past the far distance of 1000.
    EXPECT_FALSE(cam.frustum().contains(Vec3(1, 2, 3.1f))) << "nearer than the near plane";
    EXPECT_FALSE(cam.frustum().contains(Vec3(1, 2, 1004))) << "beyond the far plane";

    // Right is right, up is up; the vertical field of view reaches the top edge.
    EXPECT_GT(cam.worldToScreenPoint(Vec3(3, 2, 13)).x, 640.0f);
    EXPECT_LT(cam.worldToScreenPoint(Vec3(-1, 2, 13)).x, 640.0f);
    // Half of the 60 degree vertical view is 30 degrees, so 10 units ahead the view reaches
    // tan(30) * 10 = 5.77 up. That point must land on y 720, which also shows that screen y grows
    // upwards.
    const float top = std::tan(glm::radians(30.0f)) * 10;
    EXPECT_NEAR(cam.worldToScreenPoint(Vec3(1, 2 + top, 13)).y, 720.0f, 1e-2f);
    // The half width is the half height times the aspect: 5.77 * 1280 / 720 = 10.26 units at the
    // same distance, which maps to the right edge at x 1280.
    const float side = top * 1280.0f / 720.0f;
    EXPECT_NEAR(cam.worldToScreenPoint(Vec3(1 + side, 2, 13)).x, 1280.0f, 1e-2f);

    // Clip-space depth runs -1 at the near plane to 1 at the far plane.
    auto ndcZ = [&](float z) {
        // The argument is a distance from the camera, which stands at z 3. Clip coordinates have
        // to be divided by w before depth can be compared with the -1 to 1 range.
        const Vec4 c = cam.viewProjectionMatrix() * Vec4(1, 2, 3 + z, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcZ(0.3f), -1.0f, 1e-3f);
    EXPECT_NEAR(ndcZ(1000.0f), 1.0f, 1e-3f);
}

TEST(RenderCamera, ScreenRaysAndPointsAgreeForATurnedCamera) {
    Engine engine;
    // Both pitch and yaw are non-zero, so a mix-up in rotation order or a sign error would show,
    // which an unturned camera could hide.
    Camera& cam = makeCamera(engine, "cam", Vec3(5, 3, -2), Vec3(15, 40, 0));
    const Vec3 fwd = cam.transform().forward();

    const Ray centre = cam.screenPointToRay(Vec2(640, 360));
    expectVec(centre.direction, fwd);
    // Rays start on the near plane, 0.3 along the view direction, and not at the camera's own
    // position.
    expectVec(centre.origin, Vec3(5, 3, -2) + fwd * 0.3f);

    // Round trips through the screen for points on and off the axis.
    for (const Vec3 p : {Vec3(9, 1, 8), Vec3(20, 6, 10), Vec3(3, 4, 5)}) {
        const Vec3 s = cam.worldToScreenPoint(p);
        // Depth must be positive for the round trip to mean anything, as a point behind the camera
        // has no place on the screen.
        ASSERT_GT(s.z, 0.0f);
        // The z of the screen point carries the depth, which is what lets a 2D pixel be turned
        // back into one world point.
        expectVec(cam.screenToWorldPoint(s), p, 1e-3f);
        const Ray r = cam.screenPointToRay(Vec2(s));
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        // This is the spot on the ray's line closest to p, found by projecting p onto the
        // direction. It equals p just when the ray passes through p. The projection needs a
        // direction of length 1, which the line above checks.
        const Vec3 along = r.origin + r.direction * glm::dot(p - r.origin, r.direction);
        expectVec(along, p, 1e-3f);
    }
}

TEST(RenderCamera, AspectAndPixelsComeFromScreenAndViewport) {
    Engine engine;
    engine.app().setScreenSize(1000, 500);
    Camera& cam = makeCamera(engine, "cam", Vec3(0));
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    // The viewport is given in fractions of the screen. Half of 1000 pixels by the full 500 is a
    // square, so the aspect drops from 2 to 1.
    cam.viewport = Rect(0.5f, 0, 0.5f, 1);  // right half
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    EXPECT_EQ(cam.pixelRect(), Rect(500, 0, 500, 500));
    // Screen points are measured from the window's corner and not from the viewport's: the centre
    // of the right half is 500 + 250 = 750.
    expectVec(cam.worldToScreenPoint(Vec3(0, 0, 10)), Vec3(750, 250, 10), 1e-3f);
    expectVec(cam.screenPointToRay(Vec2(750, 250)).direction, Vec3(0, 0, 1));

    // A height of 0 would make the aspect a division by zero, so the camera is expected to fall
    // back to an aspect of 1.
    engine.app().setScreenSize(800, 0);  // minimised: stays finite
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    // The element [0][0] is the horizontal scale, which depends on the aspect and would be the
    // first to turn infinite or NaN.
    EXPECT_TRUE(std::isfinite(cam.projectionMatrix()[0][0]));
}

// A horizontal minimum widens only views too narrow for it (portrait windows);
// a wide one keeps its vertical angle to the bit.
TEST(RenderCamera, HorizontalMinimumWidensOnlyNarrowViews) {
    Engine engine;
    auto& cam = engine.createObject("Main Camera").addComponent<Camera>();
    cam.fieldOfView = 30;
    struct Case {
        int width, height;
        float minimum, vertical;
    };
    // At 1280x720 a vertical 30 degrees already shows about 50.9 across, more than 46, so nothing
    // changes. At 720x1280 half of 46 degrees is 0.4014 rad; its tangent 0.4245 times 1280 / 720
    // gives 0.7546, and so a vertical angle of about 74.1. In a square window both angles are
    // equal, hence 46. A minimum of 0 turns the widening off.
    for (const Case& c : {Case{1280, 720, 46, 30}, Case{1280, 720, 0, 30}, Case{720, 1280, 0, 30},
                          Case{720, 1280, 46, 2 * std::atan(std::tan(0.4014257f) * 1280.0f / 720) * 57.29578f},
                          Case{1000, 1000, 46, 46}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " min " + std::to_string(c.minimum));
        engine.app().setScreenSize(c.width, c.height);
        cam.minHorizontalFieldOfView = c.minimum;
        // The cases that must stay unwidened are compared exactly, so even a harmless-looking trip
        // through tan and atan would fail here.
        if (c.vertical == 30) {
            EXPECT_EQ(cam.verticalFieldOfView(), 30.0f);
        } else {
            EXPECT_NEAR(cam.verticalFieldOfView(), c.vertical, 1e-3f);
        }
        // What the view shows across at the screen's edge matches the angle it uses.
        const Vec3 edge = cam.screenPointToRay(Vec2(static_cast<float>(c.width), c.height * 0.5f)).direction;
        // The ray runs through the middle of the right edge, and the camera is not turned, so x /
        // z is the tangent of half the horizontal angle.
        const float across = 2 * std::atan(edge.x / edge.z) * 57.29578f;
        if (c.minimum > 0) {
            // A lower bound and not an equality, since wide windows show more than the minimum.
            EXPECT_GE(across, c.minimum - 1e-3f);
        }
    }
}

TEST(RenderCamera, OrthographicRaysAreParallel) {
    Engine engine;
    engine.app().setScreenSize(800, 400);
    Camera& cam = makeCamera(engine, "ui", Vec3(0, 0, -10));
    cam.orthographic = true;
    // The size is half the height of the view. The 800x400 screen has an aspect of 2, which makes
    // the half width 4.
    cam.orthographicSize = 2;  // 4 high, 8 wide
    const Ray r = cam.screenPointToRay(Vec2(800, 400));
    expectVec(r.direction, Vec3(0, 0, 1));
    // The top right pixel is 4 right and 2 up of the axis. The ray starts on the near plane, at
    // -10 + 0.3 = -9.7.
    expectVec(r.origin, Vec3(4, 2, -9.7f));
    // Depth is still the distance from the camera, 50 + 10 = 60, although it has no effect on x
    // and y in a parallel view.
    expectVec(cam.worldToScreenPoint(Vec3(-4, -2, 50)), Vec3(0, 0, 60), 1e-3f);

    // A floor on the half width: a wide view keeps its height, a tall one grows to keep the width.
    cam.minOrthographicHalfWidth = 4;
    // Half height 2 times aspect 2 already gives the required half width of 4.
    EXPECT_FLOAT_EQ(cam.shownOrthographicSize(), 2);
    engine.app().setScreenSize(400, 800);
    // The aspect is now 0.5, so a half width of 4 needs a half height of 4 / 0.5 = 8.
    EXPECT_FLOAT_EQ(cam.shownOrthographicSize(), 8);  // 16 high, 8 wide
    expectVec(cam.screenPointToRay(Vec2(400, 800)).origin, Vec3(4, 8, -9.7f));
    expectVec(cam.worldToScreenPoint(Vec3(4, 8, 0)), Vec3(400, 800, 10), 1e-3f);
}

TEST(RenderCamera, MainCameraIsTheFirstEnabledTaggedOnAnActiveObject) {
    Engine engine;
    EXPECT_EQ(engine.render().mainCamera(), nullptr);
    Camera& untagged = makeCamera(engine, "plain", Vec3(0));
    Camera& off = makeCamera(engine, "off", Vec3(0));
    Camera& hidden = makeCamera(engine, "hidden", Vec3(0));
    Camera& second = makeCamera(engine, "second", Vec3(0));
    // The tag belongs to the object and not to the camera. All three carry it, and the two
    // unusable ones were created first, so the search has to skip past them.
    for (Camera* c : {&off, &hidden, &second}) c->gameObject().setTag("MainCamera");
    off.setEnabled(false);
    hidden.gameObject().setActive(false);
    EXPECT_EQ(engine.render().mainCamera(), &second);
    second.gameObject().setActive(false);
    // With no usable tagged camera left the answer is null. The untagged camera, though still
    // enabled, is not taken as a substitute.
    EXPECT_EQ(engine.render().mainCamera(), nullptr);
    // The list leaves out disabled cameras and those on inactive objects, but does not ask for a
    // tag.
    EXPECT_EQ(engine.render().cameras(), (std::vector<Camera*>{&untagged}));
}

TEST(RenderCamera, CamerasAreListedInDepthOrder) {
    Engine engine;
    Camera& ui = makeCamera(engine, "ui", Vec3(0));
    Camera& world = makeCamera(engine, "world", Vec3(0));
    Camera& overlay = makeCamera(engine, "overlay", Vec3(0));
    ui.depth = 1;
    world.depth = -1;
    overlay.depth = 1;
    // Lower depth comes first. The two cameras at depth 1 keep the order in which they were
    // created, so the sort has to be stable.
    EXPECT_EQ(engine.render().cameras(), (std::vector<Camera*>{&world, &ui, &overlay}));
}

// ---------------------------------------------------------------- visibility

TEST(RenderVisibility, ReportsEachChangeOnceAsARendererMovesOutAndBack) {
    // Declared before the engine and so destroyed after it, which keeps the watchers' pointer
    // valid for as long as their objects exist.
    std::vector<std::string> j;
    Engine engine;
    makeCamera(engine, "cam", Vec3(0));
    GameObject& box = makeBox(engine, "box", Vec3(0, 0, 10), j);
    makeBox(engine, "away", Vec3(0, 0, -10), j);  // never seen: starts invisible silently
    auto* r = box.getComponent<MeshRenderer>();
    // Visibility is worked out during a frame. Until the first one a renderer counts as invisible,
    // even if it stands in front of a camera.
    EXPECT_FALSE(r->isVisible());

    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"box:visible"}));
    EXPECT_TRUE(r->isVisible());
    engine.frame(kFrame);
    // The box was already visible, so a second frame with no change adds no entry.
    EXPECT_EQ(j.size(), 1u);

    // Sliding sideways: the box stays visible while any part of it is in view
    // (its far left edge meets the right side of the view at this x).
    const float reach = std::tan(glm::radians(30.0f)) * 1280.0f / 720.0f * 10.5f + 0.5f;
    // At the box's far face, 10.5 away, the view reaches about 10.78 to the side. Adding the half
    // width of 0.5 puts the limit for the centre at about 11.28, and the test steps 0.05 to either
    // side of it.
    box.transform().setPosition(Vec3(reach - 0.05f, 0, 10));
    engine.frame(kFrame);
    EXPECT_EQ(j.size(), 1u);
    box.transform().setPosition(Vec3(reach + 0.05f, 0, 10));
    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"box:visible", "box:invisible"}));
    EXPECT_FALSE(r->isVisible());
    // A frame spent out of view must not report the loss again, so the final journal has a single
    // invisible entry.
    engine.frame(kFrame);
    box.transform().setPosition(Vec3(0, 0, 5));
    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"box:visible", "box:invisible", "box:visible"}));
}

TEST(RenderVisibility, InvisibleOnlyWhenNoCameraSeesIt) {
    std::vector<std::string> j;
    Engine engine;
    makeCamera(engine, "front", Vec3(0));
    Camera& back = makeCamera(engine, "back", Vec3(0), Vec3(0, 180, 0));
    GameObject& box = makeBox(engine, "box", Vec3(0, 0, 10), j);
    engine.frame(kFrame);
    // The move happens between two frames. Visibility is the union over the cameras, so a renderer
    // handed from one view to another keeps its state and no hook runs.
    box.transform().setPosition(Vec3(0, 0, -10));  // leaves one view for the other
    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"box:visible"}));

    // The mask has one bit for each layer, and clearing bit 3 makes this camera skip layer 3. The
    // front camera still accepts that layer, but the box is behind it.
    back.cullingMask = ~(1u << 3);
    box.getComponent<MeshRenderer>()->layer = 3;  // the back camera no longer takes it
    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"box:visible", "box:invisible"}));

    box.getComponent<MeshRenderer>()->layer = 0;
    engine.frame(kFrame);
    // The front camera stays enabled but looks the other way. A frame with at least one camera
    // does update the states, unlike a frame with none.
    back.setEnabled(false);
    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"box:visible", "box:invisible", "box:visible", "box:invisible"}));
}

TEST(RenderVisibility, NoCameraChangesNothing) {
    std::vector<std::string> j;
    Engine engine;
    GameObject& box = makeBox(engine, "box", Vec3(0, 0, 10), j);
    engine.frame(kFrame);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(box.getComponent<MeshRenderer>()->isVisible());

    Camera& cam = makeCamera(engine, "cam", Vec3(0));
    engine.frame(kFrame);
    engine.destroyImmediate(cam.gameObject());  // the last camera goes: states stay
    // This spot is behind where the camera was. With no camera left no judgement is made, so the
    // box keeps its last state and no hook runs.
    box.transform().setPosition(Vec3(0, 0, -50));
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"box:visible"}));
    EXPECT_TRUE(box.getComponent<MeshRenderer>()->isVisible());
}

TEST(RenderVisibility, DisabledOrHiddenRendererStopsBeingVisible) {
    std::vector<std::string> j;
    Engine engine;
    makeCamera(engine, "cam", Vec3(0));
    GameObject& a = makeBox(engine, "a", Vec3(0, 0, 10), j);
    GameObject& b = makeBox(engine, "b", Vec3(0, 0, 12), j);
    engine.frame(kFrame);
    // Drops the two entries from the first frame, so the checks below see the later changes alone.
    j.clear();

    // Disabling just the renderer leaves the object and its watcher active, so the watcher still
    // hears of the change.
    a.getComponent<MeshRenderer>()->setEnabled(false);
    b.setActive(false);  // its components are inactive: no hook reaches them
    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"a:invisible"}));
    // The flag is reset even though no hook could report it.
    EXPECT_FALSE(b.getComponent<MeshRenderer>()->isVisible());

    a.getComponent<MeshRenderer>()->setEnabled(true);
    b.setActive(true);
    engine.frame(kFrame);
    // Since b's state was reset while it was hidden, showing it counts as a new change. Its
    // journal therefore has a visible entry with no invisible one before it.
    EXPECT_EQ(j, (std::vector<std::string>{"a:invisible", "a:visible", "b:visible"}));
}

TEST(RenderVisibility, HooksMayDestroyObjectsDuringThePass) {
    // Destroys its own object and the next watched object when it leaves view.
    struct Wrecker : Component {
        // A checked handle: it tests false once its object has been destroyed, as the expectations
        // below rely on for the outer handles too.
        Ref<GameObject> other;
        void onBecameInvisible() override {
            if (other) engine().destroyImmediate(*other);
            // This destroys the component that is running, so it has to stay the last statement;
            // touching a member after it would be use of a dead object.
            engine().destroyImmediate(gameObject());
        }
    };
    struct Deferred : Component {
        void onBecameInvisible() override { engine().destroy(gameObject()); }
    };
    std::vector<std::string> j;
    Engine engine;
    Camera& cam = makeCamera(engine, "cam", Vec3(0));
    // Built by hand and not with makeBox, because the wrecker has to be added before the watcher
    // for its hook to run first.
    GameObject& first = engine.createObject("first");
    first.transform().setPosition(Vec3(0, 0, 10));
    first.addComponent<MeshFilter>(Mesh::box());
    first.addComponent<MeshRenderer>();
    auto& wrecker = first.addComponent<Wrecker>();
    first.addComponent<Watcher>(j);  // after the wrecker: its object is gone by then
    GameObject& victim = makeBox(engine, "victim", Vec3(1, 0, 10), j);
    wrecker.other = &victim;
    GameObject& later = makeBox(engine, "later", Vec3(-1, 0, 10), j);
    later.addComponent<Deferred>();
    // Plain references would dangle after the destruction, so the checks afterwards go through
    // handles.
    Ref<GameObject> firstRef(first), victimRef(victim), laterRef(later);

    engine.frame(kFrame);
    j.clear();
    cam.transform().setEulerAngles(Vec3(0, 180, 0));  // everything leaves view at once
    engine.frame(kFrame);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(victimRef);
    // The first watcher dies before its turn and the victim dies before its own hook is reached.
    // The pass must skip both and still get to the object after them.
    EXPECT_EQ(j, (std::vector<std::string>{"later:invisible"}));
    EXPECT_TRUE(laterRef) << "a deferred destroy takes effect next frame";
    engine.frame(kFrame);
    EXPECT_FALSE(laterRef);
}

TEST(RenderVisibility, TextMeshBoundsFollowTextSizeAndAnchor) {
    Engine engine;
    GameObject& o = engine.createObject("label");
    auto& t = o.addComponent<TextMesh>();
    t.text = "+250\nok";
    t.fontSize = 20;
    t.characterSize = 0.5f;  // one line is 1 unit tall, a character 0.55 wide
    struct Case {
        TextAnchor anchor;
        Bounds expected;
    };
    // The widest line sets the width: "+250" has 4 characters of 0.55 each, which is 2.2. The two
    // lines together are 2 units tall.
    const float w = 4 * 0.55f;
    // The anchor names the point of the text box that sits on the object's origin. With UpperLeft
    // the text runs right and down from it, with LowerRight left and up.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {Vec3(0, -2, 0), Vec3(w, 0, 0)}},
        {TextAnchor::MiddleCenter, {Vec3(-w / 2, -1, 0), Vec3(w / 2, 1, 0)}},
        {TextAnchor::LowerRight, {Vec3(-w, 0, 0), Vec3(0, 2, 0)}},
    };
    for (const Case& c : cases) {
        t.anchor = c.anchor;
        expectVec(t.localBounds().min, c.expected.min);
        expectVec(t.localBounds().max, c.expected.max);
    }
    // Scale and position carry into the world box.
    o.transform().setPosition(Vec3(10, 0, 5));
    o.transform().setLocalScale(Vec3(2, 2, 2));
    t.anchor = TextAnchor::UpperLeft;
    // The local corner (0, -2, 0) is doubled to (0, -4, 0) and then moved by (10, 0, 5).
    expectVec(t.worldBounds()->min, Vec3(10, -4, 5));
    expectVec(t.worldBounds()->max, Vec3(10 + 2 * w, 0, 5));
    // The measured box is kept: each field it depends on, changed after a read, measures again.
    const std::function<void()> changes[] = {
        [&] { t.text = "+2500\nok"; }, [&] { t.fontSize = 40; }, [&] { t.characterSize = 1.0f; },
        [&] { t.lineSpacing = 2.0f; },   [&] { t.anchor = TextAnchor::LowerRight; },
    };
    // The changes add up and are not undone. Each one is compared with the box read just before
    // it, and that read is what makes sure a kept box exists to go stale.
    for (const auto& change : changes) {
        const Bounds was = t.localBounds();
        change();
        EXPECT_NE(t.localBounds(), was);
    }

    // A label whose origin is out of view is still seen when its text reaches in.
    std::vector<std::string> j;
    makeCamera(engine, "cam", Vec3(0));
    const float edge = std::tan(glm::radians(30.0f)) * 10 * 1280.0f / 720.0f;
    GameObject& side = engine.createObject("side");
    // The view's edge is at about 10.26 for this distance, so the label's origin lies 1 unit
    // outside it.
    side.transform().setPosition(Vec3(edge + 1, 0, 10));
    auto& st = side.addComponent<TextMesh>();
    side.addComponent<Watcher>(j);
    st.text = "x";
    // From this anchor the text runs right, further away from the view. With MiddleRight it runs
    // left from the same origin and crosses the edge.
    st.anchor = TextAnchor::MiddleLeft;
    engine.frame(kFrame);
    EXPECT_TRUE(j.empty());
    st.anchor = TextAnchor::MiddleRight;
    st.text = "a long line of text";
    engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"side:visible"}));
}

// ---------------------------------------------------------------- materials

TEST(RenderMaterial, InstanceIsClonedOnceAndSharedStaysUntouched) {
    Engine engine;
    auto paint = std::make_shared<Material>("Car1_Red");
    paint->setColor(Color::red());
    auto& a = engine.createObject("a").addComponent<MeshRenderer>(paint);
    auto& b = engine.createObject("b").addComponent<MeshRenderer>(paint);

    EXPECT_EQ(a.sharedMaterial(), paint);
    // The first call clones the shared material and puts the clone into the slot, so
    // sharedMaterial() returns the clone from then on. Renderer b still holds the original.
    std::shared_ptr<Material> mine = a.material();
    EXPECT_NE(mine, paint);
    EXPECT_EQ(mine->name, "Car1_Red");
    EXPECT_EQ(a.material(), mine) << "cloned only once";
    EXPECT_EQ(a.sharedMaterial(), mine);
    mine->setColor(Color::green());
    mine->setFloat("_Metallic", 0);
    EXPECT_EQ(paint->color(), Color::red());
    EXPECT_FALSE(paint->hasProperty("_Metallic"));
    EXPECT_EQ(b.sharedMaterial(), paint);

    // Writing back the list keeps our copies ours; a new shared one is copied afresh.
    auto glass = std::make_shared<Material>("Glass");
    std::vector<std::shared_ptr<Material>> list = a.materials();
    list.push_back(glass);
    // The renderer has to remember which materials are its own clones. Otherwise writing the list
    // back would have the next read clone them again, and mine would no longer be in use.
    a.setMaterials(list);
    EXPECT_EQ(a.material(), mine);
    std::vector<std::shared_ptr<Material>> inst = a.materials();
    ASSERT_EQ(inst.size(), 2u);
    EXPECT_EQ(inst[0], mine);
    EXPECT_NE(inst[1], glass);
    EXPECT_EQ(a.materials()[1], inst[1]);
    // Assigning a shared material replaces the renderer's own clone, so the next material() call
    // has to make a copy again and must not hand out paint.
    a.setSharedMaterial(paint);
    EXPECT_NE(a.material(), paint);

    // A renderer without slots gets a default material rather than nothing.
    auto& empty = engine.createObject("empty").addComponent<MeshRenderer>();
    // Read this before calling material(), since that call creates a default material and fills
    // slot 0 with it.
    EXPECT_EQ(empty.sharedMaterial(), nullptr);
    ASSERT_NE(empty.material(), nullptr);
    EXPECT_EQ(empty.materialCount(), 1u);
}

TEST(RenderMaterial, PropertiesHaveDefaultsAndClonesAreDeep) {
    Material m("Road");
    EXPECT_EQ(m.color(), Color::white());
    // The default is the caller's: an unset float returns the second argument.
    EXPECT_FLOAT_EQ(m.getFloat("_Glossiness", 0.5f), 0.5f);
    EXPECT_EQ(m.textureOffset(), Vec2(0, 0));
    EXPECT_EQ(m.textureScale("_DetailTex"), Vec2(1, 1));
    m.setMainTexture("asphalt");
    // Offsets are stored for each texture name, so the one for "_BumpMap" below must leave this
    // one alone.
    m.setTextureOffset("_MainTex", Vec2(0.5f, 2));
    m.setTextureOffset("_BumpMap", Vec2(1, 0));
    m.setColor("_EmissionColor", Color::yellow());
    m.enableKeyword("_EMISSION");
    EXPECT_EQ(m.textureOffset("_MainTex"), Vec2(0.5f, 2));
    EXPECT_EQ(m.textureOffset("_BumpMap"), Vec2(1, 0));
    EXPECT_TRUE(m.hasProperty("_MainTex"));
    EXPECT_TRUE(m.hasProperty("_EmissionColor"));

    auto copy = m.clone();
    // Offsets, keywords and floats are changed in the copy in turn, and the original is then
    // checked for each, so sharing any of these containers would show.
    copy->setTextureOffset("_MainTex", Vec2(9, 9));
    copy->disableKeyword("_EMISSION");
    copy->setFloat("_Metallic", 1);
    EXPECT_EQ(copy->mainTexture(), "asphalt");
    EXPECT_EQ(copy->getColor("_EmissionColor"), Color::yellow());
    EXPECT_EQ(m.textureOffset("_MainTex"), Vec2(0.5f, 2));
    EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(m.hasProperty("_Metallic"));
}

// ---------------------------------------------------------------- meshes and bounds

TEST(RenderMesh, BuildersHaveBoundsAndOutwardClockwiseFaces) {
    auto box = Mesh::box(Vec3(2, 4, 6));
    // The argument is the full size, so the bounds reach half of it to each side: 2, 4, 6 gives 1,
    // 2, 3.
    EXPECT_EQ(box->bounds(), (Bounds{Vec3(-1, -2, -3), Vec3(1, 2, 3)}));
    auto plane = Mesh::plane(10, 20);
    EXPECT_EQ(plane->bounds(), (Bounds{Vec3(-5, 0, -10), Vec3(5, 0, 10)}));
    for (const auto& mesh : {box, plane}) {
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        EXPECT_EQ(mesh->subMesh(0).indexCount, mesh->indices.size());
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vec3 p0 = mesh->positions[mesh->indices[i]];
            const Vec3 p1 = mesh->positions[mesh->indices[i + 1]];
            const Vec3 p2 = mesh->positions[mesh->indices[i + 2]];
            // The normal of the first corner stands for the whole triangle, which works because
            // the faces of a box and a plane are flat.
            const Vec3 n = mesh->normals[mesh->indices[i]];
            // Left-handed: a clockwise triangle's cross product faces the viewer.
            EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), n), 0.0f) << mesh->name << " triangle " << i / 3;
            // Both meshes are centred on the origin, so an outward normal points the same way as
            // the triangle's centre. The plane passes through the origin, giving exactly 0, which
            // is why equality is allowed.
            EXPECT_GE(glm::dot((p0 + p1 + p2) / 3.0f, n), 0.0f) << mesh->name << " normal points out";
        }
    }
}

TEST(RenderMesh, WorldBoundsFollowTheTransform) {
    Engine engine;
    GameObject& parent = engine.createObject("parent");
    parent.transform().setPosition(Vec3(10, 0, 0));
    parent.transform().setLocalScale(Vec3(2, 2, 2));
    GameObject& o = engine.createObject("car", &parent);
    o.transform().setLocalPosition(Vec3(0, 0, 5));
    o.transform().setLocalEulerAngles(Vec3(0, 90, 0));
    o.addComponent<MeshFilter>(Mesh::box(Vec3(2, 1, 4)));
    auto& r = o.addComponent<MeshRenderer>();
    // The half sizes (1, 0.5, 2) become (2, 0.5, 1) after the turn and (4, 1, 2) after the
    // doubling. The parent's scale also doubles the local offset of 5, so the centre is (10, 0,
    // 10).
    const Bounds b = *r.worldBounds();  // turned a quarter: 4 along x, 2 along z, doubled
    expectVec(b.min, Vec3(6, -1, 8));
    expectVec(b.max, Vec3(14, 1, 12));

    // No mesh: a point where the object is.
    auto& bare = engine.createObject("bare").addComponent<MeshRenderer>();
    bare.transform().setPosition(Vec3(1, 2, 3));
    EXPECT_EQ(*bare.worldBounds(), Bounds::fromPoint(Vec3(1, 2, 3)));
}

TEST(RenderMesh, KeptBoundsFollowAMovedParentAChangedMeshAndTheFilter) {
    Engine engine;
    GameObject& parent = engine.createObject("parent");
    GameObject& o = engine.createObject("car", &parent);
    o.transform().setLocalPosition(Vec3(0, 0, 5));
    auto& filter = o.addComponent<MeshFilter>(Mesh::box(Vec3(2)));
    auto& r = o.addComponent<MeshRenderer>();
    const std::shared_ptr<Mesh> edited = Mesh::box(Vec3(2));
    // Each step changes one thing after the bounds were read and kept.
    struct Step {
        const char* name;
        std::function<void()> change;
        Bounds expected;
    };
    // The steps build on each other, so their order matters. After the turn the child's offset of
    // 5 along z points along +x, giving a centre at x 15; the scale of 2 then moves it to 20. From
    // there on local z maps to world +x and local x to world -z, both doubled.
    const Step steps[] = {
        {"as built", [] {}, {Vec3(-1, -1, 4), Vec3(1, 1, 6)}},
        {"parent moves", [&] { parent.transform().setPosition(Vec3(10, 0, 0)); }, {Vec3(9, -1, 4), Vec3(11, 1, 6)}},
        {"parent turns a quarter", [&] { parent.transform().setEulerAngles(Vec3(0, 90, 0)); },
         {Vec3(14, -1, -1), Vec3(16, 1, 1)}},
        {"parent scales", [&] { parent.transform().setLocalScale(Vec3(2)); }, {Vec3(18, -2, -2), Vec3(22, 2, 2)}},
        {"child moves back", [&] { o.transform().setLocalPosition(Vec3(0)); }, {Vec3(8, -2, -2), Vec3(12, 2, 2)}},
        {"another mesh", [&] { filter.mesh = edited; }, {Vec3(8, -2, -2), Vec3(12, 2, 2)}},
        {"the mesh's bounds change", [&] { edited->setBounds({Vec3(0), Vec3(1)}); }, {Vec3(10, 0, -2), Vec3(12, 2, 0)}},
        {"the mesh's positions change",
         [&] {
             // Writing the positions directly does not go through the bounds, so they have to be
             // recalculated. The local z range 0 to 3 becomes x 10 to 16 in the world.
             edited->positions = {Vec3(0), Vec3(0, 0, 3)};
             edited->recalculateBounds();
         },
         {Vec3(10, 0, 0), Vec3(16, 0, 0)}},
        {"no mesh", [&] { filter.mesh = nullptr; }, Bounds::fromPoint(Vec3(10, 0, 0))},
        {"the filter dies",
         [&] {
             // The mesh is put back first, so the point expected afterwards comes from the missing
             // filter and not from an empty mesh. Once the filter is destroyed its reference
             // dangles, and later steps must not use it.
             filter.mesh = edited;
             engine.destroyImmediate(filter);
         },
         Bounds::fromPoint(Vec3(10, 0, 0))},
        {"a new filter", [&] { o.addComponent<MeshFilter>(Mesh::box(Vec3(1))); },
         {Vec3(9, -1, -1), Vec3(11, 1, 1)}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const Bounds b = *r.worldBounds();
        expectVec(b.min, step.expected.min);
        expectVec(b.max, step.expected.max);
        // The second read has to match exactly, whether it is served from the kept value or
        // computed again.
        EXPECT_EQ(b, *r.worldBounds()) << "read again";
    }
}

// ---------------------------------------------------------------- trails and particles

TEST(RenderTrail, RecordsMovementAndDropsExpiredPoints) {
    Engine engine;
    GameObject& o = engine.createObject("skid");
    auto& trail = o.addComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.5f;

    for (int i = 0; i < 3; ++i) engine.frame(kFrame);
    EXPECT_EQ(trail.positionCount(), 1u) << "a still object leaves one point";

    for (int i = 1; i <= 12; ++i) {
        // A step of 0.25 reaches the minimum distance of 0.5 on each second frame. Both numbers
        // are exact in binary, so no rounding can delay a point.
        o.transform().setPosition(Vec3(0, 0, 0.25f * i));  // a point every second frame
        engine.frame(kFrame);
    }
    std::vector<Vec3> ps = trail.positions();
    // Points lie at z 0, 0.5 and so on up to 3, which makes 7. Just 15 frames, or 0.25 s, have
    // passed, so none has expired yet.
    ASSERT_EQ(ps.size(), 7u);
    expectVec(ps.front(), Vec3(0, 0, 0));
    expectVec(ps.back(), Vec3(0, 0, 3));
    for (std::size_t i = 1; i < ps.size(); ++i) EXPECT_GT(ps[i].z, ps[i - 1].z) << "oldest first";

    // Stop emitting: everything recorded expires within `time`.
    trail.emitting = false;
    for (int i = 0; i < 20; ++i) {
        // The object keeps moving while emission is off, which shows that movement alone adds no
        // points.
        o.transform().translate(Vec3(0, 0, 1));
        engine.frame(kFrame);
    }
    ps = trail.positions();
    // The point at z 0.5 is now 30 frames old and has reached the limit of 0.5 s. The one at z 1
    // is 28 frames old, so the points from z 1 to z 3 are left.
    ASSERT_EQ(ps.size(), 5u) << "points younger than 0.5 s remain";
    expectVec(ps.front(), Vec3(0, 0, 1));
    for (int i = 0; i < 20; ++i) engine.frame(kFrame);
    EXPECT_EQ(trail.positionCount(), 0u);
    // An empty trail has no bounds at all, rather than a box at the object's position.
    EXPECT_FALSE(trail.worldBounds().has_value());

    // Shown again: a fresh trail, not a streak from where it was hidden.
    trail.emitting = true;
    engine.frame(kFrame);
    // Hidden, moved and shown without a frame in between, so the old point has to be dropped by
    // the switch itself and not by a later update.
    o.setActive(false);
    o.transform().setPosition(Vec3(50, 0, 0));
    o.setActive(true);
    engine.frame(kFrame);
    ASSERT_EQ(trail.positionCount(), 1u);
    expectVec(trail.positions()[0], Vec3(50, 0, 0));
}

TEST(RenderParticles, EmitAtTheirRateLiveTheirLifetimeAndRepeatPerSeed) {
    // Each call builds its own engine from the given seed and returns the particle positions after
    // one second, so runs can be compared without sharing state.
    auto run = [](std::uint32_t seed) {
        EngineConfig cfg;
        cfg.seed = seed;
        Engine engine(std::move(cfg));
        GameObject& o = engine.createObject("flame");
        o.transform().setEulerAngles(Vec3(0, 90, 0));  // forward is +x
        auto& p = o.addComponent<ParticleEmitter>();
        p.emissionRate = 30;
        p.lifetime = 0.5f;
        p.startSpeed = 2;
        p.coneAngle = 10;
        EXPECT_TRUE(p.isPlaying()) << "plays on awake";
        for (int i = 0; i < 60; ++i) engine.frame(kFrame);
        // At 30 a second and a life of 0.5 s, about 15 particles are alive at once. The margin of
        // 1 covers births and deaths that fall on a frame boundary.
        EXPECT_NEAR(static_cast<double>(p.particleCount()), 15.0, 1.0);
        for (const auto& q : p.particles()) {
            // The angle is measured from the axis, here +x. A speed of 2 at 10 degrees off the
            // axis leaves at least 2 * cos(10) = 1.97 along it.
            EXPECT_GT(q.velocity.x, 2 * std::cos(glm::radians(10.0f)) - 1e-4f) << "inside the cone";
            EXPECT_LT(q.age, 0.5f);
        }
        // Copied before the emitter is stopped, because the particles are gone by the time the
        // function returns.
        std::vector<Vec3> out;
        for (const auto& q : p.particles()) out.push_back(q.position);
        p.stop();
        // Stopping ends emission but lets living particles finish. The youngest needs 0.5 s, and
        // 31 frames are just over that.
        for (int i = 0; i < 31; ++i) engine.frame(kFrame);
        EXPECT_EQ(p.particleCount(), 0u);
        EXPECT_FALSE(p.isAlive());
        p.emit(5);
        EXPECT_EQ(p.particleCount(), 5u) << "a burst while stopped";
        return out;
    };
    const std::vector<Vec3> a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    // The tolerance is 0: equal seeds must repeat the positions exactly, not just closely.
    for (std::size_t i = 0; i < a.size(); ++i) expectVec(a[i], b[i], 0);
    EXPECT_NE(a.front(), c.front()) << "another seed, other directions";
}

TEST(RenderParticles, HiddenEmitterClearsAndRestartsWhenShown) {
    std::vector<std::string> j;
    Engine engine;
    makeCamera(engine, "cam", Vec3(0));
    GameObject& o = engine.createObject("flame");
    o.transform().setPosition(Vec3(0, 0, 10));
    auto& p = o.addComponent<ParticleEmitter>();
    o.addComponent<Watcher>(j);
    // Without speed the particles stay at z 10 in front of the camera, so they cannot drift out of
    // view during the test.
    p.startSpeed = 0;
    engine.frame(kFrame);
    EXPECT_TRUE(j.empty()) << "no particle yet, nothing to see";
    for (int i = 0; i < 10; ++i) engine.frame(kFrame);
    EXPECT_EQ(j, (std::vector<std::string>{"flame:visible"}));
    o.setActive(false);
    // No frame has run since the object was hidden, so the particles are cleared by the
    // deactivation itself.
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isPlaying());
    o.setActive(true);
    // Showing the object starts emission again without a call to play it.
    EXPECT_TRUE(p.isPlaying());
}

// ---------------------------------------------------------------- backend

TEST(RenderBackendHook, DrawAndCaptureGoThroughTheBackend) {
    struct Fake : RenderBackend {
        int frames = 0;
        std::size_t renderersSeen = 0;
        bool canCapture = false;
        std::string path;
        int superSize = 0;
        void render(RenderWorld& w) override {
            ++frames;
            // Counts what the world offers at draw time. The light is kept in a list of its own,
            // so one box and one sun give 1 here.
            renderersSeen = w.renderers().size();
        }
        bool supportsCapture() const override { return canCapture; }
        bool captureScreenshot(const std::string& p, int s) override {
            path = p;
            superSize = s;
            return true;
        }
    };
    Engine engine;
    engine.createObject("box").addComponent<MeshRenderer>();
    engine.createObject("sun").addComponent<Light>().type = LightType::Directional;
    // With no backend the request fails, and the path goes into the log so that the failed shot
    // can be identified.
    EXPECT_FALSE(engine.render().captureScreenshot("shot.png"));
    EXPECT_TRUE(engine.log().contains("shot.png"));
    engine.frame(kFrame);  // no backend: drawing is a no-op

    Fake fake;
    // The world keeps a plain pointer and does not own the backend.
    engine.render().setBackend(&fake);
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_EQ(fake.frames, 2);
    EXPECT_EQ(fake.renderersSeen, 1u);
    EXPECT_EQ(engine.render().lights().size(), 1u);

    // Cleared so that the next log check can match nothing but the message of the refused capture.
    engine.log().clear();
    EXPECT_FALSE(engine.render().captureScreenshot("a.png", 3)) << "this backend cannot capture";
    EXPECT_TRUE(engine.log().contains("a.png"));
    fake.canCapture = true;
    // A scale of 0 is raised to 1 before it reaches the backend, which therefore sees 1 in the
    // check below.
    EXPECT_TRUE(engine.render().captureScreenshot("dir/b.png", 0));
    EXPECT_EQ(fake.path, "dir/b.png");
    EXPECT_EQ(fake.superSize, 1);
    // The fake was declared after the engine and is destroyed before it, so it is detached here to
    // keep the engine from holding a dangling pointer.
    engine.render().setBackend(nullptr);
}
