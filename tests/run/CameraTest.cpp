#include <gtest/gtest.h>

#include <vector>

#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenService.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/carCamera.h"
#include "run_ui/UiGamePlay.h"
#include "support/ExpectVec.h"

namespace {

constexpr double frameTime = 1.0 / 60;

using testsupport::expectVec;

// The run scene's camera: a rig node that carCamera moves, with the main
// camera (Camera + carCamera) under it, and a car to follow. Modes 1 and 2
// share their offsets here so that start (which copies mode 1's) leaves mode 2
// settled.
struct CameraTest : ::testing::Test {
    eng::Engine engine;
    eng::GameObject* rig = nullptr;
    eng::GameObject* cam = nullptr;
    eng::Camera* camera = nullptr;
    carCamera* cc = nullptr;
    eng::GameObject* car = nullptr;

    void SetUp() override {
        eng::ClassStateRegistry::resetAll();

        rig = &engine.createObject("CameraRig");
        cam = &engine.createObject("Main Camera", rig);
        cam->setTag("MainCamera");
        camera = &cam->addComponent<eng::Camera>();
        camera->fieldOfView = 31;
        rig->transform().setEulerAngles({19, 0, 0});
        cc = &cam->addComponent<carCamera>();
        cc->thisTransform = rig;
        cc->offset1 = cc->offset2 = {203.625f, 3.5f, -7};
        cc->offsetLimit1 = cc->offsetLimit2 = {0, 0, -7};
        cc->offset3 = {0, 1.2f, 0.5f};
        cc->offsetLimit3 = {0, 0, 0.5f};
        car = &engine.createObject("Car");
        car->transform().setPosition({271.5f, 0, 100});
        cc->targetTrans = car;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(frameTime);
    }
    float dt() const { return engine.time().deltaTime(); }
    eng::Vec3 rigPos() const { return rig->transform().position(); }
    eng::Vec3 camPos() const { return cam->transform().position(); }
};

TEST_F(CameraTest, StartTakesModeOneOffsetsAndSelectsModeTwo) {
    carCamera::cameraMode = 3;
    cc->offset1 = {1, 2, 3};
    cc->offsetLimit1 = {4, 5, 6};
    cc->speed = 9;
    cc->onStart();
    EXPECT_EQ(carCamera::cameraMode, 2);
    expectVec(cc->offset, {1, 2, 3});
    expectVec(cc->offsetLimit, {4, 5, 6});
    EXPECT_FLOAT_EQ(cc->speed, 0.2f);
    EXPECT_EQ(carCamera::thisTransformStatic.get(), cam);
    EXPECT_FLOAT_EQ(cc->accCameraOff, 0.65f);
    EXPECT_FLOAT_EQ(cc->brakeCameraOff, 0.4f);
}

// x follows a quarter of the car's sideways motion around offset.x.
TEST_F(CameraTest, ChaseCameraFollowsAQuarterOfTheCarsX) {
    frames(1);
    EXPECT_NEAR(rigPos().x, 271.5f, 1e-3f);
    EXPECT_FLOAT_EQ(rigPos().y, 3.5f);
    car->transform().setPosition({273.5f, 0, 130});
    frames(1);
    EXPECT_NEAR(rigPos().x, 272.0f, 1e-3f);
    EXPECT_NEAR(rigPos().z, 130 + cc->offset.z, 1e-4f);
    EXPECT_EQ(camPos(), rigPos()) << "the camera itself sits at the rig";
}

struct PedalCase {
    bool accelerating;
    bool brakes;
    float speed;
    float restShift;  // added to offsetLimit.z
};

// One frame of the resting-z easing (offsets already settled on the mode's).
TEST_F(CameraTest, PedalsPullTheCameraInOrPushItOut) {
    const std::vector<PedalCase> cases = {
        {false, false, 8, 0},       {true, false, 8, -0.65f},  {true, true, 8, -0.65f},
        {false, true, 8, 0.4f},     {false, true, 2.21f, 0.4f}, {false, true, 2.2f, 0},
        {false, true, 1, 0},
    };
    frames(1);
    for (const PedalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "acc " << c.accelerating << " brakes " << c.brakes << " speed " << c.speed);
        cc->offset.z = -7;
        AccelerationIndicator::isAccelerating = c.accelerating;
        UiGamePlay::IsBrakesOn = c.brakes;
        CarController::actualSpeed = c.speed;
        // AccelerationIndicator is not in the scene, so the flag stays as set.
        frames(1);
        const float rest = -7 + c.restShift;
        const float expected = -7 + (rest - -7) * 4 * dt();
        EXPECT_NEAR(cc->offset.z, expected, 1e-5f);
        EXPECT_NEAR(rigPos().z, 100 + expected, 1e-4f);
    }
}

