/*
 * Follows the showroom lift and the menu's car switch by stepping the engine and watching the
 * platform's height. A press on next sets goDown and NextOrPrevious; the platform sinks, and below
 * 10.3 it has the menu switch the car, after which goDown is cleared, ComeUp is set and the
 * platform rises to rest. These flags are static, so some tests set them by hand to begin at a
 * chosen height or to run the lift without a menu.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestSupport.h"
#include "classic_menus/LightChangeMenu.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Button.h"

using menutest::MenuScene;

namespace {

struct Showroom : ::testing::Test, MenuScene {
    // Runs on across calls of stepUntil, so a test can take the difference between two points.
    int steps = 0;
    // Fixed steps (one per 0.02 s frame) until `done` or `limit` steps.
    template <class F>
    void stepUntil(F done, int limit) {
        // The condition is tested before each frame, so nothing is stepped if it already holds.
        // Reaching the limit is not reported, and the caller has to check the outcome itself.
        for (int i = 0; i < limit && !done(); ++i) {
            engine->frame(0.02);
            ++steps;
        }
    }
};

TEST_F(Showroom, ALiftSinksSwapsTheCarOnceBelowTheGateAndRisesBackToRest) {
    start(0);
    press(ui->Buttons.VehicleSelection);
    ASSERT_EQ(UiMainMenu::carIndex, 0);
    press(ui->Buttons.NextVehicle);
    EXPECT_TRUE(ShowroomPlatformRotate::goDown);
    EXPECT_EQ(ShowroomPlatformRotate::NextOrPrevious, "Next");

    // Higher than the platform ever stands, so the first sample replaces it.
    float lowest = 100;
    stepUntil(
        [&] {
            // Sampling inside the condition catches the height before each step and not just at
            // the end.
            lowest = std::min(lowest, platform->transform().position().y);
            return ShowroomPlatformRotate::ComeUp;
        },
        400);
    ASSERT_TRUE(ShowroomPlatformRotate::ComeUp);
    EXPECT_FALSE(ShowroomPlatformRotate::goDown);
    EXPECT_EQ(UiMainMenu::carIndex, 1);
    EXPECT_TRUE(models[1]->activeSelf());
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_EQ(engine->log().count("GOING DOWN"), 1) << "one swap, at the first step below 10.3";
    // The tolerance covers float rounding; the platform does not sink past snapHeight.
    EXPECT_GE(lowest, ShowroomPlatformRotate::snapHeight - 1e-4f);
    EXPECT_FALSE(shown(ui->Buttons.Wheels)) << "paint and wheel controls hide while the lift moves";
    EXPECT_GT(platform->transform().eulerAngles().y, 4.8f);

    // 600 frames of 0.02 s allow 12 seconds for the rise. The checks that follow tell a finished
    // rise from a timeout.
    stepUntil([] { return !ShowroomPlatformRotate::ComeUp; }, 600);
    EXPECT_FALSE(ShowroomPlatformRotate::ComeUp);
    EXPECT_GT(platform->transform().position().y, ShowroomPlatformRotate::restAbove);
    EXPECT_EQ(UiMainMenu::carIndex, 1);
    EXPECT_EQ(engine->log().count("GOING DOWN"), 1);
    frames(5);
    EXPECT_GT(platform->transform().position().y, ShowroomPlatformRotate::restAbove) << "resting";
}

TEST_F(Showroom, WithoutASwitchThePlatformStaysLowAndKeepsLogging) {
    start(0);
    // From here on menu and ui dangle, so the rest of the test touches only the engine and the
    // platform.
    engine->destroyImmediate(*root);  // no menu to switch the car
    ShowroomPlatformRotate::NextOrPrevious = "Next";
    ShowroomPlatformRotate::goDown = true;
    stepUntil([&] { return engine->log().count("GOING DOWN") > 0; }, 400);
    const int first = steps;
    stepUntil([] { return false; }, 50);
    // Nothing answers the platform's call, so goDown stays set and the lift waits at its lowest
    // point.
    EXPECT_TRUE(ShowroomPlatformRotate::goDown);
    EXPECT_FALSE(ShowroomPlatformRotate::ComeUp);
    EXPECT_FLOAT_EQ(platform->transform().position().y, ShowroomPlatformRotate::snapHeight);
    // The first message came in step `first` itself and 50 more steps follow, which makes 51.
    EXPECT_EQ(engine->log().count("GOING DOWN"), steps - first + 1) << "every step";
}

TEST_F(Showroom, CarChangeWaitsForTheRightHeights) {
    start(0);
    press(ui->Buttons.VehicleSelection);
    struct Case {
        float height;
        bool startsLift;  // the menu's next button, above 11
        bool switches;    // the platform's call, below 10.3
    };
    // 11.0 is not above 11, and 10.5 lies between the two limits, so both calls are refused there.
    // 10.29 is just under the lower limit, and only the switch goes through.
    for (const Case c : {Case{14.26f, true, false}, Case{11.0f, false, false}, Case{10.5f, false, false},
                         Case{10.29f, false, true}}) {
        SCOPED_TRACE(c.height);
        // The cases share one scene, so index and flags are put back by hand. No frame runs inside
        // the loop, which keeps the platform at the height under test.
        UiMainMenu::carIndex = 0;
        ShowroomPlatformRotate::goDown = false;
        ShowroomPlatformRotate::ComeUp = false;
        platform->transform().setPosition(eng::Vec3(0, c.height, 0));
        press(ui->Buttons.NextVehicle);
        EXPECT_EQ(ShowroomPlatformRotate::goDown, c.startsLift);
        menu->FncShowPreviouscar();
        EXPECT_EQ(UiMainMenu::carIndex, c.switches ? 2 : 0) << "previous from the first car wraps to the last";
        EXPECT_EQ(ShowroomPlatformRotate::ComeUp, c.switches);
    }
}

TEST_F(Showroom, UiManagerStartsTheLiftWithoutAHeightCheck) {
    start(0);
    UiManager* manager = UiManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto& label = add("PaintLabel", root).addComponent<eng::Text>();
    // White at first, so the change to black can be seen. The hidden previous button below serves
    // the same purpose.
    label.setColor(eng::Color(1, 1, 1, 1));
    manager->ClsUi.ClsTexts.PaintParent = &label;
    auto& prev = add("previous", root).addComponent<eng::Button>();
    prev.gameObject().setActive(false);
    manager->ClsUi.ClsButtons.PrevVehicle = &prev;
    // At this height the main menu's next button is refused, as the test above shows, so a start
    // here proves that UiManager does not look at the height.
    platform->transform().setPosition(eng::Vec3(0, 10.5f, 0));
    eng::GameObject& next = add("next", root);
    manager->FncBtnPress(next.transform());
    EXPECT_TRUE(ShowroomPlatformRotate::goDown);
    EXPECT_EQ(ShowroomPlatformRotate::NextOrPrevious, "Next");
    EXPECT_EQ(label.color(), eng::Color(0, 0, 0, 1));
    EXPECT_TRUE(prev.gameObject().activeSelf());

    struct Case {
        const char* name;
        bool quits;
    };
    // Names are matched by case: "quit" does nothing and "Quit" quits. It comes last because a
    // quit request stays set.
    for (const Case c : {Case{"quit", false}, Case{"buycar", false}, Case{"Quit", true}}) {
        eng::GameObject& b = add(c.name, root);
        manager->FncBtnPress(b.transform());
        EXPECT_EQ(engine->app().quitRequested(), c.quits) << c.name;
    }
}

TEST_F(Showroom, LightScaleJumpsOnceAndStays) {
    start(0);
    eng::GameObject& light = add("MenuLight", nullptr);
    light.addComponent<LightChangeMenu>();
    engine->frame(0.02);
    EXPECT_NEAR(light.transform().localScale().x, 1.26f, 1e-5);
    EXPECT_FLOAT_EQ(light.transform().localScale().z, 2.0f);
    // Twenty more steps would show any further growth.
    for (int i = 0; i < 20; ++i) engine->frame(0.02);
    EXPECT_NEAR(light.transform().localScale().x, 1.26f, 1e-5);
    EXPECT_TRUE(engine->log().contains("1.26"));
}

}  // namespace
