/*
 * Drives the classic menu scripts with queued pointer, touch and key input on a private engine,
 * then checks static flags, active objects and transforms. Input takes effect when a frame runs,
 * so the steps are to build the objects, queue input, run frames, then assert. MouseDrag::isDrag
 * and carSelection::canRenderGUI are statics shared between scripts, so the fixture resets class
 * state around each test. Tables of cases run in one engine, and those that create objects destroy
 * them before the next case. ClampAngle needs no engine and is tested on its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "classic_menus/DragMenuScript.h"
#include "classic_menus/MenuBackButonHandler.h"
#include "classic_menus/MouseDrag.h"
#include "classic_menus/carSelection.h"
#include "classic_menus/freeCoinsADpromotion.h"
#include "classic_menus/tweens.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "support/ExpectVec.h"

namespace {

// One frame is about 0.0167 s, so a 0.02 s timer is still pending after one frame and has fired
// after two (0.033 s).
constexpr double kFrame = 1.0 / 60;

// Statics outlive an engine, so they are reset before a test uses them and again afterwards. The
// destructor body runs before the engine member is destroyed, so that second reset happens while
// the objects still exist.
struct Touch : ::testing::Test {
    eng::Engine engine;
    Touch() { eng::ClassStateRegistry::resetAll(); }
    ~Touch() override { eng::ClassStateRegistry::resetAll(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

}  // namespace

TEST_F(Touch, APressThatMovesIsADragUntilShortlyAfterItsRelease) {
    engine.createObject("MouseDrag").addComponent<MouseDrag>();
    frames(1);
    struct Case {
        float dx, dy;
        bool dragAtRelease;  // right after the release frame
    };
    // Both axes have to reach 5 pixels for the drag to outlast the release: 40 by 4.9 fails on y
    // and 3 by 40 fails on x, while 5 by 5 passes. The sign doesn't matter, as 40 by -60 shows.
    for (const Case& c : {Case{3, 40, false}, Case{40, 4.9f, false}, Case{0, 0, false}, Case{5, 5, true},
                          Case{40, -60, true}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        const eng::Vec2 from(300, 300), to(300 + c.dx, 300 + c.dy);
        engine.input().queuePointerButton(true, from);
        frames(1);
        EXPECT_TRUE(MouseDrag::isMousePressed);
        engine.input().queuePointerMove(to);
        frames(1);
        // While the button is down, movement on either axis already counts as a drag. The 5 pixel
        // limit is applied only at the release.
        EXPECT_EQ(MouseDrag::isDrag, c.dx != 0 || c.dy != 0);
        engine.input().queuePointerButton(false, to);
        frames(1);
        EXPECT_FALSE(MouseDrag::isMousePressed);
        EXPECT_EQ(MouseDrag::isDrag, c.dragAtRelease);
        // The timer's first call comes 0.02 s after the release.
        frames(1);
        EXPECT_EQ(MouseDrag::isDrag, c.dragAtRelease);
        // This second frame after the release brings the time to 0.033 s, past the timer's first
        // call, so the flag drops. The next case relies on starting with it clear.
        frames(1);
        EXPECT_FALSE(MouseDrag::isDrag);
    }
}

TEST_F(Touch, TwoFingersOnAPhoneCancelADragAtOnce) {
    engine.createObject("MouseDrag").addComponent<MouseDrag>();
    engine.input().setMobile(true);
    frames(1);
    // The flag is set by hand, so only the two touches queued below can clear it. Both begin in
    // the same frame, and one frame must be enough.
    MouseDrag::isDrag = true;
    engine.input().queueTouch(0, eng::TouchPhase::Began, eng::Vec2(100, 100));
    engine.input().queueTouch(1, eng::TouchPhase::Began, eng::Vec2(400, 100));
    frames(1);
    EXPECT_FALSE(MouseDrag::isDrag);
}

TEST_F(Touch, TheBackKeyStepsBackOneClassicScreen) {
    struct Case {
        const char* shown;  // the screen showing
        bool popUpOpen;
        const char* after;  // the screen showing after Escape
    };
    // Levels goes back to the garage and the garage to the menu, one step for each press. An open
    // pop-up blocks the step, and the menu has nowhere further back to go.
    for (const Case& c : {Case{"garage", false, "menu"}, Case{"levels", false, "garage"}, Case{"garage", true, "garage"},
                          Case{"menu", false, "menu"}}) {
        SCOPED_TRACE(std::string(c.shown) + (c.popUpOpen ? " with the pop-up" : ""));
        eng::GameObject& menu = engine.createObject("menu");
        eng::GameObject& garage = engine.createObject("garage");
        eng::GameObject& levels = engine.createObject("levels");
        eng::GameObject& popUp = engine.createObject("popUp");
        auto& back = engine.createObject("Back").addComponent<MenuBackButonHandler>();
        back.menuObj = menu;
        back.carSelectObj = garage;
        back.levelSelectObj = levels;
        back.buyPopUpObj = popUp;
        // Exactly one of the three screens starts active, and the same name comparison later
        // proves that exactly one is active after Escape.
        for (eng::GameObject* o : {&menu, &garage, &levels}) o->setActive(o->name() == c.shown);
        popUp.setActive(c.popUpOpen);
        // Cleared first, so a true value afterwards must come from the key press. Only the step
        // from levels to the garage turns it on.
        carSelection::canRenderGUI = false;
        frames(1);
        engine.input().queueKey(eng::Key::Escape, true);
        frames(1);
        // The key is released in a frame of its own, so the next case sees a new press and not a
        // key still held.
        engine.input().queueKey(eng::Key::Escape, false);
        frames(1);
        for (eng::GameObject* o : {&menu, &garage, &levels}) EXPECT_EQ(o->activeSelf(), o->name() == c.after) << o->name();
        EXPECT_EQ(carSelection::canRenderGUI, std::string(c.shown) == "levels");
        // The old handler has to go as well, or it would answer the next case's Escape along with
        // the new one.
        for (eng::GameObject* o : {&menu, &garage, &levels, &popUp, &back.gameObject()}) engine.destroyImmediate(*o);
    }
}

TEST_F(Touch, TheFreeCoinsOfferGoesOnOrBackAndHidesItself) {
    eng::GameObject& cam = engine.createObject("Camera");
    auto& camera = cam.addComponent<eng::Camera>();
    struct Case {
        const char* name;
        bool store, garage, offerStays;
    };
    // The cases differ only in the name of the tapped object, so the name alone selects the
    // result. A name that is not an answer, such as Banner, leaves the offer open.
    for (const Case& c : {Case{"GETMORE", true, false, false}, Case{"BACK", false, true, false},
                          Case{"Banner", false, false, true}}) {
        SCOPED_TRACE(c.name);
        eng::GameObject& store = engine.createObject("Store");
        eng::GameObject& garage = engine.createObject("Garage");
        store.setActive(false);
        garage.setActive(false);
        eng::GameObject& offer = engine.createObject("FreeCoins");
        auto& promo = offer.addComponent<freeCoinsADpromotion>();
        promo.uiCamera = &camera;
        promo.InAppPurchaseMenu = store;
        promo.carSelectionMenu = garage;
        eng::GameObject& b = engine.createObject(c.name, &offer);
        b.transform().setPosition(eng::Vec3(0, 0, 10));
        b.addComponent<eng::BoxCollider>(eng::Vec3(0), eng::Vec3(2, 2, 0.2f));
        // The tap position is the projected centre of the collider, so it hits the box whatever
        // the screen size.
        const eng::Vec3 p = camera.worldToScreenPoint(eng::Vec3(0, 0, 10));
        frames(1);
        engine.input().queuePointerButton(true, eng::Vec2(p.x, p.y));
        frames(1);
        engine.input().queuePointerButton(false, eng::Vec2(p.x, p.y));
        frames(1);
        EXPECT_EQ(store.activeSelf(), c.store);
        EXPECT_EQ(garage.activeSelf(), c.garage);
        EXPECT_EQ(offer.activeSelf(), c.offerStays);
        for (eng::GameObject* o : {&store, &garage, &offer}) engine.destroyImmediate(*o);
    }
}

TEST_F(Touch, SlideInsStartShiftedAndEndWhereTheyRest) {
    using T = tweens::Tweenbuttons;
    struct Case {
        T kind;
        eng::Vec3 first;  // right after activation
        eng::Vec3 last;
        double seconds;
    };
    const eng::Vec3 rest(5, 6, 0);
    // Apart from inGameEndScroller, which runs from rest to zero, each kind starts off rest and
    // ends on it. Sideways slides start 20 units away (5 - 20 = -15, 5 + 20 = 25) and vertical
    // ones 40 (6 + 40 = 46, 6 - 40 = -34). The non-zero rest position tells an offset from an
    // absolute position.
    const Case cases[] = {
        {T::inGameEndScroller, rest, eng::Vec3(0, 0, 0), 1.0},  {T::slideToLeftSide, eng::Vec3(-15, 6, 0), rest, 1.0},
        {T::slideToRightSide, eng::Vec3(25, 6, 0), rest, 1.0},  {T::bringToTop, eng::Vec3(5, 46, 0), rest, 1.0},
        {T::bringToDown, eng::Vec3(5, -34, 0), rest, 0.5},     {T::slideToLeftSideFast, eng::Vec3(-15, 6, 0), rest, 0.5},
        {T::slideToRightSideFast, eng::Vec3(25, 6, 0), rest, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        eng::GameObject& parent = engine.createObject("Panel");
        eng::GameObject& button = engine.createObject("Button", &parent);
        // Hidden before the script is added, so that buttonTween is set by the time activation
        // starts the movement.
        button.setActive(false);
        button.transform().setLocalPosition(rest);
        auto& t = button.addComponent<tweens>();
        t.buttonTween = c.kind;
        button.setActive(true);
        testsupport::expectVec(button.transform().localPosition(), c.first, 1e-3f);
        // Two frames beyond the nominal length, 62 for 1 s and 32 for 0.5 s, absorb rounding in
        // the frame times.
        frames(static_cast<int>(std::lround(c.seconds * 60)) + 2);
        testsupport::expectVec(button.transform().localPosition(), c.last, 1e-3f);
        // Hidden, it goes back to rest and stays there.
        button.setActive(false);
        // Shown and hidden again with no frame between, so a movement has just been started. The
        // three frames below would reveal one that kept running on the hidden button.
        button.setActive(true);
        button.setActive(false);
        frames(3);
        testsupport::expectVec(button.transform().localPosition(), rest, 1e-3f);
        engine.destroyImmediate(parent);
    }
}

TEST(DragMenuScriptClamp, WrapsOnceThenHolds) {
    struct Case {
        float angle, expected;
    };
    // One turn at most is added or removed before the limits apply. So -370 becomes -10, but -730
    // becomes only -370 and is held at -20; a full wrap would have given -10.
    for (const Case& c : {Case{-370, -10}, Case{370, 10}, Case{100, 80}, Case{-30, -20}, Case{45, 45}, Case{-730, -20}})
        EXPECT_FLOAT_EQ(DragMenuScript::ClampAngle(c.angle, -20, 80), c.expected) << c.angle;
}

TEST_F(Touch, TheCameraOrbitsWithADragAndTurnsSlowlyOtherwise) {
    eng::GameObject& target = engine.createObject("Target");
    target.transform().setPosition(eng::Vec3(1, 0, 3));
    eng::GameObject& cam = engine.createObject("Camera");
    cam.transform().setEulerAngles(eng::Vec3(10, 30, 0));
    auto& orbit = cam.addComponent<DragMenuScript>();
    orbit.target = target;
    orbit.rotationSpeed = 1;
    frames(1);
    // Without a drag the yaw grows with frame time: 1 * (1/60) * 250 * 0.02 is about 0.083 degrees
    // in this frame.
    const float idleYaw = 30 + 1 * static_cast<float>(kFrame) * 250 * 0.02f;
    EXPECT_NEAR(orbit.yaw(), idleYaw, 1e-3f);
    EXPECT_NEAR(orbit.elevation(), 10, 1e-4f);
    // The camera sits 10 units behind a point 2 units above the target, so (1, 0, 3) becomes the
    // pivot (1, 2, 3).
    const eng::Vec3 expected = eng::quatFromEuler(eng::Vec3(10, orbit.yaw(), 0)) * eng::Vec3(0, 0, -10) + eng::Vec3(1, 2, 3);
    testsupport::expectVec(cam.transform().position(), expected, 1e-3f);

    // A drag of 40 pixels right and 1000 up: the yaw follows "Mouse X", the
    // elevation stops at its lower limit.
    MouseDrag::isDrag = true;
    // This first move only places the pointer, so that the next one has a known difference of 40
    // by 1000 pixels. The yaw is read in between for the same reason.
    engine.input().queuePointerMove(eng::Vec2(100, 100));
    frames(1);
    const float before = orbit.yaw();
    engine.input().queuePointerMove(eng::Vec2(140, 1100));
    frames(1);
    // 40 pixels make 4 axis units and turn the camera 20 degrees. Frame time plays no part here,
    // unlike in the idle turn.
    EXPECT_NEAR(orbit.yaw() - before, 40 * 0.1f * 250 * 0.02f, 1e-3f);
    EXPECT_FLOAT_EQ(orbit.elevation(), -20);
}
