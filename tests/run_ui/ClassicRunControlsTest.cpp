/*
 * Drives the classic run controls through whole engine frames: a test queues key, pointer or touch
 * events, advances the engine, then reads the pedal flags, the pictures, the time scale or the
 * widgets' active state. The flags and speeds are static members that outlive an engine, so they
 * are cleared before the objects are built and again afterwards. The tilt tutorial test uses none
 * of the fixture's screen and builds a new engine for each stored play count.
 */
#include <gtest/gtest.h>

#include "RunUiTestSupport.h"
#include "data/Prefs.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "run/carCamera.h"
#include "run_ui/Buttons_Br_Acc.h"
#include "run_ui/TiltTuto.h"
#include "run_ui/UIControl.h"

namespace {

using runui::kFrame;

// The classic run screen: the accelerate indicator, UIControl with its
// widgets and a wall of named bodies before its camera, and the touch zones.
struct ClassicControls : ::testing::Test {
    eng::Engine engine;
    AccelerationIndicator* indicator = nullptr;
    UIControl* control = nullptr;
    Buttons_Br_Acc* touch = nullptr;
    eng::Camera* camera = nullptr;
    eng::MeshRenderer *brake = nullptr, *accel = nullptr;
    std::map<std::string, eng::GameObject*> bodies;

    // Statics go first, so no component is created on values left by an earlier test. Every
    // reference is wired before the closing frame, the first one the components run in.
    ClassicControls() {
        runui::resetStatics();
        indicator = &engine.createObject("AccelerationIndicator").addComponent<AccelerationIndicator>();
        eng::GameObject& cam = engine.createObject("UICamera");
        camera = &cam.addComponent<eng::Camera>();
        eng::GameObject& screen = engine.createObject("ClassicScreen");
        control = &screen.addComponent<UIControl>();
        touch = &screen.addComponent<Buttons_Br_Acc>();
        control->UICamera = camera;
        auto widget = [&](const char* name) { return eng::Ref<eng::GameObject>(&engine.createObject(name, &screen)); };
        control->pauseMenu = widget("PauseMenu");
        control->pauseMenu->setActive(false);
        control->coinIngameCointainer = widget("Coins");
        control->distanceInGameContainer = widget("Distance");
        control->pauseButton = widget("PauseButton");
        control->NitrousUiParent = widget("Pedals");
        // The bodies stand in a row at x = -6, -3, 0, 3 and 6, all at z = 15; the 3-unit spacing
        // keeps their boxes apart, so a tap on one does not land on its neighbour.
        int slot = 0;
        for (const char* name : {"pauseIngame", "resume", "changeCameraIngame", "fShare", "NitrousButton"}) {
            eng::GameObject& b = engine.createObject(name);
            b.transform().setPosition(eng::Vec3(-6 + 3.0f * static_cast<float>(slot++), 0, 15));
            b.addComponent<eng::BoxCollider>(eng::Vec3(0), eng::Vec3(1, 1, 0.2f));
            bodies[name] = &b;
        }
        auto pedal = [&](const char* name) {
            auto& r = engine.createObject(name, &screen).addComponent<eng::MeshRenderer>();
            r.setMaterial(std::make_shared<eng::Material>(name));
            return &r;
        };
        brake = pedal("Brake");
        accel = pedal("Accelerator");
        for (UIControl* c : {control}) {
            c->brakeButtonTex = {"BrakeUp", "BrakeDown"};
            c->nitrousButton = {"AccUp", "AccDown"};
            c->brakeRenderer = brake;
            c->nitrousButtonRenderer = accel;
        }
        touch->brakeButtonTex = control->brakeButtonTex;
        touch->nitrousButton = control->nitrousButton;
        touch->brakeRenderer = brake;
        touch->nitrousButtonRenderer = accel;
        engine.frame(kFrame);
    }
    ~ClassicControls() override { runui::resetStatics(); }

    void key(eng::Key k, bool down) {
        engine.input().queueKey(k, down);
        engine.frame(kFrame);
    }
    // Aims at the body's projected position and puts press and release in separate frames, so a
    // tap costs two frames. A name the constructor did not register makes at() throw.
    void tap(const char* name) {
        const eng::Vec3 p = camera->worldToScreenPoint(bodies.at(name)->transform().position());
        engine.input().queuePointerButton(true, eng::Vec2(p.x, p.y));
        engine.frame(kFrame);
        engine.input().queuePointerButton(false, eng::Vec2(p.x, p.y));
        engine.frame(kFrame);
    }
    std::string accelTexture() const { return accel->sharedMaterial()->mainTexture(); }
    std::string brakeTexture() const { return brake->sharedMaterial()->mainTexture(); }
};

}  // namespace

