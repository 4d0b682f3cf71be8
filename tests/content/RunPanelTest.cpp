#include "ContentFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/system/AppServices.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "menu_screens/UiMainMenu.h"
#include "shell/SceneLoader.h"

namespace {

// A highway run past its start (the panel starts the run at 3 s).
class ContentRunPanel : public ContentTest {
protected:
    void SetUp() override { startRun(); }

    // The highway past its start, any leftover interstitial closed.
    void startRun() {
        ASSERT_TRUE(engine.loadSceneNow("highway"));
        frames(200);
        // An interstitial left over from the way to the menu goes first.
        if (engine.find("Btn_AdClose")) {
            ASSERT_TRUE(engine.ui().tap("Btn_AdClose"));
            frames(1);
        }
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

// Without an accelerometer the tilt scheme reads the arrows (and a pad's
// stick, the same axis) as the tilt: they steer both ways and the scheme and
// its saved choice stay as they were.
TEST_F(ContentRunPanel, DesktopArrowKeysSteerTheTiltSchemeWithoutChangingIt) {
    CarController* car = ui->carControllerScript();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->ControlType, ControlTypes::Accelerometer);
    const int saved = engine.prefs().getInt("playerControl", -1);
    const int settings = engine.prefs().getInt("ControllerType", -1);
    struct Hold {
        eng::Key key;
        float direction;
    };
    for (const Hold& h : {Hold{eng::Key::Left, -1}, Hold{eng::Key::D, 1}}) {
        SCOPED_TRACE(eng::keyName(h.key));
        const float x0 = car->transform().position().x;
        engine.input().queueKey(h.key, true);
        frames(30);
        EXPECT_GT((car->transform().position().x - x0) * h.direction, 0.3f) << "steered";
        engine.input().queueKey(h.key, false);
        frames(30);
        EXPECT_EQ(engine.input().acceleration().x, 0.0f) << "the tilt comes back when the key goes up";
        EXPECT_EQ(car->ControlType, ControlTypes::Accelerometer);
        EXPECT_TRUE(ui->Ui.Panels.ControlsAcclerometer->activeInHierarchy());
        EXPECT_EQ(engine.prefs().getInt("playerControl", -1), saved);
        EXPECT_EQ(engine.prefs().getInt("ControllerType", -1), settings);
    }
    EXPECT_EQ(errors(), "");
}

// The tally from the keys or a pad: the focus is on Replay as soon as the
// buttons are in, the arrows move it, Enter, Space or pad A press it, and
// Escape or pad B leave for the main menu.
TEST_F(ContentRunPanel, TallyButtonsFromTheKeysAndAPad) {
    struct Case {
        std::vector<eng::Key> keys;
        const char* scene;  // the scene the last key leads to
    };
    const Case cases[] = {
        {{eng::Key::Enter}, "highway"},
        {{eng::Key::Space}, "highway"},
        {{eng::Key::Left, eng::Key::GamepadA}, "MainMenu"},
        {{eng::Key::Escape}, "MainMenu"},
        {{eng::Key::GamepadB}, "MainMenu"},
    };
    auto key = [&](eng::Key k) {
        engine.input().queueKey(k, true);
        frames(1);
        engine.input().queueKey(k, false);
        frames(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::keyName(c.keys.back()));
        startRun();
        if (HasFatalFailure()) return;
        GamePlayController::isGameEnded = true;
        ui->FncLevelComplete();
        // Nothing to press before the buttons are in.
        frames(60);
        key(eng::Key::Escape);
        EXPECT_EQ(engine.ui().focusHighlight(), nullptr);
        frames(240);
        ASSERT_TRUE(ui->Ui.Panels.LevelComplete->activeSelf());
        ASSERT_NE(engine.ui().focusHighlight(), nullptr);
        EXPECT_EQ(engine.ui().focusHighlight()->name(), "Btn_Replay");
        int loads = 0;
        const int listener = engine.scenes().onLoaded([&](const std::string& name, int) {
            if (name == c.scene) ++loads;
        });
        for (eng::Key k : c.keys) key(k);
        // The way to the menu passes an interstitial; its close button takes the focus.
        for (int i = 0; i < 120 && !loads; ++i) {
            frames(1);
            if (engine.ui().focusHighlight() && engine.ui().focusHighlight()->name() == "Btn_AdClose")
                key(eng::Key::Enter);
        }
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(engine.scenes().activeName(), c.scene);
        engine.scenes().removeListener(listener);
    }
}

// ---------------------------------------------------------------- layout

namespace {

bool onScreen(const eng::Text& t) {
    return t.gameObject().activeInHierarchy() && t.enabled() && !t.text().empty() && t.color().a > 0;
}
bool onScreen(const eng::TextMesh& t) {
    return t.gameObject().activeInHierarchy() && t.enabled() && !t.text.empty() && t.color.a > 0;
}

std::string str(const eng::Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) +
           " x " + std::to_string(int(r.height)) + ")";
}

}  // namespace

// Each live figure is written into the panel and into the in-world texts;
// with both badges up it shows once on screen, and the game-over text stays
// hidden under the tally.
TEST_F(ContentRunPanel, EachLiveFigureShowsOnce) {
    GamePlayController* gc = engine.findObjectOfType<GamePlayController>();
    ASSERT_NE(gc, nullptr);
    // Both badges up, as at high speed with a combo running.
    for (eng::GameObject* badge : {gc->HighSpeedUi.get(), gc->OvertakesUi.get(), ui->Ui.Panels.HighSpeed.get(),
                                   ui->Ui.Panels.ComboOvertakes.get()})
        badge->setActive(true);
    for (eng::TextMesh* t : {gc->highSpeedText.get(), gc->highSpeedTextOut.get(), gc->overtakesText.get()})
        t->text = "7";
    ui->Ui.Texts.HighSpeed->setText("1.25");
    ui->Ui.Texts.OverTakes->setText("3");

    const UiGamePlay::ClsTexts& T = ui->Ui.Texts;
    struct Figure {
        const char* name;
        const eng::Text* panel;
        std::vector<const eng::TextMesh*> world;
    };
    const Figure figures[] = {
        {"speed", T.Speed.get(), {gc->speedText.get(), gc->speedTextOut.get()}},
        {"distance", T.Distance.get(), {gc->distanceText.get(), gc->distanceTextOut.get()}},
        {"score", T.GamePlayScore.get(), {gc->scoreText.get(), gc->scoreTextOut.get()}},
        {"high speed", T.HighSpeed.get(), {gc->highSpeedText.get(), gc->highSpeedTextOut.get()}},
        {"combo", T.OverTakes.get(), {gc->overtakesText.get()}},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.panel, nullptr);
        int shown = onScreen(*f.panel) ? 1 : 0;
        // A world text and its outline copy read as one.
        bool world = false;
        for (const eng::TextMesh* t : f.world) {
            ASSERT_NE(t, nullptr);
            world = world || onScreen(*t);
        }
        shown += world ? 1 : 0;
        EXPECT_EQ(shown, 1);
    }