TEST_F(CameraTest, SwitchingToModeThreeEasesViewAndPlacesCameraOverTheCar) {
    frames(1);
    ASSERT_FLOAT_EQ(camera->fieldOfView, 31);
    ASSERT_NEAR(rig->transform().eulerAngles().x, 19, 1e-4f);
    carCamera::cameraMode = 3;
    const eng::Vec3 before = cc->offset;
    frames(1);
    const float t = dt();
    EXPECT_NEAR(camera->fieldOfView, 31 + 19 * 2 * t, 1e-4f);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 19 - 19 * 3 * t, 1e-3f);
    const eng::Vec3 off = eng::lerp(before, cc->offset3, 2 * t);
    expectVec(cc->offset, off);
    expectVec(rigPos(), {271.5f, off.y, 100 + off.z}, 1e-3f);

    frames(300);
    EXPECT_NEAR(camera->fieldOfView, 50, 1e-2f);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 0, 1e-2f);
    expectVec(rigPos(), {271.5f, 1.2f, 100.5f}, 1e-2f);

    carCamera::cameraMode = 1;
    frames(300);
    EXPECT_NEAR(camera->fieldOfView, 40, 1e-2f);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 8, 1e-2f);
}

TEST_F(CameraTest, EasingIsSuspendedWhileChangedAndOtherModesStandStill) {
    frames(1);
    carCamera::cameraMode = 3;
    carCamera::cameraChanged = true;
    frames(10);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 31);
    expectVec(cc->offset, cc->offset2);
    expectVec(rigPos(), {271.5f, 3.5f, 100 + cc->offset.z}, 1e-3f);  // mode 3 still places the camera

    carCamera::cameraChanged = false;
    carCamera::cameraMode = 4;
    const eng::Vec3 still = rigPos();
    car->transform().setPosition({260, 0, 150});
    frames(10);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 31);
    EXPECT_EQ(rigPos(), still);
}

// After the crash the camera drifts along its own forward axis for 0.4 s at
// 0.2 per frame, then stays still while frames go on.
TEST_F(CameraTest, RunOverDriftsForwardForAMomentThenStops) {
    frames(5);
    const eng::Vec3 start = rigPos();
    const eng::Vec3 forward = rig->transform().forward();
    GamePlayController::isGameEnded = true;
    frames(60);
    EXPECT_TRUE(cc->justOnce);
    EXPECT_FLOAT_EQ(cc->speed, 0);
    expectVec(rigPos(), start + forward * (24 * 0.2f), 1e-3f);
    const eng::Vec3 stopped = rigPos();
    car->transform().setPosition({280, 0, 300});
    frames(120);
    EXPECT_EQ(rigPos(), stopped);
}

TEST_F(CameraTest, LosingTheTargetDriftsTheSameWay) {
    frames(5);
    const eng::Vec3 start = rigPos();
    engine.destroyImmediate(*car);
    frames(60);
    EXPECT_NEAR(glm::length(rigPos() - start), 24 * 0.2f, 1e-3f);
}

// Above 100 km/h the view widens with speed, up to 5 degrees at 180 km/h, on
// top of the mode's angle; at or below 100 km/h it is the mode's alone, and
// when the speed drops it narrows back smoothly.
TEST_F(CameraTest, TheViewWidensWithSpeedAboveAHundred) {
    const struct {
        float speed, widening;
    } cases[] = {{5, 0}, {10, 0}, {14, 2.5f}, {18, 5}, {30, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        CarController::actualSpeed = c.speed;
        frames(600);
        EXPECT_NEAR(camera->fieldOfView, 31 + c.widening, 1e-3f);
        EXPECT_NEAR(cc->widening(), c.widening, 1e-3f);
    }
    // Mode 3 at speed: its own 50 degrees, widened the same.
    carCamera::cameraMode = 3;
    frames(600);
    EXPECT_NEAR(camera->fieldOfView, 55, 1e-3f);
    carCamera::cameraMode = 2;
    frames(600);
    CarController::actualSpeed = 0;  // the crash
    frames(1);
    EXPECT_GT(cc->widening(), 4.8f) << "no jump back";
    EXPECT_GT(camera->fieldOfView, 35.8f);
    frames(600);
    EXPECT_NEAR(camera->fieldOfView, 31, 1e-3f);
}

// The crash shakes the main camera inside its rig while the rig drifts: both
// show, and once the shake is over the camera sits exactly at the drifted rig.
TEST_F(CameraTest, CrashShakeRidesOnTheDrift) {
    frames(5);
    const eng::Vec3 start = rigPos();
    const eng::Vec3 forward = rig->transform().forward();
    GamePlayController::isGameEnded = true;
    engine.tweens().shakePosition(*cam, {1, 1, 1}, 0.6f);
    bool shook = false;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        shook = shook || glm::length(camPos() - rigPos()) > 0.05f;
    }
    EXPECT_TRUE(shook);
    frames(40);
    expectVec(rigPos(), start + forward * (24 * 0.2f), 1e-3f);
    expectVec(cam->transform().localPosition(), {0, 0, 0}, 0);
    expectVec(camPos(), rigPos(), 1e-5f);
}

// A glancing bump shakes the camera while it keeps following the car.
TEST_F(CameraTest, BumpShakeShowsWhileFollowing) {
    frames(5);
    engine.tweens().shakePosition(*cam, {1, 1, 1}, 0.6f);
    bool shook = false;
    for (int i = 0; i < 30; ++i) {
        car->transform().setPosition({271.5f, 0, 100 + i * 0.5f});
        frames(1);
        EXPECT_NEAR(rigPos().z, 100 + i * 0.5f + cc->offset.z, 1e-3f);
        shook = shook || glm::length(camPos() - rigPos()) > 0.05f;
    }
    EXPECT_TRUE(shook);
    frames(30);
    expectVec(camPos(), rigPos(), 1e-5f);
}

}  // namespace
