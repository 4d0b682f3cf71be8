// Bodies (integration, freezes, kinematic), box overlap, contacts and ray tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

using namespace eng;

namespace {

// Drives the physics world through small scenes and checks what bodies, boxes, contacts and rays
// do. A test builds objects in an Engine, moves them, and runs either physics().step directly or
// engine.frame, which runs the fixed updates as well; contacts are then read back from components
// on the objects involved. A contact is told when a pair begins, so the order of moves and steps
// in a test decides how many are seen. Overlap and world-box tests need no step, as they ask the
// boxes directly. At 0.02 s a step, 50 steps make one second.
constexpr float kStep = 0.02f;

// Records every contact its object is told about.
struct ContactLog : Component {
    std::vector<Contact> seen;
    void onContact(const Contact& c) override { seen.push_back(c); }
    // Gives the tags in the order the contacts were told, repeats kept, so one comparison checks
    // count, order and partner.
    std::vector<std::string> tags() const {
        std::vector<std::string> out;
        for (const auto& c : seen) out.push_back(c.otherTag);
        return out;
    }
};

// The position is set after the object has its parent, so it is the world place that is asked for.
// The size belongs to the collider and is local: a scale on the object or its parent stretches the
// box.
GameObject& boxObject(Engine& engine, const std::string& name, const Vec3& position, const std::string& tag = "Untagged",
                      const Vec3& size = Vec3(1), GameObject* parent = nullptr) {
    GameObject& o = engine.createObject(name, parent);
    o.setTag(tag);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>(Vec3(0), size);
    return o;
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// ---------------------------------------------------------------- bodies

TEST(Physics, IntegratesVelocityWithFreezesGravityAndKinematic) {
    struct Case {
        const char* name;
        std::uint32_t constraints;
        bool kinematic;
        bool gravity;
        Vec3 position;  // after 1 s from the origin with velocity (1, 2, 3)
        Vec3 velocity;
    };
    // Gravity integrates velocity first: y = -9.81 * 0.02^2 * (1 + 2 + ... + 50).
    const float fall = -9.81f * kStep * kStep * 1275.0f;
    // The sum 1 + 2 + ... + 50 is 1275, so fall is about -5.003 m and the gravity case ends at y =
    // -3.003 with a y velocity of -7.81. A frozen axis is expected to lose its velocity as well as
    // its movement, while a kinematic body keeps the velocity it was given.
    const Case cases[] = {
        {"free", Rigidbody::FreezeNone, false, false, {1, 2, 3}, {1, 2, 3}},
        {"x frozen", Rigidbody::FreezePositionX, false, false, {0, 2, 3}, {0, 2, 3}},
        {"y and z frozen", Rigidbody::FreezePositionY | Rigidbody::FreezePositionZ, false, false, {1, 0, 0}, {1, 0, 0}},
        {"all frozen", Rigidbody::FreezeAll, false, false, {0, 0, 0}, {0, 0, 0}},
        {"kinematic keeps its velocity but stays", Rigidbody::FreezeNone, true, false, {0, 0, 0}, {1, 2, 3}},
        {"gravity", Rigidbody::FreezeNone, false, true, {1, 2 + fall, 3}, {1, 2 - 9.81f, 3}},
        {"gravity on a y freeze", Rigidbody::FreezePositionY, false, true, {1, 0, 3}, {1, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Rigidbody& body = engine.createObject("body").addComponent<Rigidbody>();
        body.velocity = {1, 2, 3};
        body.constraints = c.constraints;
        body.isKinematic = c.kinematic;
        body.useGravity = c.gravity;
        for (int i = 0; i < 50; ++i) engine.physics().step(kStep);
        expectNear(body.position(), c.position, 1e-3f);
        expectNear(body.velocity, c.velocity, 1e-3f);
    }
}

TEST(Physics, AngularVelocityTurnsUnlessFrozenAndMovesAreImmediate) {
    Engine engine;
    GameObject& o = engine.createObject("spinner");
    Rigidbody& body = o.addComponent<Rigidbody>();
    body.angularVelocity = {0, 90, 0};
    for (int i = 0; i < 50; ++i) engine.physics().step(kStep);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-2f) << "degrees per second about world y";
    expectNear(o.transform().forward(), {1, 0, 0}, 1e-3f);

    // isFrozen asks for the whole mask it is given, so freezing y alone reads true for y and false
    // for FreezeRotation, which covers more than that one axis.
    body.freeze(Rigidbody::FreezeRotationY);
    EXPECT_TRUE(body.isFrozen(Rigidbody::FreezeRotationY));
    EXPECT_FALSE(body.isFrozen(Rigidbody::FreezeRotation));
    // Set again after the freeze, so the step itself has to drop it; clearing it once inside
    // freeze would not be enough.
    body.angularVelocity = {0, 90, 0};
    engine.physics().step(kStep);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_EQ(body.angularVelocity.y, 0.0f) << "a frozen axis keeps no angular velocity";

    // A parented body integrates in world space.
    GameObject& parent = engine.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = engine.createObject("child", &parent);
    Rigidbody& childBody = child.addComponent<Rigidbody>();
    // The parent is yawed 90 degrees, so its local z points along world x. Taking the velocity as
    // local would end at (11, 0, 0) instead of (10, 0, 1).
    childBody.velocity = {0, 0, 1};
    for (int i = 0; i < 50; ++i) engine.physics().step(kStep);
    expectNear(childBody.position(), {10, 0, 1}, 1e-3f);

    childBody.isKinematic = true;
    // The move shows in the transform before a step has run. The step that follows must leave the
    // body there although its velocity is still (0, 0, 1), because it is kinematic.
    childBody.movePosition({3, 4, 5});
    expectNear(child.transform().position(), {3, 4, 5});
    engine.physics().step(kStep);
    expectNear(childBody.position(), {3, 4, 5});
}

TEST(Physics, EngineFrameRunsThePhysicsStepAfterFixedUpdates) {
    // Sets the body's velocity in its fixed hook; the step right after moves by it.
    struct Driver : Component {
        Rigidbody* body = nullptr;
        void onFixedUpdate() override { body->velocity = {0, 0, 10}; }
    };
    Engine engine;
    GameObject& car = engine.createObject("car");
    Driver& d = car.addComponent<Driver>();
    d.body = &car.addComponent<Rigidbody>();
    // Five steps of 0.02 s at 10 m/s give 1 m. Were the step run before the hook, the first of the
    // five would have no velocity and z would stop at 0.8.
    engine.frame(0.1);  // five fixed steps
    EXPECT_NEAR(car.transform().position().z, 5 * kStep * 10, 1e-4f);
}

// ---------------------------------------------------------------- box overlap

TEST(Physics, OrientedBoxesOverlapExactly) {
    struct Case {
        const char* name;
        Vec3 position, euler, scale, size;
        bool overlaps;
    };
    // Against a 2 m cube at the origin (half extent 1).
    const float r2 = std::sqrt(2.0f);
    // A straight 2 m box meets the cube up to a centre distance of 2, and touching counts. Yawed
    // 45 degrees its corner reaches sqrt 2, so the limit along x is 2.414: 2.3 overlaps and 2.434
    // does not. On the diagonal the cube's corner at 1.414 faces a side 1 from its centre, the
    // same limit: (2.2, 2.2) is 3.11 away and misses, though its bounds start at 0.786, while
    // (1.5, 1.5) is 2.12 away and meets. Pitched upright, the 6 m slab reaches down to 0.5.
    const Case cases[] = {
        {"axis-aligned just inside", {1.99f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, true},
        {"axis-aligned touching", {2, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, true},
        {"axis-aligned apart", {2.01f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, false},
        {"yawed corner reaches in", {2.3f, 0, 0}, {0, 45, 0}, {1, 1, 1}, {2, 2, 2}, true},
        {"yawed corner short", {1 + r2 + 0.02f, 0, 0}, {0, 45, 0}, {1, 1, 1}, {2, 2, 2}, false},
        {"yawed on the diagonal, bounds overlap only", {2.2f, 0, 2.2f}, {0, 45, 0}, {1, 1, 1}, {2, 2, 2}, false},
        {"yawed on the diagonal, faces meet", {1.5f, 0, 1.5f}, {0, 45, 0}, {1, 1, 1}, {2, 2, 2}, true},
        {"long slab pitched upright reaches down", {0, 3.5f, 0}, {90, 0, 0}, {1, 1, 1}, {2, 0.2f, 6}, true},
        {"long slab lying flat stays above", {0, 3.5f, 0}, {0, 0, 0}, {1, 1, 1}, {2, 0.2f, 6}, false},
        {"object scale stretches the box", {2.5f, 0, 0}, {0, 0, 0}, {2, 1, 1}, {2, 2, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& a = boxObject(engine, "a", {0, 0, 0}, "Untagged", {2, 2, 2});
        GameObject& b = boxObject(engine, "b", c.position, "Untagged", c.size);
        b.transform().setEulerAngles(c.euler);
        b.transform().setLocalScale(c.scale);
        EXPECT_EQ(a.getComponent<BoxCollider>()->overlaps(*b.getComponent<BoxCollider>()), c.overlaps);
        EXPECT_EQ(b.getComponent<BoxCollider>()->overlaps(*a.getComponent<BoxCollider>()), c.overlaps);
    }
}

TEST(Physics, EdgeAgainstEdgeSeparationAndParentTransformAndCentre) {
    // A rolled 45 degrees shows an edge along z at x = sqrt 2; B yawed 45
    // degrees shows an edge along y at x = -sqrt 2 from its centre. Only the
    // cross product of those edges (world x) can separate them.
    const float r2 = std::sqrt(2.0f);
    // The two edges together reach 2 * 1.414 = 2.828, so the boxes are apart at 2.928 and cross at
    // 2.728. Testing face axes alone would report an overlap for both: along (1, 1, 0) the first
    // pair is 2.07 apart against a combined reach of 2.71.
    for (float gap : {0.1f, -0.1f}) {
        const OrientedBox a = OrientedBox::fromLocal(glm::mat4_cast(quatFromEuler({0, 0, 45})), Vec3(0), Vec3(2));
        const Mat4 mb = glm::translate(Mat4(1), Vec3(2 * r2 + gap, 0, 0)) * glm::mat4_cast(quatFromEuler({0, 45, 0}));
        const OrientedBox b = OrientedBox::fromLocal(mb, Vec3(0), Vec3(2));
        EXPECT_EQ(overlaps(a, b), gap < 0) << "gap " << gap;
    }

    // The collider's centre and size are local to a scaled, turned parent.
    Engine engine;
    GameObject& probe = boxObject(engine, "probe", {0, 0, 8.5f}, "Untagged", Vec3(0.2f));
    GameObject& parent = engine.createObject("parent");
    parent.transform().setEulerAngles({0, -90, 0});  // local +x now points along world +z
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = engine.createObject("child", &parent);
    auto& collider = child.addComponent<BoxCollider>(Vec3(3.5f, 0, 0), Vec3(1));  // world z 6 to 8
    // The probe reaches 0.1 to each side. At 8.5 it starts at 8.4, clear of the collider's end at
    // 8; at 7.95 it starts at 7.85, inside it.
    EXPECT_FALSE(collider.overlaps(*probe.getComponent<BoxCollider>()));
    probe.transform().setPosition({0, 0, 7.95f});
    EXPECT_TRUE(collider.overlaps(*probe.getComponent<BoxCollider>()));
}

// Applies the changes one after another to the same object and reads the world box after each.
// Because of that read, the next change meets a box that has already been worked out, so one that
// failed to follow the change would show up as a mismatch.
TEST(Physics, AKeptWorldBoxMatchesAFreshOneAfterEveryKindOfChange) {
    Engine engine;
    GameObject& parent = engine.createObject("parent");
    GameObject& o = boxObject(engine, "o", {1, 0, 2}, "Untagged", Vec3(1, 2, 3), &parent);
    auto& box = *o.getComponent<BoxCollider>();
    // The lambdas hold references, so parent, object and collider must live through the loop. Size
    // and centre are written straight to the fields with no call that could announce the change,
    // so the collider has to notice them itself.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { o.transform().translate({0, 0, 0.25f}); }},
        {"moved again", [&] { o.transform().setLocalPosition({-1, 0, 7}); }},
        {"turned", [&] { o.transform().rotate({0, 30, 0}); }},
        {"parent moved", [&] { parent.transform().setPosition({3, 1, 0}); }},
        {"parent scaled", [&] { parent.transform().setLocalScale({1, 2, 0.5f}); }},
        {"resized", [&] { box.size = {2, 2, 2}; }},
        {"centre moved", [&] { box.center = {0, 1, 0}; }},
        {"moved after all that", [&] { o.transform().translate({0.5f, 0, 0}); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const OrientedBox want = OrientedBox::fromLocal(o.transform().localToWorldMatrix(), box.center, box.size);
        const Aabb wantBounds = want.bounds();
        // Compared byte for byte, not within a tolerance: a kept box has to equal a freshly
        // computed one down to the last rounding.
        EXPECT_EQ(std::memcmp(&box.worldBox(), &want, sizeof want), 0);
        EXPECT_EQ(std::memcmp(&box.worldBounds(), &wantBounds, sizeof wantBounds), 0);
    }
}

// ---------------------------------------------------------------- contacts

TEST(Physics, ContactBeginsOnceTellsBothSidesAndAgainAfterSeparation) {
    Engine engine;
    GameObject& player = boxObject(engine, "player", {0, 0, 0}, "Player");
    Rigidbody& body = player.addComponent<Rigidbody>();
    body.velocity = {0, 0, 3};
    auto& playerLog = player.addComponent<ContactLog>();
    GameObject& traffic = boxObject(engine, "traffic", {0, 0, 0.5f}, "trafficCar");
    auto& trafficLog = traffic.addComponent<ContactLog>();

    engine.frame(kStep);
    ASSERT_EQ(playerLog.seen.size(), 1u);
    ASSERT_EQ(trafficLog.seen.size(), 1u);
    const Contact& p = playerLog.seen[0];
    EXPECT_EQ(p.otherTag, "trafficCar");
    EXPECT_TRUE(p.other == &traffic);
    EXPECT_TRUE(p.collider == player.getComponent<BoxCollider>());
    EXPECT_TRUE(p.otherCollider == traffic.getComponent<BoxCollider>());
    EXPECT_FALSE(p.otherBody);
    EXPECT_FALSE(p.isTrigger);
    // The receiver's own velocity minus the other's: 3 - 0 for the player and 0 - 3 for the car,
    // which has no body and counts as standing still.
    expectNear(p.relativeVelocity, {0, 0, 3});
    EXPECT_GT(p.point.z, 0.0f);
    EXPECT_LT(p.point.z, 0.6f);
    const Contact& t = trafficLog.seen[0];
    EXPECT_EQ(t.otherTag, "Player");
    EXPECT_TRUE(t.other == &player);
    EXPECT_TRUE(t.otherBody == &body);
    expectNear(t.relativeVelocity, {0, 0, -3});

    // Still overlapping: nothing new.
    body.velocity = {0, 0, 0};
    // The player has stopped at about z = 0.06, still inside the car, so the pair lasts through
    // all five frames.
    for (int i = 0; i < 5; ++i) engine.frame(kStep);
    EXPECT_EQ(playerLog.seen.size(), 1u);
    EXPECT_EQ(trafficLog.seen.size(), 1u);

    // Apart for a step, then back: a new contact.
    traffic.transform().setPosition({0, 0, 20});
    // This step is what ends the pair. Moving the car away and back with no step between would
    // leave the boxes overlapping in every step.
    engine.frame(kStep);
    traffic.transform().setPosition({0, 0, 0.5f});
    engine.frame(kStep);
    EXPECT_EQ(playerLog.tags(), (std::vector<std::string>{"trafficCar", "trafficCar"}));
    EXPECT_EQ(trafficLog.tags(), (std::vector<std::string>{"Player", "Player"}));
}

// Through a step: boxes whose faces just meet are in contact along every
// axis, the sweep's own axis (z) included; a hair apart they are not.
TEST(Physics, BoxesTouchingFaceToFaceMeetInAStep) {
    // Centres 1 apart put the faces of two unit boxes at the same coordinate; 1.01 leaves a gap of
    // 0.01. Along z both signs are tried, so each box is once the lower one on the sweep's axis.
    const struct {
        const char* name;
        Vec3 offset;
        bool reported;
    } cases[] = {
        {"touching along z", {0, 0, 1}, true},   {"touching along z, behind", {0, 0, -1}, true},
        {"touching along x", {1, 0, 0}, true},   {"touching along y", {0, 1, 0}, true},
        {"apart along z", {0, 0, 1.01f}, false}, {"apart along x", {1.01f, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& a = boxObject(engine, "a", {0, 0, 20}, "A");
        a.addComponent<Rigidbody>();
        auto& log = a.addComponent<ContactLog>();
        boxObject(engine, "b", Vec3(0, 0, 20) + c.offset, "B");
        engine.physics().step(kStep);
        EXPECT_EQ(log.seen.size(), c.reported ? 1u : 0u);
    }
}

TEST(Physics, ContactNeedsABodyAndCarriesTheTriggerFlag) {
    struct Case {
        const char* name;
        bool aBody, aKinematic, bBody, aTrigger, bTrigger;
        bool reported, trigger;
    };
    // At least one side needs a Rigidbody, and a kinematic one is enough. A trigger does not
    // replace the body, so a static and a static trigger stay unreported. A trigger on either side
    // sets the flag for both receivers.
    const Case cases[] = {
        {"body and static", true, false, false, false, false, true, false},
        {"kinematic body and static", true, true, false, false, false, true, false},
        {"two bodies", true, false, true, false, false, true, false},
        {"static trigger and body", true, false, false, false, true, true, true},
        {"body's own trigger", true, false, false, true, false, true, true},
        {"two statics", false, false, false, false, false, false, false},
        {"static and static trigger", false, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& a = boxObject(engine, "a", {0, 0, 0}, "A");
        GameObject& b = boxObject(engine, "b", {0.5f, 0, 0}, "B");
        a.getComponent<BoxCollider>()->isTrigger = c.aTrigger;
        b.getComponent<BoxCollider>()->isTrigger = c.bTrigger;
        if (c.aBody) a.addComponent<Rigidbody>().isKinematic = c.aKinematic;
        if (c.bBody) b.addComponent<Rigidbody>();
        auto& logA = a.addComponent<ContactLog>();
        auto& logB = b.addComponent<ContactLog>();
        engine.physics().step(kStep);
        ASSERT_EQ(logA.seen.size(), c.reported ? 1u : 0u);
        ASSERT_EQ(logB.seen.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(logA.seen[0].isTrigger, c.trigger);
            EXPECT_EQ(logB.seen[0].isTrigger, c.trigger);
        }
    }
}

TEST(Physics, BodyOnAParentTellsBothObjectsAndIgnoresItsOwnParts) {
    Engine engine;
    GameObject& car = engine.createObject("car");
    car.setTag("Player");
    car.addComponent<Rigidbody>();
    auto& carLog = car.addComponent<ContactLog>();
    GameObject& hull = boxObject(engine, "hull", {0, 0, 0}, "hull", Vec3(1), &car);
    auto& hullLog = hull.addComponent<ContactLog>();
    boxObject(engine, "bumper", {0, 0, 0.4f}, "bumper", Vec3(1), &car);  // overlaps the hull: same body

    engine.physics().step(kStep);
    EXPECT_TRUE(carLog.seen.empty()) << "parts of one body never meet";

    // The wall spans z from -1.2 to -0.2. The hull starts at -0.5 and is met, the bumper starts at
    // -0.1 and is missed, so exactly one pair begins.
    GameObject& wall = boxObject(engine, "wall", {0, 0, -0.7f}, "wall");
    auto& wallLog = wall.addComponent<ContactLog>();
    engine.physics().step(kStep);
    // One pair gives two calls on this side, one to the object with the collider and one to the
    // object with the body. The wall has both in one object and no body, so it is told once.
    EXPECT_EQ(hullLog.tags(), (std::vector<std::string>{"wall"}));
    EXPECT_EQ(carLog.tags(), (std::vector<std::string>{"wall"}));
    ASSERT_EQ(wallLog.seen.size(), 1u);
    EXPECT_EQ(wallLog.seen[0].otherTag, "hull") << "the collider's own tag";
    EXPECT_TRUE(wallLog.seen[0].other == &car) << "the other side is the body's object";
}

TEST(Physics, ContactsFollowAMovedParentReparentingAndBodyChanges) {
    // Boxes and bodies are remembered between steps; each change below must reach them.
    Engine engine;
    GameObject& wall = boxObject(engine, "wall", {0, 0, 10}, "wall");
    auto& wallLog = wall.addComponent<ContactLog>();
    GameObject& carrier = engine.createObject("carrier");
    GameObject& rider = boxObject(engine, "rider", {0, 0, 0}, "rider", Vec3(1), &carrier);
    rider.addComponent<Rigidbody>();
    GameObject& plate = boxObject(engine, "plate", {5, 0, 10}, "plate");  // static, beside nothing yet
    GameObject& sled = engine.createObject("sled");
    sled.transform().setPosition({5, 0, 0});
    Rigidbody& sledBody = sled.addComponent<Rigidbody>();
    GameObject& post = boxObject(engine, "post", {5, 0, 10.5f}, "post");  // overlaps the plate
    post.addComponent<ContactLog>();

    auto step = [&] { engine.physics().step(kStep); };
    step();
    EXPECT_TRUE(wallLog.seen.empty());
    EXPECT_TRUE(post.getComponent<ContactLog>()->seen.empty()) << "two statics";

    // Now the rider spans z from 9 to 10 and the wall starts at 9.5, though the rider's own local
    // position has not changed.
    carrier.transform().setPosition({0, 0, 9.5f});  // the rider's parent moves it into the wall
    step();
    EXPECT_EQ(wallLog.tags(), (std::vector<std::string>{"rider"}));

    // The plate meets the post only if it keeps its place at (5, 0, 10) while it is hung under the
    // sled at (5, 0, 0). With a body above it, two overlapping statics become a pair that is
    // reported.
    plate.setParent(&sled, true);  // the plate now rides on a body
    step();
    EXPECT_EQ(post.getComponent<ContactLog>()->tags(), (std::vector<std::string>{"plate"}));

    sledBody.setEnabled(false);  // static again: the pair ends
    // The step has to run while the body is off, since the pair is dropped here and can then begin
    // again.
    step();
    sledBody.setEnabled(true);  // and comes back as a new contact
    step();
    EXPECT_EQ(post.getComponent<ContactLog>()->tags(), (std::vector<std::string>{"plate", "plate"}));

    sled.transform().setPosition({5, 0, -20});  // the sled carries the plate away and back
    step();
    sled.transform().setPosition({5, 0, 0});
    step();
    EXPECT_EQ(post.getComponent<ContactLog>()->seen.size(), 3u);
    EXPECT_EQ(wallLog.tags(), (std::vector<std::string>{"rider"}));
}

TEST(Physics, DisabledOrDestroyedCollidersLeaveAndComeBackAsNewContacts) {
    Engine engine;
    GameObject& player = boxObject(engine, "player", {0, 0, 0}, "Player");
    player.addComponent<Rigidbody>();
    auto& log = player.addComponent<ContactLog>();
    GameObject& cone = boxObject(engine, "cone", {0, 0, 0.5f}, "cone");
    auto& coneCollider = *cone.getComponent<BoxCollider>();

    coneCollider.setEnabled(false);
    engine.physics().step(kStep);
    EXPECT_TRUE(log.seen.empty());
    coneCollider.setEnabled(true);
    engine.physics().step(kStep);
    EXPECT_EQ(log.seen.size(), 1u);

    // Leaving ends the pair at once, even when back before the next step.
    cone.setActive(false);
    // No step runs while the cone is off, so comparing one step's overlaps with the next would
    // show no change. The second contact therefore depends on the switch itself dropping the pair.
    cone.setActive(true);
    engine.physics().step(kStep);
    EXPECT_EQ(log.seen.size(), 2u);

    EXPECT_EQ(engine.physics().colliderCount(), 2u);
    engine.destroy(cone);
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.physics().colliderCount(), 1u);
    engine.physics().step(kStep);
    EXPECT_EQ(log.seen.size(), 2u);
    // Looking down from z = 5, the ray would meet the cone's face at 1 before the player's at 0.5,
    // so hitting the player shows that the cone has left the ray tests too.
    EXPECT_EQ(engine.physics().raycast({{0, 0, 5}, {0, 0, -1}}, 100)->object->name(), "player");
}

TEST(Physics, ContactsAreGatheredBeforeAnyIsReported) {
    // Leaves at its first contact; every pair found in the step is still told.
    struct Leaver : Component {
        std::vector<std::string> met;
        void onContact(const Contact& c) override {
            met.push_back(c.other->name());
            transform().setPosition({0, 0, 1000});
        }
    };
    Engine engine;
    GameObject& player = boxObject(engine, "player", {0, 0, 0}, "Player");
    player.addComponent<Rigidbody>();
    auto& leaver = player.addComponent<Leaver>();
    boxObject(engine, "t1", {0, 0, 0.5f});
    boxObject(engine, "t2", {0, 0, -0.5f});
    engine.physics().step(kStep);
    // Going to z = 1000 at the first contact takes the player out of both boxes, yet t2 is still
    // met because its pair was already found. t1 is expected first although t2 has the lower z, so
    // the order told is not the order along z.
    EXPECT_EQ(leaver.met, (std::vector<std::string>{"t1", "t2"}));
}

TEST(Physics, DestroyingInsideOnContactIsSafe) {
    struct DestroyOther : Component {
        int told = 0;
        void onContact(const Contact& c) override {
            ++told;
            if (c.other) engine().destroyImmediate(*c.other.get());
        }
    };
    struct DestroySelf : Component {
        void onContact(const Contact&) override { engine().destroyImmediate(gameObject()); }
    };
    {
        // The player destroys each car it meets before that car hears of it.
        Engine engine;
        GameObject& player = boxObject(engine, "player", {0, 0, 0}, "Player");
        player.addComponent<Rigidbody>();
        // Added before the log, so for each contact the destroying component runs first and the
        // log sees the handle as it is afterwards.
        auto& killer = player.addComponent<DestroyOther>();
        auto& after = player.addComponent<ContactLog>();
        GameObject& t1 = boxObject(engine, "t1", {0, 0, 0.5f});
        GameObject& t2 = boxObject(engine, "t2", {0, 0, -0.5f});
        t1.addComponent<ContactLog>();
        t2.addComponent<ContactLog>();
        engine.frame(kStep);
        EXPECT_EQ(killer.told, 2);
        ASSERT_EQ(after.seen.size(), 2u) << "later components of the receiver are still told";
        EXPECT_FALSE(after.seen[0].other) << "the handle reads false once destroyed";
        engine.frame(kStep);
        EXPECT_EQ(engine.physics().colliderCount(), 1u);
    }
    {
        // The player destroys itself at its first contact: its other components
        // hear nothing more, the car it met is still told, the second pair is dropped.
        Engine engine;
        GameObject& player = boxObject(engine, "player", {0, 0, 0}, "Player");
        player.addComponent<Rigidbody>();
        player.addComponent<DestroySelf>();
        auto& after = player.addComponent<ContactLog>();
        GameObject& t1 = boxObject(engine, "t1", {0, 0, 0.5f});
        auto& t1Log = t1.addComponent<ContactLog>();
        GameObject& t2 = boxObject(engine, "t2", {0, 0, -0.5f});
        auto& t2Log = t2.addComponent<ContactLog>();
        engine.physics().step(kStep);
        EXPECT_TRUE(after.seen.empty());
        ASSERT_EQ(t1Log.seen.size(), 1u);
        // The tag can still be read from the contact although the player it came from is gone; the
        // handle is what tells that the object no longer exists.
        EXPECT_EQ(t1Log.seen[0].otherTag, "Player");
        EXPECT_FALSE(t1Log.seen[0].other);
        EXPECT_TRUE(t2Log.seen.empty());
        engine.frame(kStep);
        engine.physics().step(kStep);
        EXPECT_EQ(engine.physics().bodyCount(), 0u);
    }
}

// ---------------------------------------------------------------- ray tests

TEST(Physics, RaycastFindsTheNearestColliderWithinDistance) {
    Engine engine;
    boxObject(engine, "far", {0, 0, 15});
    boxObject(engine, "near", {0, 0, 5});
    boxObject(engine, "middle", {0, 0, 10});
    GameObject& turned = boxObject(engine, "turned", {6, 0, 5}, "Untagged", Vec3(2));
    turned.transform().setEulerAngles({0, 45, 0});
    GameObject& trigger = boxObject(engine, "trigger", {0, 0, 3});
    trigger.getComponent<BoxCollider>()->isTrigger = true;
    // Holds the start of the rays cast from the origin. Those rays have to pass out of it without
    // a hit, or it would answer before the boxes further along.
    GameObject& around = boxObject(engine, "around the origin", {0, 0, 0});
    (void)around;

    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        bool includeTriggers;
        const char* hit;  // nullptr for a miss
        float distance;
    };
    // A unit box has its face 0.5 before its centre, so near is hit at 5 - 0.5 = 4.5. The limit is
    // inclusive: 4.5 hits and 4.49 misses. The direction (0, 0, -2) is not of unit length, yet the
    // distance is in world units, 14.5 from z = 30 to the far box's face at 15.5, and not 7.25
    // lengths of the direction. The turned box shows an edge, sqrt 2 before its centre.
    const Case cases[] = {
        {"nearest of several, not the box the ray starts in", {{0, 0, 0}, {0, 0, 1}}, 100, false, "near", 4.5f},
        {"triggers included", {{0, 0, 0}, {0, 0, 1}}, 100, true, "trigger", 2.5f},
        {"just out of reach", {{0, 0, 0}, {0, 0, 1}}, 4.49f, false, nullptr, 0},
        {"exactly in reach", {{0, 0, 0}, {0, 0, 1}}, 4.5f, false, "near", 4.5f},
        {"miss to the side", {{0, 0, 0}, {1, 0, 0}}, 100, true, nullptr, 0},
        {"from behind the road", {{0, 0, 30}, {0, 0, -2}}, 100, true, "far", 14.5f},
        {"corner of a turned box", {{6, 0, 0}, {0, 0, 1}}, 100, true, "turned", 5 - std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = engine.physics().raycast(c.ray, c.maxDistance, c.includeTriggers);
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.hit);
        EXPECT_TRUE(hit->collider == hit->object->getComponent<BoxCollider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        expectNear(hit->point, c.ray.origin + glm::normalize(c.ray.direction) * c.distance);
    }

    // Inactive colliders are not hit.
    engine.find("near")->setActive(false);
    EXPECT_EQ(engine.physics().raycast({{0, 0, 0}, {0, 0, 1}}, 100, false)->object->name(), "middle");
}
