#include "content/RunInterface.h"

#include <string>

#include "content/ContentLibrary.h"
#include "content/MeshBuilder.h"
#include "content/ObjectBuilder.h"
#include "content/RunButtonRoutes.h"
#include "content/SteerButton.h"
#include "content/SteeringWheelControl.h"
#include "platform/input/Key.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run_ui/PedalButton.h"
#include "run_ui/RunKeyboard.h"
#include "run_ui/UiGamePlay.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using Align = eng::Text::Alignment;

// ------------------------------------------------------------------ head-up texts

std::shared_ptr<eng::Mesh> plateMesh() {
    return ContentLibrary::mesh("HeadUpPlate", [] {
        MeshBuilder b("HeadUpPlate");
        b.box(Vec3(0), Vec3(1, 1, 0.01f));
        return b.build();
    });
}

eng::TextMesh& text3d(ObjectBuilder& parent, const std::string& name, const Vec3& at, float size,
                      eng::TextAnchor anchor, const Color& color, const std::string& initial = "") {
    ObjectBuilder o = parent.child(name).at(at);
    auto& t = o.add<eng::TextMesh>();
    t.text = initial;
    t.characterSize = size;
    t.anchor = anchor;
    t.alignment = eng::TextAlignment::Center;
    t.color = color;
    return t;
}

// A text and its dark outline copy just behind it.
std::pair<eng::TextMesh*, eng::TextMesh*> outlined(ObjectBuilder& parent, const std::string& name, const Vec3& at,
                                                   float size, eng::TextAnchor anchor, const Color& color,
                                                   const std::string& initial) {
    eng::TextMesh& out = text3d(parent, name + "Out", at + Vec3(0.006f, -0.006f, 0.004f), size, anchor,
                                Color(0, 0, 0, 0.8f), initial);
    eng::TextMesh& front = text3d(parent, name, at, size, anchor, color, initial);
    return {&front, &out};
}

// ------------------------------------------------------------------ panels

const Color kPanel(0.05f, 0.07f, 0.12f, 0.78f);
const Color kButton(0.14f, 0.2f, 0.32f, 0.95f);
const Color kGold = Color::rgba8(218, 184, 42);
const Color kWhite(1, 1, 1, 1);
// The steering controls: dark and see-through, so they read on snow and sand
// and their outlined captions on a night road.
const Color kSteerTint(0.14f, 0.2f, 0.32f, 0.7f);

ObjectBuilder button(ObjectBuilder& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                     const Vec2& size, const std::string& caption, int fontSize = 30, const Color& color = kButton) {
    ObjectBuilder b = parent.child(name).rect(anchor, position, size).image(color);
    b.add<eng::Button>();
    if (!caption.empty()) b.child("Caption").stretch().label(caption, fontSize, kWhite);
    return b;
}

eng::Text& label(ObjectBuilder& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                 const Vec2& size, const std::string& text, int fontSize, const Color& color,
                 Align align = Align::MiddleCenter) {
    ObjectBuilder o = parent.child(name).rect(anchor, position, size).label(text, fontSize, color, align);
    return *o->getComponent<eng::Text>();
}

// The same with its own pivot (a fraction of its rect).
eng::Text& label(ObjectBuilder& parent, const std::string& name, const Vec2& anchor, const Vec2& pivot,
                 const Vec2& position, const Vec2& size, const std::string& text, int fontSize, const Color& color,
                 Align align) {
    ObjectBuilder o = parent.child(name).rect(anchor, pivot, position, size).label(text, fontSize, color, align);
    return *o->getComponent<eng::Text>();
}

PedalButton& pedal(ObjectBuilder& panel, const std::string& name, PedalButton::Kind kind, const Vec2& anchor,
                   const Vec2& pivot, const Vec2& position, const Vec2& size) {
    const bool gas = kind == PedalButton::Kind::Accelerator;
    ObjectBuilder p = panel.child(name).rect(anchor, pivot, position, size).image(
        gas ? Color(0.15f, 0.6f, 0.25f, 0.85f) : Color(0.7f, 0.15f, 0.12f, 0.85f), gas ? "pedal_gas" : "pedal_brake");
    p.child("Caption").stretch().label(gas ? "GAS" : "BRAKE", 28, kWhite);
    return p.add<PedalButton>(kind);
}

