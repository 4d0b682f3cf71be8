// The panel in-run screen: buttons, scheme choice, tutorial and run start, pedals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RunUiTestSupport.h"
#include "platform/ui/Ui.h"
#include "run_ui/PedalButton.h"

using runui::RunScene;

namespace {

// Records what the settings tell the player car.
struct SchemeListener {
    // Kept in call order and with repeats, so a test can check how often the car was told as well
    // as what it was told.
    std::vector<ControlTypes> told;
    void attach() {
        // The callback holds a pointer to this listener, so the listener must stay alive and in
        // place for as long as the scheme can change.
        SO_MainManager::Instance()->DelControllerType.set([this](ControlTypes c) { told.push_back(c); });
    }
};

std::string str(const eng::Vec3& v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

}  // namespace

// ---------------------------------------------------------------- buttons

TEST(UiGamePlay, ButtonTableActsOnTheObjectName) {
    struct Case {
        const char* name;
        float scaleBefore;
        float scaleAfter;
        float boostAfter;         // boost volume set to 0.7 before the press
        bool gameEndedAfter;      // isGameEnded is true before the press
        const char* sceneLoaded;  // "" when nothing loads
        const char* logLine;      // nullptr when nothing is logged
    };
    // The time scale before each press is chosen so that a wrong action shows. Nitro and
    // ChangeCamera start at 0.5, where both a pause (0) and a resume (1) would be seen, and Replay
    // starts at 0 to show that it does not restore time.
    const Case cases[] = {
        {"Btn_Pause", 1, 0, 0, true, "", nullptr},
        {"Btn_Resume", 0, 1, 0.7f, true, "", nullptr},
        {"Btn_Replay", 0, 0, 0.7f, false, "highway", nullptr},   // time scale left alone
        {"Btn_MainMenu", 0, 1, 0.7f, true, "mainMenu", nullptr},  // time restored before the change
        {"fShare", 1, 1, 0.7f, true, "", "fb share post"},
        {"Btn_Nitro", 0.5f, 0.5f, 0.7f, true, "", nullptr},
        {"Btn_ChangeCamera", 0.5f, 0.5f, 0.7f, true, "", nullptr},
        {"btn_pause", 1, 1, 0.7f, true, "", nullptr},  // names are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene s;
        s.open();
        s.frames(2);
        // Forgets anything recorded while the scene was opening, so the list below holds only what
        // the press caused.
        s.loads.clear();
        eng::GameObject& button = s.named(c.name);
        s.engine.time().setTimeScale(c.scaleBefore);
        s.boost->setVolume(0.7f);
        // Set to true so that the clearing done by Btn_Replay can be seen, as can any other button
        // that clears it by mistake.
        GamePlayController::isGameEnded = true;
        const std::size_t logBefore = s.engine.log().lines().size();

        s.ui->FncBtnPress(button.transform());

        EXPECT_FLOAT_EQ(s.engine.time().timeScale(), c.scaleAfter);
        EXPECT_FLOAT_EQ(s.boost->volume(), c.boostAfter);
        EXPECT_EQ(GamePlayController::isGameEnded, c.gameEndedAfter);
        EXPECT_EQ(s.played(s.click), 0) << "the click is silent in a driving scene";
        if (c.logLine) {
            EXPECT_EQ(s.engine.log().count(c.logLine), 1u);
        } else {
            EXPECT_EQ(s.engine.log().lines().size(), logBefore);
        }
        s.frames(6);  // the scene loader's background load takes a few frames
        // An empty name in the table means that no scene may load. Otherwise the list must hold
        // exactly that one name, so a second load would fail too.
        EXPECT_EQ(s.loads, c.sceneLoaded[0] ? std::vector<std::string>{c.sceneLoaded} : std::vector<std::string>{});
    }
}

// ---------------------------------------------------------------- control scheme

TEST(UiGamePlay, SchemeChoiceAppliesStoresNotifiesAndClosesThePanel) {
    RunScene s;
    SO_MainManager::Instance()->ControlType = ControlTypes::Accelerometer;
    s.open();
    s.frames(40);  // the opening slide of the selection panel is over
    SchemeListener listener;
    // Attached after the scene has started, so the notification sent at start-up is not in the
    // list and only the presses below count.
    listener.attach();

    // The last two members are pointers to fields of RunScene. They name the one panel and the one
    // choice expected to be active, and the loops below compare all three candidates against them,
    // so two showing at once is caught.
    struct Press {
        const char* name;
        bool openAfter;
        int stored;                // "playerControl"
        eng::GameObject* RunScene::*shown;  // the one scheme panel showing
        eng::CanvasGroup* RunScene::*lit;   // the one choice at full opacity
    };
    // A choice toggles the panel just as Btn_ShowControls does. The last row shows it: the panel
    // is closed when Btn_Accelerometer is pressed, and it opens. Choosing the scheme already in
    // use is no special case and still notifies the car.
    const Press presses[] = {
        {"Btn_ShowControls", true, 0, &RunScene::controlsAccelerometer, &RunScene::chooseAccelerometer},
        {"Btn_Buttons", false, 1, &RunScene::controlsButtons, &RunScene::chooseButtons},
        {"Btn_ShowControls", true, 1, &RunScene::controlsButtons, &RunScene::chooseButtons},
        {"Btn_SteeringWheel", false, 2, &RunScene::controlsSteering, &RunScene::chooseSteering},
        {"Btn_ShowControls", true, 2, &RunScene::controlsSteering, &RunScene::chooseSteering},
        {"Btn_SteeringWheel", false, 2, &RunScene::controlsSteering, &RunScene::chooseSteering},  // again
        {"Btn_Accelerometer", true, 0, &RunScene::controlsAccelerometer, &RunScene::chooseAccelerometer},
    };
    std::vector<ControlTypes> expectedTold;
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        s.ui->FncBtnPress(s.named(p.name).transform());
        // Long enough for the slide to finish, since the position is compared with the exact open
        // or closed place.
        s.frames(40);

        EXPECT_EQ(s.ui->isControlSelectionOn, p.openAfter);
        EXPECT_EQ(s.hideImage->activeSelf(), p.openAfter);
        EXPECT_EQ(s.showImage->activeSelf(), !p.openAfter);
        EXPECT_EQ(str(s.controlSelection->transform().localPosition()),
                  str(p.openAfter ? s.selectionOpen : s.selectionClosed));
        EXPECT_EQ(s.engine.prefs().getInt("playerControl", -1), p.stored);
        for (auto panel : {&RunScene::controlsAccelerometer, &RunScene::controlsButtons, &RunScene::controlsSteering})
            EXPECT_EQ((s.*panel)->activeSelf(), panel == p.shown);
        for (auto choice : {&RunScene::chooseAccelerometer, &RunScene::chooseButtons, &RunScene::chooseSteering})
            EXPECT_FLOAT_EQ((s.*choice)->alpha(), choice == p.lit ? 1.0f : 0.5f);
        // Btn_ShowControls only moves the panel and must not notify. The stored number is the enum
        // value itself, so it can be cast back: 0 is Accelerometer, 1 is Buttons and 2 is
        // Steering.
        if (std::string(p.name) != "Btn_ShowControls") expectedTold.push_back(static_cast<ControlTypes>(p.stored));
        EXPECT_EQ(listener.told, expectedTold);
        EXPECT_EQ(SO_MainManager::Instance()->ControlType, static_cast<ControlTypes>(p.stored));
    }
}

