// Objects, hooks and their order, handles, destroy, the frame loop and time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace eng;

namespace {

// Logs every hook it sees into a shared journal as "name:hook".
struct Recorder : Component {
    std::vector<std::string>* journal;
    std::string id;
    Recorder(std::vector<std::string>& j, std::string name) : journal(&j), id(std::move(name)) {}
    void log(const char* hook) { journal->push_back(id + ":" + hook); }
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onStart() override { log("start"); }
    void onFixedUpdate() override { log("fixed"); }
    void onUpdate() override { log("update"); }
    void onLateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
};

// Keeps the entries that begin with the prefix, in their order. rfind with position 0 tests the
// start of the string alone and does not search further in.
std::vector<std::string> only(const std::vector<std::string>& all, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : all)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace

TEST(EngineHooks, TreeBuiltBeforeFirstFrameRunsHooksInOrder) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still logs
    Engine engine;
    engine.build([&] {
        GameObject& parent = engine.createObject("parent");
        parent.addComponent<Recorder>(j, "p");
        GameObject& child = engine.createObject("child", &parent);
        child.addComponent<Recorder>(j, "c");
        EXPECT_TRUE(j.empty()) << "hooks wait until the build is over";
    });
    // Create and enable run as a pair for each component, parent before child, rather than all
    // creates first. Start is not among them: it waits for the first frame.
    EXPECT_EQ(j, (std::vector<std::string>{"p:create", "p:enable", "c:create", "c:enable"}));
    j.clear();
    engine.frame(0.02);  // exactly one fixed step
    // Inside a frame the order is by phase: every component finishes one kind of hook before the
    // next kind begins. Starts come before the fixed step, so onFixedUpdate can rely on what
    // onStart set up.
    EXPECT_EQ(j, (std::vector<std::string>{"p:start", "c:start", "p:fixed", "c:fixed", "p:update", "c:update",
                                           "p:late", "c:late"}));
}

TEST(EngineHooks, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* j;
        // Limits the spawning to one object; otherwise the second frame would add another recorder
        // to the journal.
        bool done = false;
        explicit Spawner(std::vector<std::string>& jj) : j(&jj) {}
        void onUpdate() override {
            if (done) return;
            done = true;
            engine().createObject("late").addComponent<Recorder>(*j, "n");
        }
    };
    std::vector<std::string> j;  // outlives the engine, whose teardown still logs
    Engine engine;
    engine.createObject("spawner").addComponent<Spawner>(j);
    engine.frame(1.0 / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"n:create", "n:enable"}))
        << "a component created in an update gets no per-frame hooks before its start";
    j.clear();
    engine.frame(1.0 / 60);
    EXPECT_EQ(only(j, "n:")[0], "n:start");
}

TEST(EngineHooks, InactiveObjectWaitsForActivationAndDisableDestroyOrder) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject& o = engine.createObject("o");
    // Switched off before the component is added, so that even onCreate is held back until the
    // object first becomes active.
    o.setActive(false);
    o.addComponent<Recorder>(j, "r");
    engine.frame(1.0 / 60);
    EXPECT_TRUE(j.empty());
    o.setActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:enable"}));
    o.setActive(false);
    o.setActive(true);
    engine.frame(1.0 / 60);
    // The destroy is only queued, so the object still gets a full frame of hooks before disable
    // and destroy. The two earlier frames gave 0.0333 s, one fixed step with 0.0133 s left over;
    // adding 0.02 s brings exactly one more.
    engine.destroy(o);
    j.clear();
    engine.frame(0.02);
    EXPECT_EQ(j, (std::vector<std::string>{"r:fixed", "r:update", "r:late", "r:disable", "r:destroy"}));
}

TEST(EngineObjects, HandlesGoFalseAndLookupsSeeOnlyActive) {
    Engine engine;
    GameObject& a = engine.createObject("Car");
    a.setTag("trafficCar");
    GameObject& b = engine.createObject("Car2");
    b.setTag("trafficCar");
    GameObject& child = engine.createObject("Wheel", &a);
    Ref<GameObject> ra(a), rc(child);
    EXPECT_EQ(engine.countWithTag("trafficCar"), 2);
    // A bare name finds an object at any depth, while a path with slashes names the parents too.
    EXPECT_EQ(engine.find("Wheel"), &child);
    EXPECT_EQ(engine.find("Car/Wheel"), &child);
    b.setActive(false);
    EXPECT_EQ(engine.countWithTag("trafficCar"), 1);
    // An inactive object drops out of find and of the tag count, though it still exists and b
    // stays valid.
    EXPECT_EQ(engine.find("Car2"), nullptr);
    engine.destroy(a);
    EXPECT_TRUE(ra) << "destroy waits for the end of the frame";
    engine.frame(1.0 / 60);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc) << "children die with their parent";
    EXPECT_EQ(engine.find("Wheel"), nullptr);
    EXPECT_EQ(engine.countWithTag("trafficCar"), 0);
}

