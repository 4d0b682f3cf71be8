#include "ContentFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Ui.h"
#include "menu_screens/UiMainMenu.h"
#include "shell/SceneLoader.h"

namespace {

// A highway run past its start (the panel starts the run at 3 s).
class ContentRunPanel : public ContentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.loadSceneNow("highway"));
        frames(200);
        ui = engine.findObjectOfType<UiGamePlay>();
        ASSERT_NE(ui, nullptr);
    }
    UiGamePlay* ui = nullptr;
};

}  // namespace

TEST_F(ContentRunPanel, PauseAndResumeSwitchThePausePanel) {
    ASSERT_TRUE(engine.ui().tap("Btn_Pause"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(ui->Ui.Panels.Pause->activeSelf());
    frames(1);
    ASSERT_TRUE(engine.ui().tap("Btn_Resume"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(ui->Ui.Panels.Pause->activeSelf());
    EXPECT_EQ(errors(), "");
}

TEST_F(ContentRunPanel, EscapePausesAndEscapeOrPResumes) {
    auto key = [&](eng::Key k) {
        engine.input().queueKey(k, true);
        frames(1);
        engine.input().queueKey(k, false);
        frames(1);
    };
    for (eng::Key resume : {eng::Key::Escape, eng::Key::P}) {
        SCOPED_TRACE(eng::keyName(resume));
        key(eng::Key::Escape);
        EXPECT_TRUE(ui->Ui.Panels.Pause->activeSelf());
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        key(resume);
        EXPECT_FALSE(ui->Ui.Panels.Pause->activeSelf());
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
    }
    // While paused the pause panel's buttons take the keyboard focus.
    key(eng::Key::P);
    key(eng::Key::Down);
    ASSERT_NE(engine.ui().focusHighlight(), nullptr);
    EXPECT_EQ(engine.ui().focusHighlight()->name(), "Btn_Resume");
    key(eng::Key::Enter);
    EXPECT_FALSE(ui->Ui.Panels.Pause->activeSelf());
    EXPECT_EQ(errors(), "");
}

TEST_F(ContentRunPanel, MainMenuFromPauseLeavesTheRun) {
    ASSERT_TRUE(engine.ui().tap("Btn_Pause"));
    frames(1);
    ASSERT_TRUE(engine.ui().tap("Btn_MainMenu"));
    // Behind the loading panel, to the real menu scene.
    SceneLoader* loader = engine.findObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->loadingPanel->activeSelf());
    for (int i = 0; i < 30 && engine.scenes().activeName() == "highway"; ++i) frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
    EXPECT_NE(engine.findObjectOfType<UiMainMenu>(), nullptr);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(ContentRunPanel, AcceleratorPedalDrivesTheCar) {
    // Tilt steering is the first-run scheme: its panel and pedals are showing.
    EXPECT_TRUE(ui->Ui.Panels.ControlsAcclerometer->activeInHierarchy());
    const float before = CarController::actualSpeed;
    ASSERT_TRUE(engine.ui().press("Pedal_Accelerator"));
    frames(60);
    EXPECT_TRUE(AccelerationIndicator::isAccelerating);
    EXPECT_GT(CarController::actualSpeed, before);
    ASSERT_TRUE(engine.ui().release("Pedal_Accelerator"));
    frames(1);
    EXPECT_FALSE(AccelerationIndicator::isAccelerating);
    EXPECT_EQ(errors(), "");
}

// Each scheme button shows its own controls; the steering buttons feed the axis.
TEST_F(ContentRunPanel, SchemeChoiceAndSteeringButtons) {
    ASSERT_TRUE(engine.ui().tap("Btn_ShowControls"));
    ASSERT_TRUE(engine.ui().tap("Btn_Buttons"));
    frames(1);
    EXPECT_TRUE(ui->Ui.Panels.ControlsButtons->activeInHierarchy());
    EXPECT_FALSE(ui->Ui.Panels.ControlsAcclerometer->activeSelf());

    ASSERT_TRUE(engine.ui().press("Steer_Right"));
    EXPECT_EQ(engine.input().getAxisRaw("Horizontal"), 1.0f);
    ASSERT_TRUE(engine.ui().release("Steer_Right"));
    EXPECT_EQ(engine.input().getAxisRaw("Horizontal"), 0.0f);
    ASSERT_TRUE(engine.ui().press("Steer_Left"));
    EXPECT_EQ(engine.input().getAxisRaw("Horizontal"), -1.0f);
    ASSERT_TRUE(engine.ui().release("Steer_Left"));

    ASSERT_TRUE(engine.ui().tap("Btn_SteeringWheel"));
    frames(1);
    EXPECT_TRUE(ui->Ui.Panels.ControlsSteering->activeInHierarchy());
    EXPECT_FALSE(ui->Ui.Panels.ControlsButtons->activeSelf());
    // Turning the wheel steers; letting go centres it.
    eng::GameObject* wheel = engine.find("SteeringWheel");
    ASSERT_NE(wheel, nullptr);
    auto* slider = wheel->getComponent<eng::Slider>();
    ASSERT_NE(slider, nullptr);
    slider->setValue(-0.5f);
    EXPECT_EQ(engine.input().getAxisRaw("Horizontal"), -0.5f);
    ASSERT_TRUE(engine.ui().press("SteeringWheel"));
    ASSERT_TRUE(engine.ui().release("SteeringWheel"));
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(engine.input().getAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(errors(), "");
}

// On a desktop the tilt scheme cannot steer: the first arrow key switches to buttons and steers.
TEST_F(ContentRunPanel, DesktopArrowKeySwitchesTiltToButtonsAndSteers) {
    CarController* car = ui->carControllerScript();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->ControlType, ControlTypes::Accelerometer);
    const float x0 = car->transform().position().x;
    engine.input().queueKey(eng::Key::Left, true);
    frames(30);
    EXPECT_EQ(car->ControlType, ControlTypes::Buttons);
    EXPECT_EQ(engine.prefs().getInt("playerControl", -1), 1);
    EXPECT_LT(car->transform().position().x, x0) << "steered left";
    engine.input().queueKey(eng::Key::Left, false);
    frames(1);
    EXPECT_EQ(errors(), "");
}

// The tally from the keyboard: once its buttons are in, the first arrow shows
// the focus on Replay and Enter replays the level.
TEST_F(ContentRunPanel, EnterPressesTheFocusedTallyButton) {
    GamePlayController::isGameEnded = true;
    ui->FncLevelComplete();
    frames(900);
    ASSERT_TRUE(ui->Ui.Panels.LevelComplete->activeSelf());
    int loads = 0;
    engine.scenes().onLoaded([&](const std::string& name, int) {
        if (name == "highway") ++loads;
    });
    auto key = [&](eng::Key k) {
        engine.input().queueKey(k, true);
        frames(1);
        engine.input().queueKey(k, false);
        frames(1);
    };
    key(eng::Key::Right);
    ASSERT_NE(engine.ui().focusHighlight(), nullptr);
    EXPECT_EQ(engine.ui().focusHighlight()->name(), "Btn_Replay");
    key(eng::Key::Right);
    EXPECT_EQ(engine.ui().focusHighlight()->name(), "Btn_MainMenu");
    key(eng::Key::Left);
    key(eng::Key::Enter);
    frames(10);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(engine.scenes().activeName(), "highway");
}
