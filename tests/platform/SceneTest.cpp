// Build list, loads by name and index, background loads, holders.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace eng;

namespace {
// Keeps one instance across loads: a later duplicate destroys itself.
struct Keeper : Component {
    void onCreate() override {
        for (GameObject* o : engine().roots())
            if (o != &gameObject() && o->name() == gameObject().name() && o->survivesSceneLoad()) {
                engine().destroy(gameObject());
                return;
            }
        engine().dontDestroyOnLoad(gameObject());
    }
};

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
    EXPECT_TRUE(engine.scenes().load("mainMenu"));
    EXPECT_NE(engine.find("splashThing"), nullptr) << "the load waits for the end of the frame";
    engine.frame(1.0 / 60);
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
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        engine.frame(1.0 / 60);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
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
    Ref<GameObject> holder(engine.find("Holder"));
    ASSERT_TRUE(holder);
    engine.scenes().load("highway");
    engine.frame(1.0 / 60);
    EXPECT_TRUE(holder);
    engine.scenes().load("MainMenu");
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    int holders = 0;
    for (GameObject* o : engine.roots())
        if (o->name() == "Holder") ++holders;
    EXPECT_EQ(holders, 1);
    EXPECT_TRUE(holder) << "the first holder is the one kept";
}
