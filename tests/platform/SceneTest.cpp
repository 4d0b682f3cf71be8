// Build list, loads by name and index, background loads, holders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/RenderWorld.h"

using namespace eng;

namespace {
// Keeps one instance across loads: a later duplicate destroys itself.
struct Keeper : Component {
    // Searches the roots for another object of the same name that already outlives loads. If there
    // is one, this object is the later copy and removes itself; otherwise it marks itself as the
    // survivor. The pointer comparison keeps the object from being taken for its own duplicate.
    void onCreate() override {
        for (GameObject* o : engine().roots())
            if (o != &gameObject() && o->name() == gameObject().name() && o->survivesSceneLoad()) {
                // The return has to follow at once: going on would reach dontDestroyOnLoad and
                // mark the duplicate as a survivor too, and would keep walking the roots after one
                // of them was destroyed.
                engine().destroy(gameObject());
                return;
            }
        engine().dontDestroyOnLoad(gameObject());
    }
};

// The order of the add calls fixes the build indices the tests use: Splash is 0, MainMenu is 1 and
// highway is 2.
void scenes(Engine& e) {
    e.scenes().add("Splash", [](Engine& en) { en.createObject("splashThing"); });
    e.scenes().add("MainMenu", [](Engine& en) {
        en.createObject("menuThing");
        en.createObject("Holder").addComponent<Keeper>();
    });
    e.scenes().add("highway", [](Engine& en) { en.createObject("road"); });
}
}  // namespace

TEST(Scenes, LoadByMixedCaseNameAtEndOfFrame) {
    Engine engine;
    scenes(engine);
    EXPECT_EQ(engine.scenes().sceneCount(), 3);
    engine.loadSceneNow(0);
    // The name differs from the registered "MainMenu" in the case of its first letter, so the
    // lookup must ignore case. True means only that the load was accepted.
    EXPECT_TRUE(engine.scenes().load("mainMenu"));
    EXPECT_NE(engine.find("splashThing"), nullptr) << "the load waits for the end of the frame";
    engine.frame(1.0 / 60);
    // The active name is the registered spelling, not the one passed to load.
    EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
    EXPECT_EQ(engine.find("splashThing"), nullptr);
    EXPECT_NE(engine.find("menuThing"), nullptr);
    EXPECT_FALSE(engine.scenes().load("NoSuchLevel"));
    EXPECT_TRUE(engine.log().contains("NoSuchLevel"));
    EXPECT_FALSE(engine.scenes().load(99));
}

TEST(Scenes, BackgroundLoadProgress) {
    Engine engine;
    scenes(engine);
    engine.loadSceneNow(0);
    auto op = engine.scenes().loadAsync("HIGHWAY");
    ASSERT_TRUE(op);
    // Set before the first frame runs, so the load cannot activate by itself during the ten frames
    // below.
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        engine.frame(1.0 / 60);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    // While activation is held back, progress stops at 0.9; the last tenth comes only with the
    // activation, which takes a single frame once it is allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.scenes().activeName(), "Splash");
    op->allowSceneActivation = true;
    engine.frame(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.scenes().activeName(), "highway");
}

TEST(Scenes, HoldersSurviveLoadsAndDuplicatesGo) {
    Engine engine;
    scenes(engine);
    engine.loadSceneNow(1);
    // The Ref turns false when its object is destroyed, so at the end it tells whether the first
    // Holder, and not just some Holder, is still there.
    Ref<GameObject> holder(engine.find("Holder"));
    ASSERT_TRUE(holder);
    engine.scenes().load("highway");
    engine.frame(1.0 / 60);
    EXPECT_TRUE(holder);
    engine.scenes().load("MainMenu");
    engine.frame(1.0 / 60);
    // The first frame ends with the load, which builds a second Holder. One more frame runs before
    // the count, so a removal put off to a later point in the frame is over by then.
    engine.frame(1.0 / 60);
    int holders = 0;
    for (GameObject* o : engine.roots())
        if (o->name() == "Holder") ++holders;
    EXPECT_EQ(holders, 1);
    EXPECT_TRUE(holder) << "the first holder is the one kept";
}

namespace {
// Records its hooks into a shared list, with its object's name.
struct HookLog : Component {
    // The hooks use this pointer unchecked. The builders set it only after addComponent has
    // returned, so they depend on onCreate being held back until the scene or prefab is built.
    std::vector<std::string>* out = nullptr;
    void onCreate() override { out->push_back("create " + gameObject().name()); }
    void onEnable() override { out->push_back("enable " + gameObject().name()); }
    void onStart() override { out->push_back("start " + gameObject().name()); }
};
// Counts the frames it is updated in.
struct Ticker : Component {
    int updates = 0;
    void onUpdate() override { ++updates; }
};

// "Staged": a camera and a root made by the builder, then three steps that
// add a child, a root and a template copy; the builder sets the fog.
void stagedScenes(Engine& e, std::vector<std::string>& hooks) {
    // Fog is off here and on in "Staged", so the flag shows whose render settings are in force at
    // any moment of a load.
    e.scenes().add("Old", [](Engine& en) {
        en.createObject("oldThing").addComponent<Ticker>();
        en.render().settings().fog = false;
    });
    // The prefab and the scene builders keep a reference to the caller's hook list, so the list
    // must outlive the engine. The tests declare it before the Engine for that reason.
    e.resources().addPrefab("Copy", [&hooks](GameObject& o) { o.addComponent<HookLog>().out = &hooks; }, "Copy");
    e.scenes().addInSteps("Staged", [&hooks](Engine& en, SceneSteps& steps) {
        en.render().settings().fog = true;
        GameObject& base = en.createObject("base");
        base.addComponent<HookLog>().out = &hooks;
        // The steps run in later frames, when the builder's locals are gone. They therefore copy
        // this Ref instead of capturing the local reference to the base object.
        Ref<GameObject> baseRef(&base);
        steps.add([&en, &hooks, baseRef] {
            en.createObject("child", baseRef.get()).addComponent<HookLog>().out = &hooks;
        });
        steps.add([&en, &hooks] { en.createObject("second").addComponent<HookLog>().out = &hooks; });
        steps.add([&en] { en.instantiate(en.resources().prefab("Copy")); });
    });
}

// Lists the objects parents first, with one dash for each level of depth, so two trees compare as
// plain lists: a root gives "base" and its child "-child".
std::vector<std::string> tree(Engine& e) {
    std::vector<std::string> names;
    std::function<void(GameObject&, int)> walk = [&](GameObject& o, int depth) {
        names.push_back(std::string(static_cast<std::size_t>(depth), '-') + o.name());
        for (const auto& c : o.children()) walk(*c, depth + 1);
    };
    for (GameObject* r : e.roots()) walk(*r, 0);
    return names;
}
}  // namespace