    GamePlayController::isGameEnded = true;
    ui->FncLevelComplete();
    frames(2);
    ASSERT_NE(gc->gameOverTxt, nullptr);
    EXPECT_EQ(gc->gameOverTxt->text, "GAME OVER :(") << "still written";
    EXPECT_FALSE(onScreen(*gc->gameOverTxt)) << "not behind the tally";
}

// The driving screen in every scheme at three sizes held across and upright:
// the controls, the corner buttons, the figures and the open scheme panel
// sit inside the screen without covering each other, and no control covers
// the road's lanes ahead of the car.
TEST_F(ContentRunPanel, ControlsAndFiguresDoNotOverlapOnAnyScreen) {
    GamePlayController* gc = engine.findObjectOfType<GamePlayController>();
    ASSERT_NE(gc, nullptr);
    eng::GameObject* cameraObject = engine.find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    const eng::Camera* camera = cameraObject->getComponent<eng::Camera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(GamePlayController::LanesForLaneChange.empty());

    auto rectOf = [](const eng::GameObject& o) { return o.getComponent<eng::RectTransform>()->rect(); };
    const int sizes[][2] = {{640, 360}, {1280, 720}, {2560, 1440}, {360, 640}, {720, 1280}, {1440, 2560}};
    const ControlTypes schemes[] = {ControlTypes::Accelerometer, ControlTypes::Buttons, ControlTypes::Steering};
    for (const auto& size : sizes) {
        engine.app().setScreenSize(size[0], size[1]);
        frames(1);
        // Both badges up, as at high speed with a combo running.
        ui->Ui.Panels.HighSpeed->setActive(true);
        ui->Ui.Panels.ComboOvertakes->setActive(true);
        const eng::Rect screen(0, 0, float(size[0]), float(size[1]));
        // Lane centres from the car to 60 m ahead of it, where the camera shows them.
        std::vector<eng::Vec2> lanes;
        const eng::Vec3 car = CarController::thisPosition;
        for (float lane : GamePlayController::LanesForLaneChange)
            for (float ahead = 0; ahead <= 60; ahead += 2) {
                const eng::Vec3 p = camera->worldToScreenPoint(eng::Vec3(lane, car.y, car.z + ahead));
                if (p.z > 0 && screen.contains(eng::Vec2(p.x, p.y))) lanes.emplace_back(p.x, p.y);
            }
        EXPECT_FALSE(lanes.empty());
        for (ControlTypes scheme : schemes) {
            const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " scheme " +
                                      std::to_string(int(scheme));
            SCOPED_TRACE(where);
            ui->UiChangeControls(scheme);
            struct Part {
                std::string name;
                eng::Rect rect;
                bool control;
                bool steer;
            };
            std::vector<Part> parts;
            for (const char* name : {"TopBar", "HighSpeed", "ComboOvertakes", "Btn_Pause", "Btn_ShowControls"}) {
                eng::GameObject* o = engine.find(name);
                ASSERT_NE(o, nullptr) << name;
                parts.push_back({name, rectOf(*o), false, false});
            }
            for (const char* name : {"Pedal_Accelerator", "Pedal_Brake", "Steer_Left", "Steer_Right", "SteeringWheel"})
                if (eng::GameObject* o = engine.find(name))
                    parts.push_back({name, rectOf(*o), true, std::string(name).compare(0, 5, "Pedal") != 0});
            // The scheme panel where it opens.
            eng::GameObject& selection = *ui->Ui.Panels.ControlSelection;
            const eng::Vec3 closed = selection.transform().localPosition();
            selection.transform().setLocalPosition(ui->originalPositions[2]);
            parts.push_back({"ControlSelection", rectOf(selection), false, false});
            selection.transform().setLocalPosition(closed);

            for (std::size_t i = 0; i < parts.size(); ++i) {
                const Part& a = parts[i];
                EXPECT_EQ(str(a.rect.intersect(screen)), str(a.rect)) << a.name << " inside the screen";
                for (std::size_t j = i + 1; j < parts.size(); ++j) {
                    // The open scheme panel may cover the steering (a pick closes it), nothing else.
                    if (parts[j].name == "ControlSelection" && a.steer) continue;
                    EXPECT_TRUE(a.rect.intersect(parts[j].rect).empty())
                        << a.name << " " << str(a.rect) << " over " << parts[j].name << " " << str(parts[j].rect);
                }
                if (!a.control) continue;
                for (const eng::Vec2& p : lanes)
                    EXPECT_FALSE(a.rect.contains(p)) << a.name << " " << str(a.rect) << " over a lane at " << int(p.x)
                                                     << ", " << int(p.y);
            }
        }
    }
    engine.app().setScreenSize(1280, 720);
    EXPECT_EQ(errors(), "");
}

