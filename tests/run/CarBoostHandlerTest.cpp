/*
 * Checks two small components of the run scene on a real engine, frame by frame. CarBoostHandler
 * is watched through a hook counter on the same object, because hiding and showing that object
 * appears as a disable and a second enable. AccelerationIndicator copies its pressed flag into a
 * static and, when released, drains the static throttle, so its fixture resets the car's statics
 * before and after a test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "run/AccelerationIndicator.h"
#include "run/CarBoostHandler.h"
#include "run/CarTestSupport.h"

namespace {

// Counts the life hooks of the object it sits on.
class HookCounter : public eng::Component {
public:
    int enables = 0, disables = 0, updates = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    void onUpdate() override { ++updates; }
};

TEST(CarBoostHandler, HidesItsObjectBeforeTheFirstFrameAndShowsItAgain005sLater) {
    eng::Engine engine;
    eng::GameObject* object = nullptr;
    HookCounter* hooks = nullptr;
    engine.build([&] {
        object = &engine.createObject("Boost");
        hooks = &object->addComponent<HookCounter>();
        object->addComponent<CarBoostHandler>();
    });
    EXPECT_EQ(hooks->enables, 1);
    engine.frame(0.02);  // starts at game time 0.02
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(hooks->disables, 1);
    // The 0.05 s count from the handler's start at 0.02, so the timer is due at 0.07. The frames
    // ending at 0.04 and 0.06 come too early and the one ending at 0.08 fires it, although the
    // object is inactive meanwhile.
    engine.frame(0.02);
    engine.frame(0.02);
    EXPECT_FALSE(object->activeSelf());  // 0.04 s after its start
    engine.frame(0.02);                  // 0.06 s: the timer has fired
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(hooks->enables, 2);
    // The handler starts only once: the object stays shown from then on.
    for (int i = 0; i < 10; ++i) engine.frame(0.02);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(hooks->enables, 2);
    EXPECT_GT(hooks->updates, 0);
}

struct AccelerationIndicatorTest : ::testing::Test {
    eng::Engine engine;
    AccelerationIndicator* indicator = nullptr;
    void SetUp() override {
        cartest::resetCarStatics();
        // Set beforehand so that the first test can see the new component release it.
        AccelerationIndicator::isAccelerating = true;
        indicator = &engine.createObject("AccelerationIndicator").addComponent<AccelerationIndicator>();
    }
    void TearDown() override { cartest::resetCarStatics(); }
};

TEST_F(AccelerationIndicatorTest, BecomesTheSceneInstanceReleased) {
    EXPECT_EQ(AccelerationIndicator::Static.get(), indicator);
    EXPECT_FALSE(AccelerationIndicator::isAccelerating);
    EXPECT_FALSE(indicator->isAccelerationPressed);
    engine.destroyImmediate(indicator->gameObject());
    EXPECT_FALSE(AccelerationIndicator::Static);
}

TEST_F(AccelerationIndicatorTest, FollowsThePressedFlagEachFrameAndBleedsTheThrottleAbove4) {
    indicator->isAccelerationPressed = true;
    CarController::actualSpeed = 9;
    CarController::isDoubleSpeed = 1;
    engine.frame(0.05);
    EXPECT_TRUE(AccelerationIndicator::isAccelerating);
    EXPECT_EQ(CarController::isDoubleSpeed, 1.0f);

    indicator->isAccelerationPressed = false;
    engine.frame(0.05);  // per frame time, not per physics step
    EXPECT_FALSE(AccelerationIndicator::isAccelerating);
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 1.0f - 0.05f / 20);

    // The drain needs a speed above 4, so exactly 4 leaves the throttle at 1, while at 9 one frame
    // took 0.05 / 20 = 0.0025.
    CarController::actualSpeed = 4;
    CarController::isDoubleSpeed = 1;
    engine.frame(0.05);
    EXPECT_EQ(CarController::isDoubleSpeed, 1.0f);
}

}  // namespace