// The pedals sit in the two lower corners in every scheme (brake left, gas
// right), in the units of a layout at least 720 wide, so they fit a phone
// held upright as well as one held across, off the lanes ahead of the car.
void pedals(ObjectBuilder& panel) {
    pedal(panel, "Pedal_Accelerator", PedalButton::Kind::Accelerator, Vec2(1, 0), Vec2(1, 0), Vec2(-14, 14),
          Vec2(130, 200));
    pedal(panel, "Pedal_Brake", PedalButton::Kind::Brake, Vec2(0, 0), Vec2(0, 0), Vec2(14, 14), Vec2(130, 170));
}

}  // namespace

RunInterface::HeadUp RunInterface::buildHeadUp(ObjectBuilder& camera, ContentLibrary& lib) {
    HeadUp h;
    const Color gold = kGold;

    // The in-world copies of the live figures ride in front of the camera
    // (3 m ahead, at the sides of the view) and are written every step, but
    // the panel's top bar is where each figure shows: it keeps its anchors
    // on any screen shape, so these stay under a hidden holder and each
    // figure is on screen once.
    ObjectBuilder hud = camera.child("InGameUI").at(0, 0, 3);
    h.inGameUI = &hud.object();
    ObjectBuilder group = hud.child("InWorldFigures").active(false);

    auto [speed, speedOut] = outlined(group, "SpeedText", Vec3(-0.98f, 0.21f, 0), 0.11f, eng::TextAnchor::MiddleRight,
                                      gold, "0");
    h.speedText = speed;
    h.speedTextOut = speedOut;
    h.textKmh = &text3d(group, "TextKmh", Vec3(-0.95f, 0.19f, 0), 0.045f, eng::TextAnchor::MiddleLeft, gold, "km/h");

    auto [distance, distanceOut] = outlined(group, "DistanceText", Vec3(-0.98f, 0.07f, 0), 0.065f,
                                            eng::TextAnchor::MiddleRight, kWhite, "0.00");
    h.distanceText = distance;
    h.distanceTextOut = distanceOut;
    h.textM = &text3d(group, "TextM", Vec3(-0.95f, 0.06f, 0), 0.04f, eng::TextAnchor::MiddleLeft, kWhite, "km");

    text3d(group, "ScoreLabel", Vec3(1.02f, 0.25f, 0), 0.035f, eng::TextAnchor::MiddleCenter, kWhite, "SCORE");
    auto [score, scoreOut] = outlined(group, "ScoreText", Vec3(1.02f, 0.13f, 0), 0.085f, eng::TextAnchor::MiddleCenter,
                                      gold, "0");
    h.scoreText = score;
    h.scoreTextOut = scoreOut;

    ObjectBuilder highSpeed = group.child("HighSpeedUi").at(-1.02f, -0.12f, 0).active(false);
    h.HighSpeedUi = &highSpeed.object();
    highSpeed.child("Plate").at(0, 0, 0.02f).scale(Vec3(0.5f, 0.17f, 1)).mesh(
        plateMesh(), lib.material("HighSpeedPlate", Color(0.1f, 0.55f, 0.15f, 0.7f), ContentLibrary::transparent));
    text3d(highSpeed, "Label", Vec3(0, 0.045f, 0), 0.032f, eng::TextAnchor::MiddleCenter, kWhite, "HIGH SPEED");
    auto [hs, hsOut] = outlined(highSpeed, "HighSpeedText", Vec3(0, -0.03f, 0), 0.06f, eng::TextAnchor::MiddleCenter,
                                kWhite, "");
    h.highSpeedText = hs;
    h.highSpeedTextOut = hsOut;

    ObjectBuilder combo = group.child("OvertakesUi").at(1.02f, -0.12f, 0).active(false);
    h.OvertakesUi = &combo.object();
    combo.child("Plate").at(0, 0, 0.02f).scale(Vec3(0.5f, 0.17f, 1)).mesh(
        plateMesh(), lib.material("ComboPlate", Color(0.85f, 0.45f, 0.05f, 0.7f), ContentLibrary::transparent));
    text3d(combo, "Label", Vec3(0, 0.045f, 0), 0.032f, eng::TextAnchor::MiddleCenter, kWhite, "COMBO");
    h.overtakesText = &text3d(combo, "OvertakesText", Vec3(0, -0.03f, 0), 0.06f, eng::TextAnchor::MiddleCenter,
                              kWhite, "");

    hud.active(false);  // shown when the run starts

    // Outside the group: it is written after the run ends, when the group is
    // hidden. The tally's panel opens at the same moment and says the run is
    // over, so the text stays hidden rather than show through the panel.
    ObjectBuilder gameOver = camera.child("GameOverHolder").active(false);
    h.gameOverTxt = &text3d(gameOver, "GameOverText", Vec3(0, 0.25f, 3), 0.12f, eng::TextAnchor::MiddleCenter,
                            Color::rgba8(230, 40, 30), "");
    return h;
}