// The tally sheet on screens held across and upright: inside the screen, clear
// of its two buttons, and the new-record sticker never over the title, at
// five times its size as it drops in or at its own.
TEST_F(ContentRunPanel, TallySheetKeepsItsTitleAndButtonsClear) {
    GamePlayController::isGameEnded = true;
    ui->FncLevelComplete();
    eng::GameObject& sticker = *ui->Ui.OtherUi.NewRecordSticker;
    eng::GameObject& sheet = *sticker.parent();
    eng::Transform* title = sheet.transform().find("Title");
    ASSERT_NE(title, nullptr);
    auto rectOf = [](const eng::GameObject& o) { return o.getComponent<eng::RectTransform>()->rect(); };
    // The buttons where they come to rest.
    ui->Ui.Buttons.Replay->transform().setLocalPosition(ui->originalPositions[0]);
    ui->Ui.Buttons.MainMenu->transform().setLocalPosition(ui->originalPositions[1]);
    const eng::Vec3 dropScale = sticker.transform().localScale();
    const int sizes[][2] = {{640, 360}, {1280, 720}, {2560, 1440}, {360, 640}, {720, 1280}, {1440, 2560}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        engine.app().setScreenSize(size[0], size[1]);
        const eng::Rect screen(0, 0, float(size[0]), float(size[1]));
        const eng::Rect s = rectOf(sheet);
        EXPECT_EQ(str(s.intersect(screen)), str(s));
        for (eng::GameObject* b : {ui->Ui.Buttons.Replay.get(), ui->Ui.Buttons.MainMenu.get()}) {
            const eng::Rect r = rectOf(*b);
            EXPECT_EQ(str(r.intersect(screen)), str(r)) << b->name();
            EXPECT_TRUE(r.intersect(s).empty()) << b->name() << " " << str(r) << " over the sheet " << str(s);
        }
        EXPECT_TRUE(rectOf(*ui->Ui.Buttons.Replay).intersect(rectOf(*ui->Ui.Buttons.MainMenu)).empty());
        for (const eng::Vec3& scale : {dropScale, ui->newRecardStickerOrgScale}) {
            sticker.transform().setLocalScale(scale);
            EXPECT_TRUE(rectOf(sticker).intersect(rectOf(title->gameObject())).empty())
                << "sticker " << str(rectOf(sticker)) << " over the title " << str(rectOf(title->gameObject()));
        }
        sticker.transform().setLocalScale(dropScale);
    }
    engine.app().setScreenSize(1280, 720);
}