TEST(Scenes, BackgroundLoadBuildsInStepsWhileTheOldSceneRuns) {
    // The same scene loaded at once, for the objects and hooks to compare with.
    std::vector<std::string> syncHooks;
    std::vector<std::string> syncTree;
    {
        Engine engine;
        stagedScenes(engine, syncHooks);
        engine.loadSceneNow("Staged");
        // One frame after the load, matched by the extra frame after the activation further down,
        // so both hook lists are taken at the same point.
        engine.frame(1.0 / 60);
        syncTree = tree(engine);
    }

    std::vector<std::string> hooks;
    Engine engine;
    stagedScenes(engine, hooks);
    engine.loadSceneNow("Old");
    Ref<Ticker> old(engine.find("oldThing")->getComponent<Ticker>());
    auto op = engine.scenes().loadAsync("Staged");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    int frames = 0;
    // The limit of 20 frames keeps a load that never finishes from hanging the test; the assertion
    // after the loop then fails instead.
    while (!op->isDone && frames < 20) {
        engine.frame(1.0 / 60);
        ++frames;
        if (op->isDone) break;
        progress.push_back(op->progress);
        ASSERT_TRUE(old) << "the old scene stays until the new one is built";
        // No frame ran between loading "Old" and this loop, so the Ticker's count must equal the
        // frame count exactly: 1 after the first frame, 2 after the second.
        EXPECT_EQ(old->updates, frames) << "the old scene is updated every frame of the load";
        EXPECT_EQ(engine.find("base"), nullptr) << "what is being built is out of the lookups";
        EXPECT_FALSE(engine.render().settings().fog) << "the old scene keeps its render settings";
        EXPECT_TRUE(hooks.empty()) << "hooks wait for the activation";
    }
    ASSERT_TRUE(op->isDone);
    // Three frames of building, a third of the figure each, up to 0.9.
    const std::vector<float> expected{0.3f, 0.6f, 0.9f};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << i;
    // Frames 1 to 3 each record a progress value. Frame 4 sets isDone and leaves the loop before
    // recording one, hence four frames but three values.
    EXPECT_EQ(frames, 4) << "activated at the end of the frame after the build";
    EXPECT_FALSE(old);
    EXPECT_EQ(engine.scenes().activeName(), "Staged");
    EXPECT_TRUE(engine.render().settings().fog);
    ASSERT_NE(engine.find("base/child"), nullptr);
    engine.frame(1.0 / 60);
    EXPECT_EQ(hooks, syncHooks) << "the same hooks in the same order as a load at once";
    EXPECT_EQ(tree(engine), syncTree) << "the same objects in the same order";
    // One frame of about 0.0167 s has passed since the activation. Counted from the loadAsync call
    // it would be five frames, about 0.083 s, and fail.
    EXPECT_LT(engine.time().timeSinceLevelLoad(), 0.02f);
}

TEST(Scenes, BackgroundLoadWaitsForActivationAndStopsWithTheEngine) {
    std::vector<std::string> hooks;
    {
        Engine engine;
        stagedScenes(engine, hooks);
        engine.loadSceneNow("Old");
        auto op = engine.scenes().loadAsync("Staged");
        op->allowSceneActivation = false;
        for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60);
        EXPECT_FLOAT_EQ(op->progress, 0.9f);
        EXPECT_EQ(engine.scenes().activeName(), "Old");
        // A load at once meanwhile does not disturb the build kept for later.
        engine.scenes().load("Old");
        engine.frame(1.0 / 60);
        // The objects of the waiting build have no tag set either, so this lookup would be able to
        // return one of them if they were not kept apart.
        EXPECT_EQ(engine.findWithTag("Untagged")->name(), "oldThing");
        op->allowSceneActivation = true;
        engine.frame(1.0 / 60);
        EXPECT_TRUE(op->isDone);
        EXPECT_NE(engine.find("second"), nullptr);
        EXPECT_EQ(engine.find("oldThing"), nullptr);
        // Another background load left unfinished when the engine goes.
        engine.scenes().loadAsync("Staged");
        // One frame does only part of the three-step build, so the engine is destroyed with it
        // unfinished. The list is then cleared of the hooks from the earlier activation.
        engine.frame(1.0 / 60);
        hooks.clear();
    }
    EXPECT_TRUE(hooks.empty()) << "a build never activated runs no hooks";
}