TEST_F(ClassicControls, KeyboardPedals) {
    struct Case {
        eng::Key key;
        float speed;
        bool accelerating, braking;
        const char* brakeTex;
    };
    // The last row pins the threshold: at 2.01 the brake key still shows BrakeDown, yet neither
    // brake flag goes on, while at 10 both do.
    for (const Case& c : {Case{eng::Key::Up, 3, true, false, ""}, Case{eng::Key::RightControl, 3, true, false, ""},
                          Case{eng::Key::Down, 10, false, true, "BrakeDown"}, Case{eng::Key::Space, 10, false, true, "BrakeDown"},
                          Case{eng::Key::Down, 2.01f, false, false, "BrakeDown"}}) {
        SCOPED_TRACE(eng::keyName(c.key) + " at " + std::to_string(c.speed));
        CarController::actualSpeed = c.speed;
        CarController::isDoubleSpeed = 1;  // below speed 4 the indicator adds no decay of its own
        key(c.key, true);
        EXPECT_EQ(indicator->isAccelerationPressed, c.accelerating);
        EXPECT_EQ(UIControl::isBrakesOn, c.braking);
        EXPECT_EQ(UiGamePlay::IsBrakesOn, c.braking) << "the run brakes on the shared flag";
        if (c.accelerating) {
            EXPECT_EQ(accelTexture(), "AccDown");
        }
        if (*c.brakeTex) {
            EXPECT_EQ(brakeTexture(), c.brakeTex);
        }
        key(c.key, false);
        EXPECT_FALSE(indicator->isAccelerationPressed);
        EXPECT_FALSE(UIControl::isBrakesOn);
        if (c.accelerating) {
            EXPECT_EQ(accelTexture(), "AccUp");
            EXPECT_FALSE(AccelerationIndicator::isAccelerating);
            // One release takes off 0.25 x one frame: 0.25 / 60 is about 0.00417, leaving about
            // 0.99583. A second drain would give about 0.99167, far outside the tolerance.
            EXPECT_NEAR(CarController::isDoubleSpeed, 1 - 0.25f * static_cast<float>(kFrame), 1e-6f);
        } else {
            EXPECT_EQ(brakeTexture(), "BrakeUp");
        }
    }
}