// Hierarchy activity is remembered between changes: every change to an
// ancestor's own activity or to the parents shows at once.
TEST(EngineObjects, HierarchyActivityFollowsEveryChange) {
    Engine engine;
    GameObject& root = engine.createObject("Root");
    GameObject& mid = engine.createObject("Mid", &root);
    GameObject& leaf = engine.createObject("Leaf", &mid);
    GameObject& off = engine.createObject("Off");
    off.setActive(false);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool mid, leaf;  // active in the hierarchy afterwards
    };
    // The steps build on each other, so their order matters. When the leaf moves to the top, for
    // example, root is still off from the step before: mid stays inactive while the leaf, now
    // without a parent, becomes active.
    const std::vector<Step> steps{
        {"as made", [] {}, true, true},
        {"root off", [&] { root.setActive(false); }, false, false},
        {"root on", [&] { root.setActive(true); }, true, true},
        {"mid moved under an inactive object", [&] { mid.setParent(&off); }, false, false},
        {"that object on", [&] { off.setActive(true); }, true, true},
        {"mid back under root, root off", [&] { mid.setParent(&root), root.setActive(false); }, false, false},
        {"leaf moved to the top", [&] { leaf.setParent(nullptr); }, false, true},
        {"leaf under mid again, root on", [&] { leaf.setParent(&mid), root.setActive(true); }, true, true},
        {"leaf off", [&] { leaf.setActive(false); }, true, false},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(mid.activeInHierarchy(), s.mid) << s.what;
        EXPECT_EQ(leaf.activeInHierarchy(), s.leaf) << s.what;
    }
}

TEST(EngineObjects, DestroyDuringIterationIsSafe) {
    // Each component destroys the next one's object immediately and creates a new object.
    struct Killer : Component {
        Ref<GameObject> victim;
        int updates = 0;
        void onUpdate() override {
            ++updates;
            if (victim) engine().destroyImmediate(*victim);
            engine().createObject("spawned");
        }
    };
    Engine engine;
    std::vector<Killer*> ks;
    for (int i = 0; i < 6; ++i) ks.push_back(&engine.createObject("k" + std::to_string(i)).addComponent<Killer>());
    // Pairs the objects up: 0 destroys 1, 2 destroys 3 and 4 destroys 5, while the odd ones have
    // no victim. The frame's walk over the components must therefore cope with entries that vanish
    // just ahead of it and with objects added behind them.
    for (int i = 0; i + 1 < 6; i += 2) ks[static_cast<std::size_t>(i)]->victim = &ks[static_cast<std::size_t>(i) + 1]->gameObject();
    // Handles are taken before the frame because the plain pointer ks[1] dangles once its object
    // is destroyed, while a handle turns false.
    Ref<Killer> first(ks[0]), second(ks[1]);
    engine.frame(1.0 / 60);
    // Exactly one update per frame: removing a neighbour must neither skip the running component
    // nor visit it twice.
    EXPECT_EQ(first->updates, 1);
    EXPECT_FALSE(second);
    engine.frame(1.0 / 60);
    EXPECT_EQ(first->updates, 2);
}

