/*
 * Checks that an object marked immortal lives on through scene loads beneath a holder object while
 * the copy built by a reload is dropped, and that an unmarked one goes with its scene. Both scenes
 * share one builder that runs during the load, so a test sets the flag before loading. The checks
 * then find objects by path and watch them through a Ref, which turns false once its object is
 * gone.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "run/Immortality.h"

namespace {

// A scene with one "Music" object carrying Immortality, and a "Level" marker.
struct ImmortalityScene : ::testing::Test {
    eng::Engine engine;
    bool immortal = true;
    void SetUp() override {
        // The builder captures the fixture and not the flag's present value, so a change made
        // after SetUp still takes effect at the next load.
        for (const char* name : {"A", "B"})
            engine.scenes().add(name, [this](eng::Engine& e) {
                e.createObject("Level");
                auto& keeper = e.createObject("Music").addComponent<Immortality>();
                keeper.IsImmortal = immortal;
            });
    }
    int count(const std::string& name) {
        int n = 0;
        for (eng::GameObject* root : engine.roots())
            for (const auto& child : root->children())
                if (child->alive() && child->name() == name) ++n;
        return n;
    }
};

TEST_F(ImmortalityScene, KeepsTheFirstUnderItsHolderAndRemovesTheDuplicateOfAReload) {
    ASSERT_TRUE(engine.loadSceneNow("A"));
    eng::GameObject* holder = engine.find("Music_Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->survivesSceneLoad());
    eng::GameObject* first = engine.find("Music_Holder/Music");
    ASSERT_NE(first, nullptr);
    const eng::Ref<eng::GameObject> kept(first);

    // Another scene, then the first again: the same object survives both loads.
    for (const char* next : {"B", "A"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(engine.loadSceneNow(next));
        engine.frame(0.02);  // the duplicate goes at the end of the frame
        EXPECT_TRUE(kept);
        EXPECT_EQ(engine.find("Music_Holder"), holder);
        // Scene A builds a second Music on its reload, so a child count of one shows that the
        // duplicate was not left beside the first.
        EXPECT_EQ(holder->transform().childCount(), 1u);
        EXPECT_EQ(holder->transform().child(0)->gameObject().name(), "Music");
        EXPECT_EQ(&holder->transform().child(0)->gameObject(), kept.get());
        EXPECT_NE(engine.find("Level"), nullptr);
    }
}

TEST_F(ImmortalityScene, AMortalOneStaysInItsScene) {
    immortal = false;
    ASSERT_TRUE(engine.loadSceneNow("A"));
    EXPECT_EQ(engine.find("Music_Holder"), nullptr);
    const eng::Ref<eng::GameObject> music(engine.find("Music"));
    ASSERT_TRUE(music);
    ASSERT_TRUE(engine.loadSceneNow("B"));
    EXPECT_FALSE(music);
    EXPECT_NE(engine.find("Music"), nullptr);  // the new scene's own
}

}  // namespace
