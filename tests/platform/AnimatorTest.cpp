// The interface animator: named states slide an element to their place.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"

namespace {

// One panel whose animator has two states: "Down" ends at y -100 and takes 0.5 s, "Up" ends at 0
// and takes no time.
struct AnimatorTest : ::testing::Test {
    eng::Engine engine;
    eng::RectTransform* rect = nullptr;
    eng::Animator* animator = nullptr;

    AnimatorTest() {
        eng::GameObject& o = engine.createObject("Panel");
        rect = &o.addComponent<eng::RectTransform>();
        animator = &o.addComponent<eng::Animator>();
        animator->states = {{"Down", eng::Vec2(0, -100), 0.5f}, {"Up", eng::Vec2(0, 0), 0}};
    }
    // Runs whole frames of 1/60 s; the added 0.5 rounds to the nearest count, so 0.25 s is 15
    // frames.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.frame(1.0 / 60);
    }
    float y() const { return rect->anchoredPosition().y; }
};

TEST_F(AnimatorTest, StatesSlideOrJumpAndTheLastPlayedWins) {
    animator->play("Down");
    EXPECT_EQ(animator->currentState(), "Down");
    seconds(0.25);
    // Loose bounds show a slide under way without fixing its curve.
    EXPECT_LT(y(), -1);
    EXPECT_GT(y(), -99);
    animator->play("Up");  // at once, and the slide down stops
    EXPECT_EQ(y(), 0);
    // A slide still running would move y away from 0 during these 30 frames.
    seconds(0.5);
    EXPECT_EQ(y(), 0);
    animator->play("Down");
    // Six frames more than the slide needs, so y must rest exactly on the end.
    seconds(0.6);
    EXPECT_EQ(y(), -100);
    animator->play("Sideways");
    EXPECT_EQ(animator->currentState(), "Down");
    EXPECT_EQ(y(), -100);
    EXPECT_TRUE(engine.log().contains("Animator on \"Panel\" has no state \"Sideways\""));
}

}  // namespace