TEST(EngineObjects, DelayedDestroyAndSelfDestroyImmediate) {
    struct SelfKill : Component {
        void onUpdate() override {
            engine().destroyImmediate(gameObject());
            // Still safe to touch members after the immediate destroy.
            touched = true;
        }
        bool touched = false;
    };
    Engine engine;
    GameObject& o = engine.createObject("timed");
    Ref<GameObject> r(o);
    // The delay runs on the frame clock: after 29 frames 0.483 s have passed and the handle still
    // holds, and frame 30 reaches 0.5 s.
    engine.destroy(o, 0.5f);
    for (int i = 0; i < 29; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(r);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(r) << "gone after exactly 30 frames of 1/60 s";
    Ref<GameObject> s(engine.createObject("self"));
    s->addComponent<SelfKill>();
    engine.frame(1.0 / 60);
    EXPECT_FALSE(s);
}

TEST(EngineObjects, TemplatesNameTheCloneAndRunHooksAfterTheBuild) {
    std::vector<std::string> j;  // outlives the engine, whose teardown still logs
    Engine engine;
    // A prefab is a function that builds the object, and it runs again for each instance. It holds
    // j and engine by reference, so both must live as long as it can be called.
    engine.resources().addPrefab("Traffic/SmallCar", [&](GameObject& root) {
        root.transform().setPosition({1, 2, 3});
        root.addComponent<Recorder>(j, "root");
        engine.createObject("Body", &root).addComponent<Recorder>(j, "body");
        // Each clone adds four entries, create and enable for two components. The second build
        // thus begins with 4 in the journal, and a hook run too early would break the multiple of
        // four.
        EXPECT_EQ(j.size() % 4, 0u) << "no hook runs inside the build";
    });
    GameObject* a = engine.instantiate("Traffic/SmallCar");
    ASSERT_NE(a, nullptr);
    // The clone is named after the last part of the path, not the whole path.
    EXPECT_EQ(a->name(), "SmallCar(Clone)");
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(j, (std::vector<std::string>{"root:create", "root:enable", "body:create", "body:enable"}));
    // The position given here replaces the (1, 2, 3) that the builder sets.
    GameObject* b = engine.instantiate(engine.resources().prefab("Traffic/SmallCar"), Vec3(5, 0, 9), Quat(1, 0, 0, 0));
    EXPECT_EQ(b->transform().position(), Vec3(5, 0, 9));
    // An unknown path yields null and a log entry rather than an exception, so callers have to
    // check the result.
    EXPECT_EQ(engine.instantiate("Traffic/Nope"), nullptr);
    EXPECT_TRUE(engine.log().contains("Traffic/Nope"));
}

TEST(EngineTransform, HierarchyAndEulerReadBack) {
    Engine engine;
    GameObject& p = engine.createObject("p");
    GameObject& c = engine.createObject("c", &p);
    p.transform().setPosition({10, 0, 0});
    p.transform().setLocalEulerAngles({0, 90, 0});
    c.transform().setLocalPosition({0, 0, 1});
    // The child's offset (0, 0, 1) turns to (1, 0, 0) under the parent's yaw of 90 degrees; adding
    // the parent's (10, 0, 0) gives x = 11 and z = 0.
    const Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 11, 1e-5);  // +z turned toward +x by a positive yaw
    EXPECT_NEAR(w.z, 0, 1e-5);
    EXPECT_EQ(p.transform().localEulerAngles(), Vec3(0, 90, 0));
    p.transform().setLocalEulerAngles({-10, 370, 5});
    EXPECT_EQ(p.transform().localEulerAngles(), Vec3(-10, 370, 5)) << "written angles read back as written";
    // Setting a rotation replaces the remembered angles, so the next read is worked out from the
    // quaternion. Such angles come back as 350 rather than -10, and only to within rounding, hence
    // the tolerance below.
    p.transform().setLocalRotation(quatFromEuler({350, 30, 10}));
    const Vec3 e = p.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 350, 1e-3);
    EXPECT_NEAR(e.y, 30, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    EXPECT_EQ(p.transform().child(0), &c.transform());
    EXPECT_EQ(p.transform().find("c"), &c.transform());
    const Vec3 before = c.transform().position();
    // To keep the world pose, the local position has to change from (0, 0, 1) to the old world
    // position.
    c.transform().setParent(nullptr);
    EXPECT_NEAR(glm::length(c.transform().position() - before), 0, 1e-4) << "world pose kept on reparent";
    EXPECT_EQ(p.transform().childCount(), 0u);
}

TEST(EngineTime, FixedStepsPerFrame) {
    struct Counter : Component {
        int fixed = 0;
        void onFixedUpdate() override { ++fixed; }
    };
    struct Case {
        double frame;
        float scale;
        int frames;
        int expectedSteps;
    };
    // A fixed step is 0.02 s, so one second gives 50. The cap turns four frames of 0.25 s into 4 *
    // 0.1 = 0.4 s, which is 20 steps, and half speed leaves 0.5 s, or 25 steps.
    const Case cases[] = {
        {1.0 / 60, 1.0f, 60, 50},   // 1 s of game time
        {1.0 / 30, 1.0f, 30, 50},
        {0.25, 1.0f, 4, 20},        // each frame capped to 0.1 s -> 5 steps
        {1.0 / 60, 0.0f, 60, 0},
        {1.0 / 60, 0.5f, 60, 25},
    };
    for (const auto& c : cases) {
        // A fresh engine for each case, so that no leftover time from one case counts towards the
        // next.
        Engine engine;
        engine.time().setTimeScale(c.scale);
        auto& counter = engine.createObject("c").addComponent<Counter>();
        for (int i = 0; i < c.frames; ++i) engine.frame(c.frame);
        EXPECT_EQ(counter.fixed, c.expectedSteps) << "frame " << c.frame << " scale " << c.scale;
    }
}

TEST(EngineTime, ClockIsExactAndLevelTimeResets) {
    Engine engine;
    engine.scenes().add("a", nullptr);
    engine.scenes().add("b", nullptr);
    engine.loadSceneNow(0);
    for (int i = 0; i < 180; ++i) engine.frame(1.0 / 60);
    // Compared without a tolerance: a clock that merely added 1.0 / 60 again and again could drift
    // in its last bits.
    EXPECT_EQ(engine.time().time(), 3.0);
    EXPECT_EQ(engine.time().timeSinceLevelLoad(), 3.0);
    // Scene names match without regard to case. Unlike loadSceneNow, this load waits for the next
    // frame, and that frame already reads zero as its level time while its delta time stays
    // normal.
    engine.scenes().load("B");
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.scenes().activeName(), "b");
    EXPECT_EQ(engine.time().timeSinceLevelLoad(), 0.0);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 1.0f / 60);
}