TEST(UiGamePlay, SceneStartRecordsHomesClosesTheSelectionAndAppliesTheSettingsScheme) {
    struct Case {
        const char* what;
        int settingsScheme;
        int storedBefore;  // -1: absent
        int storedAfter;
        ControlTypes told;
        eng::GameObject* RunScene::*shown;  // nullptr: none
    };
    // A known settings scheme overwrites the stored one. An unknown value such as 7 does not: the
    // car is told the stored scheme instead, or Accelerometer when nothing is stored, and in that
    // case 0 is written. No scheme panel is shown for it either way.
    const Case cases[] = {
        {"steering", 2, -1, 2, ControlTypes::Steering, &RunScene::controlsSteering},
        {"buttons over a stored tilt", 1, 0, 1, ControlTypes::Buttons, &RunScene::controlsButtons},
        {"unknown, nothing stored", 7, -1, 0, ControlTypes::Accelerometer, nullptr},
        {"unknown, steering stored", 7, 2, 2, ControlTypes::Steering, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunScene s;
        if (c.storedBefore >= 0) s.engine.prefs().setInt("playerControl", c.storedBefore);
        SO_MainManager::Instance()->ControlType = static_cast<ControlTypes>(c.settingsScheme);
        SchemeListener listener;
        // Attached before the scene opens so that the start-up notification is caught. The check
        // below expects exactly one.
        listener.attach();
        s.open();
        s.frames(1);

        EXPECT_EQ(str(s.ui->originalPositions[0]), str(s.replayHome));
        EXPECT_EQ(str(s.ui->originalPositions[1]), str(s.mainMenuHome));
        // Index 2 keeps the open place of the selection panel. It has to be recorded before the
        // closing slide moves the panel, or the panel could not return there.
        EXPECT_EQ(str(s.ui->originalPositions[2]), str(s.selectionOpen));
        EXPECT_EQ(str(s.ui->newRecardStickerOrgScale), str(s.stickerScale));
        EXPECT_EQ(s.engine.prefs().getInt("playerControl", -1), c.storedAfter);
        EXPECT_EQ(listener.told, std::vector<ControlTypes>{c.told});
        for (auto panel : {&RunScene::controlsAccelerometer, &RunScene::controlsButtons, &RunScene::controlsSteering})
            EXPECT_EQ((s.*panel)->activeSelf(), panel == c.shown);
        if (!c.shown) {
            for (auto* g : {s.chooseAccelerometer, s.chooseButtons, s.chooseSteering}) EXPECT_FLOAT_EQ(g->alpha(), 0.5f);
        }

        s.frames(40);
        EXPECT_EQ(str(s.controlSelection->transform().localPosition()), str(s.selectionClosed));
        EXPECT_FALSE(s.ui->isControlSelectionOn);
    }
}

// ---------------------------------------------------------------- tutorial and run start

TEST(UiGamePlay, TutorialShowsOnTheFirstThreeRunsAndEveryRunStartsThreeSecondsIn) {
    // Shared by all five runs. Each pass builds a new scene on the same file, so the show count
    // carries over as it would between launches.
    runui::TempDir dir;
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RunScene s(dir.prefsFile());
        s.open();
        s.frames(1);
        EXPECT_EQ(s.tutorial->activeSelf(), run <= 3);
        // The count rises only when the tutorial is shown, so it stops at 3 and runs 4 and 5 leave
        // it there.
        EXPECT_EQ(s.engine.prefs().getInt("TutorialShowTimes", -1), run <= 3 ? run : 3);

        s.runUntil(0, 2.95);
        EXPECT_EQ(s.starter->starts, 0);
        EXPECT_EQ(s.tutorial->activeSelf(), run <= 3);

        s.runUntil(0, 3.1);
        EXPECT_EQ(s.starter->starts, 1);
        // The start falls on the first suitable frame and not exactly at 3 s, hence the tolerance.
        EXPECT_NEAR(s.starter->startedAt, 3.0, 0.05);
        EXPECT_FALSE(s.tutorial->activeSelf());

        s.runUntil(0, 5);
        EXPECT_EQ(s.starter->starts, 1) << "the run is started once";
    }
}