UiGamePlay& RunInterface::buildPanels(eng::Engine& engine) {
    ObjectBuilder root(engine, "UiGamePlay");
    auto& canvas = root.add<eng::Canvas>();
    canvas.setReferenceResolution(Vec2(1280, 720));
    // At least 720 units across the short side: the same layout fits a
    // screen held across (1280 x 720 units at 16:9) and upright (720 x 1280).
    canvas.setMinimumLayoutSide(720);
    canvas.setSortOrder(10);
    auto& ui = root.add<UiGamePlay>();
    root.add<RunKeyboard>();
    auto& routes = root.add<RunButtonRoutes>();
    auto& T = ui.Ui.Texts;

    // ---------------------------------------------------------- driving screen
    ObjectBuilder game = root.child("GamePlay").stretch();
    ui.Ui.Panels.GamePlay = &game.object();

    // Every live figure shows once, here: the top bar between the two corner
    // buttons (narrow enough for an upright screen), the two badges under it.
    ObjectBuilder bar = game.child("TopBar").rect(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -8), Vec2(480, 84))
                            .image(Color(0, 0, 0, 0.45f), "", false);
    label(bar, "DistanceLabel", Vec2(1 / 6.0f, 0.77f), Vec2(0), Vec2(150, 24), "DISTANCE km", 15, kWhite);
    T.Distance = &label(bar, "Distance", Vec2(1 / 6.0f, 0.35f), Vec2(0), Vec2(150, 40), "0.00", 30, kWhite);
    label(bar, "SpeedLabel", Vec2(0.5f, 0.16f), Vec2(0), Vec2(150, 22), "km/h", 16, kWhite);
    T.Speed = &label(bar, "Speed", Vec2(0.5f, 0.62f), Vec2(0), Vec2(150, 50), "0", 40, kGold);
    label(bar, "ScoreLabel", Vec2(5 / 6.0f, 0.77f), Vec2(0), Vec2(150, 24), "SCORE", 15, kWhite);
    T.GamePlayScore = &label(bar, "GamePlayScore", Vec2(5 / 6.0f, 0.35f), Vec2(0), Vec2(150, 40), "0", 30, kGold);

    ObjectBuilder highSpeed = game.child("HighSpeed")
                                  .rect(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(-122, -100), Vec2(236, 64))
                                  .image(Color(0.1f, 0.55f, 0.15f, 0.8f), "", false)
                                  .active(false);
    ui.Ui.Panels.HighSpeed = &highSpeed.object();
    label(highSpeed, "Label", Vec2(0.5f, 0.77f), Vec2(0), Vec2(220, 22), "HIGH SPEED", 15, kWhite);
    T.HighSpeed = &label(highSpeed, "HighSpeedText", Vec2(0.5f, 0.33f), Vec2(0), Vec2(220, 34), "", 26, kWhite);

    ObjectBuilder combo = game.child("ComboOvertakes")
                              .rect(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(122, -100), Vec2(236, 64))
                              .image(Color(0.85f, 0.45f, 0.05f, 0.8f), "", false)
                              .active(false);
    ui.Ui.Panels.ComboOvertakes = &combo.object();
    label(combo, "Label", Vec2(0.5f, 0.77f), Vec2(0), Vec2(220, 22), "COMBO", 15, kWhite);
    T.OverTakes = &label(combo, "OverTakesText", Vec2(0.5f, 0.33f), Vec2(0), Vec2(220, 34), "", 26, kWhite);

    // On-screen controls of each steering scheme; UiGamePlay shows the chosen one.
    ObjectBuilder tilt = game.child("ControlsAcclerometer").stretch();
    pedals(tilt);
    ui.Ui.Panels.ControlsAcclerometer = &tilt.object();

    ObjectBuilder buttons = game.child("ControlsButtons").stretch();
    pedals(buttons);
    // Each steering button above the pedal on its side: the left thumb has
    // brake and left, the right thumb gas and right; the middle stays clear.
    ObjectBuilder left = buttons.child("Steer_Left").rect(Vec2(0, 0), Vec2(0, 0), Vec2(14, 200), Vec2(130, 110))
                             .image(kSteerTint, "arrow_left");
    left.child("Caption").stretch().label("<", 60, kWhite);
    left.add<SteerButton>(-1.0f);
    ObjectBuilder right = buttons.child("Steer_Right").rect(Vec2(1, 0), Vec2(1, 0), Vec2(-14, 230), Vec2(130, 110))
                              .image(kSteerTint, "arrow_right");
    right.child("Caption").stretch().label(">", 60, kWhite);
    right.add<SteerButton>(1.0f);
    ui.Ui.Panels.ControlsButtons = &buttons.object();

    ObjectBuilder wheelPanel = game.child("ControlsSteering").stretch();
    pedals(wheelPanel);
    ObjectBuilder wheel = wheelPanel.child("SteeringWheel")
                              .rect(Vec2(0, 0), Vec2(0, 0), Vec2(14, 200), Vec2(240, 170))
                              .image(kSteerTint, "steering_wheel");
    wheel.child("Caption").stretch().label("< STEER >", 26, kWhite);
    auto& slider = wheel.add<eng::Slider>();
    slider.setRange(-1, 1);
    slider.setValue(0, false);
    wheel.add<SteeringWheelControl>();
    ui.Ui.Panels.ControlsSteering = &wheelPanel.object();

    ObjectBuilder pause = button(game, "Btn_Pause", Vec2(1, 1), Vec2(-14, -14), Vec2(84, 84), "II", 40);

    // The scheme choice: a panel that slides in from the left.
    ObjectBuilder show = button(game, "Btn_ShowControls", Vec2(0, 1), Vec2(14, -14), Vec2(84, 84), "");
    ObjectBuilder showIcon = show.child("ShowControlSelection").stretch().label("+", 44, kWhite);
    ObjectBuilder hideIcon = show.child("HideControlSelection").stretch().label("-", 44, kWhite).active(false);
    ui.Ui.Images.ShowControlSelection = &showIcon.object();
    ui.Ui.Images.HideControlSelection = &hideIcon.object();

    ObjectBuilder selection = game.child("ControlSelection")
                                  .rect(Vec2(0, 1), Vec2(0, 1), Vec2(14, -172), Vec2(300, 250))
                                  .image(kPanel);
    ui.Ui.Panels.ControlSelection = &selection.object();
    ui.TargetControlsPosition = Vec3(-420, 0, 0);  // closed: off the left edge
    ObjectBuilder chooseTilt = button(selection, "Btn_Accelerometer", Vec2(0.5f, 0.8f), Vec2(0), Vec2(260, 64), "TILT", 26);
    ObjectBuilder chooseButtons = button(selection, "Btn_Buttons", Vec2(0.5f, 0.5f), Vec2(0), Vec2(260, 64), "BUTTONS", 26);
    ObjectBuilder chooseWheel = button(selection, "Btn_SteeringWheel", Vec2(0.5f, 0.2f), Vec2(0), Vec2(260, 64), "WHEEL", 26);
    ui.Ui.Buttons.Accelerometer = &chooseTilt.add<eng::CanvasGroup>();
    ui.Ui.Buttons.Buttons = &chooseButtons.add<eng::CanvasGroup>();
    ui.Ui.Buttons.SteeringWheel = &chooseWheel.add<eng::CanvasGroup>();

    // ---------------------------------------------------------- pause
    ObjectBuilder paused = root.child("Pause").stretch().image(Color(0, 0, 0, 0.6f)).active(false);
    ui.Ui.Panels.Pause = &paused.object();
    paused.add<eng::FocusNavigator>().namePrefixes = {"Btn_"};
    label(paused, "Title", Vec2(0.5f, 0.72f), Vec2(0), Vec2(600, 90), "PAUSED", 64, kWhite);
    ObjectBuilder resume = button(paused, "Btn_Resume", Vec2(0.5f, 0.48f), Vec2(0), Vec2(360, 90), "RESUME", 34);
    ObjectBuilder pauseMenu = button(paused, "Btn_MainMenu", Vec2(0.5f, 0.3f), Vec2(0), Vec2(360, 90), "MAIN MENU", 34);

    // ---------------------------------------------------------- level complete
    ObjectBuilder done = root.child("LevelComplete").stretch().image(Color(0, 0, 0, 0.7f)).active(false);
    ui.Ui.Panels.LevelComplete = &done.object();
    // From the keys or a pad: the focus is on Replay as soon as it slides
    // in, the arrows move it, Enter, Space or pad A press it, Escape or pad B leave for
    // the main menu once its button is there.
    auto& doneKeys = done.add<eng::FocusNavigator>();
    doneKeys.namePrefixes = {"Btn_"};
    doneKeys.focusAtOnce = true;
    doneKeys.firstReceiver = "Btn_Replay";
    doneKeys.pressKey = eng::Key::Space;
    doneKeys.gamepadBIsBack = true;
    doneKeys.backReceiver = "Btn_MainMenu";
    // The sheet fits an upright screen (700 of its 720 units) and ends above the buttons.
    ObjectBuilder sheet = done.child("Results").rect(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -40), Vec2(700, 520))
                              .image(kPanel);
    label(sheet, "Title", Vec2(0.5f, 0.92f), Vec2(0), Vec2(320, 60), "RUN OVER", 44, kGold);
    label(sheet, "ResultHeading", Vec2(0.55f, 0.82f), Vec2(0), Vec2(180, 30), "RESULT", 18, kWhite);
    label(sheet, "RewardHeading", Vec2(0.83f, 0.82f), Vec2(0), Vec2(170, 30), "CASH", 18, kWhite);
    struct Row {
        const char* name;
        const char* caption;
        eng::Ref<eng::Text>* result;
        eng::Ref<eng::Text>* reward;
    };
    const Row rows[] = {
        {"Score", "SCORE", &T.ResultScore, nullptr},
        {"Distance", "DISTANCE", &T.ResultDistance, &T.RewardDistance},
        {"HighSpeed", "HIGH SPEED", &T.ResultHighSpeed, &T.RewardHighSpeed},
        {"OverTakes", "OVERTAKES", &T.ResultOverTakes, &T.RewardOverTakes},
        {"CheckPoints", "CHECKPOINTS", &T.ResultCheckPoints, &T.RewardCheckPoints},
    };
    float y = 0.72f;
    for (const Row& r : rows) {
        label(sheet, std::string(r.name) + "Label", Vec2(0.05f, y), Vec2(0, y), Vec2(0), Vec2(250, 40), r.caption, 24,
              kWhite, Align::MiddleLeft);
        *r.result = &label(sheet, std::string("Result") + r.name, Vec2(0.55f, y), Vec2(0), Vec2(180, 40), "0", 26, kWhite);
        if (r.reward)
            *r.reward = &label(sheet, std::string("Reward") + r.name, Vec2(0.83f, y), Vec2(0), Vec2(170, 40), "0", 26, kGold);
        y -= 0.1f;
    }
    label(sheet, "TotalLabel", Vec2(0.05f, 0.2f), Vec2(0, 0.2f), Vec2(0), Vec2(250, 44), "CASH EARNED", 28, kWhite,
          Align::MiddleLeft);
    T.TotalCashEarned = &label(sheet, "TotalCashEarned", Vec2(0.83f, 0.2f), Vec2(0), Vec2(170, 50), "0", 36, kGold);
    label(sheet, "BankLabel", Vec2(0.05f, 0.08f), Vec2(0, 0.08f), Vec2(0), Vec2(250, 36), "BANK", 22, kWhite,
          Align::MiddleLeft);
    T.MoneyInBank = &label(sheet, "MoneyInBank", Vec2(0.83f, 0.08f), Vec2(0), Vec2(170, 40), "0", 26, kWhite);

    // The sticker's pivot is its lower left corner, right of the title and
    // above the headings: while it shrinks from five times its size it grows
    // up and right, off the sheet, never over the title.
    ObjectBuilder sticker = sheet.child("NewRecordSticker")
                                .rect(Vec2(0.745f, 0.865f), Vec2(0, 0), Vec2(0), Vec2(170, 52))
                                .image(Color(0.9f, 0.15f, 0.2f, 0.95f), "new_record", false)
                                .active(false);
    sticker.child("Caption").stretch().label("NEW RECORD!", 22, kWhite);
    ui.Ui.OtherUi.NewRecordSticker = &sticker.object();
    ObjectBuilder priceTag = sheet.child("PriceTag").rect(Vec2(0.1f, 0.9f), Vec2(0), Vec2(120, 40))
                                 .image(kGold, "price_tag", false)
                                 .active(false);
    ui.Ui.OtherUi.PriceTag = &priceTag.object();

    // Each slides in from its own side (replay from the right, the menu from
    // the left), so neither passes over the other on the way.
    ObjectBuilder replay = button(done, "Btn_Replay", Vec2(0.5f, 0), Vec2(175, 70), Vec2(320, 84), "REPLAY", 32);
    ObjectBuilder menu = button(done, "Btn_MainMenu", Vec2(0.5f, 0), Vec2(-175, 70), Vec2(320, 84), "MAIN MENU", 32);
    ui.Ui.Buttons.Replay = &replay.object();
    ui.Ui.Buttons.MainMenu = &menu.object();

    // ---------------------------------------------------------- tutorial (first runs)
    ObjectBuilder tutorial = root.child("Tutorial").rect(Vec2(0.5f, 0.55f), Vec2(0), Vec2(680, 230))
                                 .image(Color(0, 0, 0, 0.55f), "", false);
    ui.Ui.Panels.Tutorial = &tutorial.object();
    label(tutorial, "Text", Vec2(0.5f, 0.5f), Vec2(0), Vec2(650, 200),
          "Hold GAS to speed up and BRAKE to slow down.\nSteer between the lanes; pass cars closely above\n100 km/h "
          "for overtake combos.",
          26, kWhite);

    // ---------------------------------------------------------- button wiring
    using Route = RunButtonRoutes::Route;
    // Every label reads over any ground: bright snow and sand included.
    for (eng::Text* t : root->getComponentsInChildren<eng::Text>(true)) t->setOutline(Color(0, 0, 0, 0.85f));

    routes.routes = {
        Route{&pause.object(), {&paused.object()}, {}},
        Route{&resume.object(), {}, {&paused.object()}},
        Route{&pauseMenu.object(), {}, {}},
        Route{&replay.object(), {}, {}},
        Route{&menu.object(), {}, {}},
        Route{&show.object(), {}, {}},
        Route{&chooseTilt.object(), {}, {}},
        Route{&chooseButtons.object(), {}, {}},
        Route{&chooseWheel.object(), {}, {}},
    };
    return ui;
}

}  // namespace content