TEST_F(ClassicControls, TouchQuartersInTouchOrder) {
    engine.input().setMobile(true);
    CarController::actualSpeed = 10;
    // Screen 1280 x 720: the lower half (y up, so y < 360), left and right.
    const eng::Vec2 brakeAt(100, 100), accelAt(1100, 100), elsewhere(640, 600);
    struct Finger {
        int id;
        eng::Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Finger> down;  // in order
        bool accelerating, braking;
    };
    // The middle two cases use the same two zones in opposite order and expect the same result:
    // with both touched the brake wins and the accelerator is off.
    const Case cases[] = {
        {"accelerator alone", {{0, accelAt}}, true, false},
        {"accelerator then brake", {{0, accelAt}, {1, brakeAt}}, false, true},
        {"brake then accelerator", {{0, brakeAt}, {1, accelAt}}, false, true},
        {"upper half", {{0, elsewhere}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Finger& f : c.down) engine.input().queueTouch(f.id, eng::TouchPhase::Began, f.at);
        engine.frame(kFrame);
        EXPECT_EQ(indicator->isAccelerationPressed, c.accelerating);
        EXPECT_EQ(UIControl::isBrakesOn, c.braking);
        // Two frames follow the lift: the first takes in the Ended touches, the second has no
        // finger left, which is the state checked. It also gives the next case a released start.
        for (const Finger& f : c.down) engine.input().queueTouch(f.id, eng::TouchPhase::Ended, f.at);
        engine.frame(kFrame);
        engine.frame(kFrame);
        EXPECT_FALSE(indicator->isAccelerationPressed) << "no fingers, no pedals";
        EXPECT_FALSE(UIControl::isBrakesOn);
    }

    // Lifting the accelerator finger while another stays up the screen keeps it pressed.
    engine.input().queueTouch(0, eng::TouchPhase::Began, accelAt);
    engine.input().queueTouch(1, eng::TouchPhase::Began, elsewhere);
    engine.frame(kFrame);
    // Finger 1 is still down in the upper half, so the screen never runs out of touches here; that
    // separates this step from the loop above, where lifting every finger released the pedals.
    engine.input().queueTouch(0, eng::TouchPhase::Ended, accelAt);
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_TRUE(indicator->isAccelerationPressed);
    EXPECT_EQ(accelTexture(), "AccDown");

    // On a desktop the zones are not read.
    engine.input().queueTouch(1, eng::TouchPhase::Ended, elsewhere);
    // Mobile is switched off before the lift is processed, so no touch update clears the pedal and
    // the pressed state from the previous step remains.
    engine.input().setMobile(false);
    engine.frame(kFrame);
    EXPECT_TRUE(indicator->isAccelerationPressed);
}

TEST_F(ClassicControls, ButtonsPauseResumeAndChangeTheCamera) {
    tap("pauseIngame");
    EXPECT_EQ(engine.time().timeScale(), 0);
    EXPECT_TRUE(control->pauseMenu->activeSelf());
    for (const auto* w : {&control->coinIngameCointainer, &control->distanceInGameContainer, &control->NitrousUiParent,
                          &control->pauseButton})
        EXPECT_FALSE((*w)->activeSelf());
    tap("resume");
    EXPECT_EQ(engine.time().timeScale(), 1);
    EXPECT_FALSE(control->pauseMenu->activeSelf());
    for (const auto* w : {&control->coinIngameCointainer, &control->distanceInGameContainer, &control->NitrousUiParent,
                          &control->pauseButton})
        EXPECT_TRUE((*w)->activeSelf());

    struct Case {
        int mode, after;
        bool changedAfter;
    };
    // Modes 1 to 3 cycle, with 3 going back to 1, and the tap clears cameraChanged. Modes 0 and 4
    // lie outside the cycle: the tap leaves both values as they were, hence the flag is still
    // true.
    for (const Case& c : {Case{1, 2, false}, Case{2, 3, false}, Case{3, 1, false}, Case{0, 0, true}, Case{4, 4, true}}) {
        carCamera::cameraMode = c.mode;
        carCamera::cameraChanged = true;
        tap("changeCameraIngame");
        EXPECT_EQ(carCamera::cameraMode, c.after) << c.mode;
        EXPECT_EQ(carCamera::cameraChanged, c.changedAfter) << c.mode;
    }
    tap("NitrousButton");
    EXPECT_EQ(engine.time().timeScale(), 1);

    // The run's end hides the widgets.
    CarController::gameEnded.raise(nullptr, {});
    // No frame runs after the event is raised, so the hiding has to happen inside raise(). The
    // pause menu was already closed by the resume tap; the other four were showing.
    for (const auto* w : {&control->pauseMenu, &control->coinIngameCointainer, &control->distanceInGameContainer,
                          &control->NitrousUiParent, &control->pauseButton})
        EXPECT_FALSE((*w)->activeSelf());
}

TEST(ClassicTiltTutorial, ShownOnTheFirstThreeRunsAndStartsTheRun) {
    struct Case {
        int stored;       // "tiltPlayTimes" before the run
        int after;
        double startsAt;  // when "OnGameStart" arrives
    };
    // Counts 0 and 2 go up by one and delay the start by 3 seconds; a count of 3 is left alone and
    // the run starts at once.
    for (const Case& c : {Case{0, 1, 3.0}, Case{2, 3, 3.0}, Case{3, 3, 0.0}}) {
        SCOPED_TRACE(c.stored);
        runui::resetStatics();
        eng::Engine engine;
        engine.prefs().setInt(Prefs::tiltPlayTimes, c.stored);
        auto& probe = engine.createObject("GameController").addComponent<runui::StartProbe>();
        eng::GameObject& overlay = engine.createObject("TiltTutorial");
        overlay.transform().setLocalScale(eng::Vec3(0.5f));
        eng::GameObject& text = engine.createObject("Description", &overlay);
        text.transform().setLocalScale(eng::Vec3(2));
        // Kept inactive while the component is added, so description is set before activation
        // makes it run. The count and the text's zero scale are checked right after activation,
        // without a frame between.
        overlay.setActive(false);
        overlay.addComponent<TiltTuto>().description = text;
        overlay.setActive(true);
        EXPECT_EQ(engine.prefs().getInt(Prefs::tiltPlayTimes), c.after);
        EXPECT_EQ(text.transform().localScale(), eng::Vec3(0));
        // At most 240 frames, or 4 seconds, which covers the 3-second delay; if no start arrives
        // the loop ends and the next check fails instead of the test hanging.
        for (int i = 0; i < 240 && probe.starts == 0; ++i) engine.frame(1.0 / 60);
        EXPECT_EQ(probe.starts, 1);
        // The tolerance of 0.02 allows for one frame of lateness, 1 / 60 being about 0.0167.
        EXPECT_NEAR(probe.startedAt, c.startsAt, 0.02);
        runui::resetStatics();
    }
}