TEST(UiGamePlay, RunStartWaitsInGameTime) {
    RunScene s;
    s.open();
    s.frames(60);
    s.engine.time().setTimeScale(0);
    s.frames(300);
    EXPECT_EQ(s.starter->starts, 0) << "paused time does not count";
    s.engine.time().setTimeScale(1);
    // 2.1 s is less than the three seconds needed, so the run can start here only if the 60 frames
    // before the pause still count.
    s.runUntil(s.engine.time().time(), 2.1);
    EXPECT_EQ(s.starter->starts, 1);
}

// ---------------------------------------------------------------- pedals

TEST(UiGamePlay, BrakeFlagTakesTheSpeedOnlyAtThePress) {
    enum Call { None, Press, Release };
    struct Step {
        float speed;
        Call call;
        bool flagAfter;
    };
    // The speed must be strictly above 2.01 when the pedal goes down. The rows without a call
    // change the speed while the pedal is held and let a frame pass, which would expose a flag
    // worked out again every frame. The second release in a row must leave the flag off.
    const Step steps[] = {
        {2.01f, Press, false},    // exactly 2.01 is not faster
        {10.0f, None, false},     // speeding up while held does not turn it on
        {10.0f, Release, false},
        {10.0f, Press, true},     // the next press does
        {1.0f, None, true},       // slowing down while held does not turn it off
        {1.0f, Release, false},   // the release always does
        {2.0101f, Press, true},
        {0.0f, Release, false},
        {0.0f, Release, false},
    };
    RunScene s;
    s.open();
    s.frames(1);
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(st.speed) + (st.call == Press ? " press" : st.call == Release ? " release" : ""));
        CarController::actualSpeed = st.speed;
        if (st.call != None) s.ui->UiBrakes(st.call == Press);
        s.frames(1);
        EXPECT_EQ(UiGamePlay::IsBrakesOn, st.flagAfter);
    }
}

TEST(UiGamePlay, AcceleratorReleaseDrainsTheThrottleOnceAndClearsTheFlagAtOnce) {
    RunScene s;
    s.open();
    s.frames(1);
    CarController::actualSpeed = 3;  // at or below 4 the indicator itself drains nothing
    CarController::isDoubleSpeed = 0.8f;

    s.ui->UiAccelerate(true);
    EXPECT_TRUE(s.indicator->isAccelerationPressed);
    s.frames(1);
    EXPECT_TRUE(AccelerationIndicator::isAccelerating);
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.8f);

    // Read before the release, which runs between frames and so uses this same frame length. With
    // a dt of 0.02 the release takes 0.25 * 0.02 = 0.005, bringing 0.8 down to 0.795.
    const float dt = s.engine.time().deltaTime();
    s.ui->UiAccelerate(false);
    EXPECT_FALSE(s.indicator->isAccelerationPressed);
    EXPECT_FALSE(AccelerationIndicator::isAccelerating) << "cleared without waiting for the indicator";
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.8f - 0.25f * dt);

    s.frames(10);
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.8f - 0.25f * dt) << "lowered once, not per frame";

    // Above speed 4 the indicator's own decay goes on while released.
    CarController::actualSpeed = 8;
    s.frames(1);
    // One frame of decay takes dt / 20 on top of the single drop at the release; with a dt of 0.02
    // that is 0.001, from 0.795 to 0.794. The sum reuses the earlier dt, so it relies on frames of
    // equal length.
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.8f - 0.25f * dt - dt / 20.0f);
}

TEST(PedalButton, PressAndReleaseDriveThePanelAndAHiddenHeldPedalLetsGo) {
    RunScene s;
    s.open();
    PedalButton* accelerator = nullptr;
    PedalButton* brake = nullptr;
    // Both pedals are children of the Buttons scheme's panel, so hiding that panel hides them too.
    // The last part of the test depends on this.
    s.engine.build([&] {
        eng::GameObject& a = s.engine.createObject("AccelPedal", s.controlsButtons);
        RunScene::box(a).setAnchoredPosition({400, -200});
        a.addComponent<eng::Image>();
        accelerator = &a.addComponent<PedalButton>(PedalButton::Kind::Accelerator);
        eng::GameObject& b = s.engine.createObject("BrakePedal", s.controlsButtons);
        RunScene::box(b).setAnchoredPosition({-400, -200});
        b.addComponent<eng::Image>();
        brake = &b.addComponent<PedalButton>(PedalButton::Kind::Brake);
    });
    SO_MainManager::Instance()->ControlType = ControlTypes::Buttons;
    s.frames(1);
    // Above 2.01, so that pressing the brake can turn its flag on.
    CarController::actualSpeed = 10;
    CarController::isDoubleSpeed = 1;

    ASSERT_TRUE(s.engine.ui().press("AccelPedal"));
    s.frames(1);
    EXPECT_TRUE(s.indicator->isAccelerationPressed);
    EXPECT_TRUE(AccelerationIndicator::isAccelerating);
    // The accelerator is still held here. Each pedal keeps its own held state, so releasing one
    // must not let go of the other.
    ASSERT_TRUE(s.engine.ui().press("BrakePedal"));
    s.frames(1);
    EXPECT_TRUE(UiGamePlay::IsBrakesOn);

    ASSERT_TRUE(s.engine.ui().release("AccelPedal"));
    s.frames(1);
    EXPECT_FALSE(s.indicator->isAccelerationPressed);
    // Only the direction is checked, because at speed 10 the indicator's own decay adds to the
    // single drop from the release.
    EXPECT_LT(CarController::isDoubleSpeed, 1.0f);

    // Switching the scheme hides the held brake's panel: it lets go.
    SO_MainManager::Instance()->ControlType = ControlTypes::Steering;
    s.ui->FncBtnPress(s.named("Btn_SteeringWheel").transform());
    // No frame runs between the press and these checks, so the pedal has to let go while its panel
    // is being hidden. Without that the brake flag would stay on, since slowing down does not
    // clear it.
    EXPECT_FALSE(brake->held());
    EXPECT_FALSE(UiGamePlay::IsBrakesOn);
    EXPECT_FALSE(accelerator->held());
}
