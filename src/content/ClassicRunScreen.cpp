/*
 * Builds the classic run interface in one call: a tree of plates, texts and buttons far below the
 * world origin with its own camera, plus the tally laid out on an end menu that the caller passes
 * in. Pieces that must be reached later are handed to fields of UIControl, Buttons_Br_Acc,
 * TiltTuto and EndScoreDisplayer as they are made. One camera serves the run buttons, the pause
 * menu and the tally, so it comes before them all. Key handling refers to buttons by name, which
 * ties the names given here to the lists set further down.
 */
#include "content/ClassicRunScreen.h"

#include <string>

#include "classic_menus/MenuKeyFocus.h"
#include "content/Classic3DUi.h"
#include "content/ContentLibrary.h"
#include "content/ObjectBuilder.h"
#include "data/TotalCoins.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "run_ui/Buttons_Br_Acc.h"
#include "run_ui/EndScoreDisplayer.h"
#include "run_ui/TiltTuto.h"
#include "run_ui/UIControl.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using UI = Classic3DUi;
using namespace classic_palette;

// Shared dark backing of the pause menu, the tutorial and the tally.
const Color kSheet(0.04f, 0.05f, 0.09f, 0.85f);

}  // namespace

void ClassicRunScreen::build(eng::Engine& engine, ContentLibrary& lib, eng::GameObject& endMenu) {
    ObjectBuilder root(engine, "ClassicRunScreen");
    root.at(0, depthBelow, 0);
    // Made first because the control and all three key handlers below take this same camera.
    eng::Camera& camera = UI::camera(root, "UICamera");
    auto& control = root.add<UIControl>();
    control.UICamera = &camera;
    // Plain look first, pressed look second; both pedals use the pair, and UIControl and
    // Buttons_Br_Acc get the same list.
    const std::vector<std::string> looks{UI::buttonTexture, UI::pressedTexture};
    control.brakeButtonTex = looks;
    control.nitrousButton = looks;

    // Coins and distance boxes at the top, the pause and camera buttons beside them.
    ObjectBuilder coinsBox = root.child("CoinContainer");
    UI::text(coinsBox, "Caption", Vec3(-8.3f, 4.45f, 0), 0.24f, "COINS", kDim, eng::TextAnchor::MiddleLeft);
    auto& coins = coinsBox.add<TotalCoins>();
    // Anchored on the left, so a longer balance grows to the right, towards the next box at x
    // -5.6.
    coins.coinsTxt = &UI::text(coinsBox, "Balance", Vec3(-8.3f, 4.05f, 0), 0.36f, "0", kGold, eng::TextAnchor::MiddleLeft);
    control.coinIngameCointainer = &coinsBox.object();
    ObjectBuilder distanceBox = root.child("DistanceContainer");
    UI::text(distanceBox, "Caption", Vec3(-5.6f, 4.45f, 0), 0.24f, "CLASSIC RUN", kDim, eng::TextAnchor::MiddleLeft);
    control.distanceInGameContainer = &distanceBox.object();
    UI::Plate pause = UI::button(root, "pauseIngame", Vec3(8.1f, 4.3f, 0), Vec2(1.2f, 0.7f), "II", kPlate, lib, 0.34f);
    control.pauseButton = &pause.object.object();
    UI::button(root, "changeCameraIngame", Vec3(6.5f, 4.3f, 0), Vec2(1.6f, 0.7f), "VIEW", kPlate, lib, 0.3f);

    // The pedals, over the quarters the touch zones read.
    ObjectBuilder pedals = root.child("NitrousUiParent");
    // The face renderers of both pedals go to two components, so replacing a pedal means updating
    // UIControl and the touch zones together.
    UI::Plate brake = UI::button(pedals, "BrakeButton", Vec3(-7.4f, -3.7f, 0), Vec2(2.0f, 1.6f), "BRAKE", Color(0.6f, 0.15f, 0.15f), lib, 0.34f);
    UI::Plate accel = UI::button(pedals, "NitrousButton", Vec3(7.4f, -3.7f, 0), Vec2(2.0f, 1.6f), "GAS", Color(0.15f, 0.55f, 0.2f), lib, 0.34f);
    control.NitrousUiParent = &pedals.object();
    control.brakeRenderer = brake.face;
    control.nitrousButtonRenderer = accel.face;
    auto& zones = root.add<Buttons_Br_Acc>();
    zones.brakeButtonTex = looks;
    zones.nitrousButton = looks;
    zones.brakeRenderer = brake.face;
    zones.nitrousButtonRenderer = accel.face;

    // Pause menu.
    ObjectBuilder pauseMenu = root.child("PauseMenu").active(false);
    // Smaller z is nearer the camera: the sheet at 1 lies behind the title and buttons at -0.1.
    ObjectBuilder pauseSheet = pauseMenu.child("Sheet").at(0, 0, 1);
    UI::plate(pauseSheet, Vec2(7, 4.2f), kSheet, lib, "white");
    UI::text(pauseMenu, "Title", Vec3(0, 1.3f, -0.1f), 0.6f, "PAUSED", kGold);
    // Centres at -1.7 and 1.7 with a width of 2.8 leave a gap of 0.6 between the buttons, and
    // their outer edges at 3.1 stay inside the sheet's 3.5.
    UI::button(pauseMenu, "resume", Vec3(-1.7f, -0.7f, -0.1f), Vec2(2.8f, 0.9f), "RESUME", kAccent, lib, 0.36f);
    UI::button(pauseMenu, "mainmenu", Vec3(1.7f, -0.7f, -0.1f), Vec2(2.8f, 0.9f), "MAIN MENU", kPlate, lib, 0.32f);
    control.pauseMenu = &pauseMenu.object();
    // Keys: Escape or P (a pad's Start) pause and, while paused, resume; the
    // arrows steer in the run and move the focus on the pause menu. The pad's
    // B brakes in the run, so only the pause menu makes it a back key.
    auto& runKeys = root.add<MenuKeyFocus>();
    runKeys.uiCamera = &camera;
    runKeys.arrows = false;
    runKeys.gamepadBIsBack = false;
    // Must match the name given to the pause button above.
    runKeys.backButtons = {"pauseIngame"};
    runKeys.backKey = eng::Key::P;
    auto& pauseKeys = UI::keyFocus(pauseMenu, camera, lib);
    pauseKeys.backButtons = {"resume"};
    pauseKeys.backKey = eng::Key::P;

    // The tilt tutorial: its removal starts the run.
    ObjectBuilder tutorial = root.child("TiltTutorial").active(false);
    // The tutorial stays inactive while it is put together and is switched on last, so TiltTuto
    // already has its description when it becomes active.
    ObjectBuilder description = tutorial.child("Description").at(0, 1.2f, 0);
    UI::plate(description, Vec2(6.4f, 1.3f), kSheet, lib, "white");
    UI::text(description, "Text", Vec3(0, 0, -0.1f), 0.42f, "TILT TO STEER - HOLD GAS", kWhite);
    tutorial.add<TiltTuto>().description = &description.object();
    tutorial->setActive(true);

    // ---------------------------------------------------------- the classic tally
    ObjectBuilder menu(endMenu);
    // Same depth as the root, which brings the end menu in front of the camera made above.
    menu.at(0, depthBelow, 0);
    auto& tally = menu.add<EndScoreDisplayer>();
    // Centred at y 0.2 with a height of 7.4, the sheet runs from -3.5 to 3.9; the buttons at -3.0
    // end at -3.45, just inside.
    ObjectBuilder sheet = menu.child("Sheet").at(0, 0.2f, 1);
    UI::plate(sheet, Vec2(10, 7.4f), kSheet, lib, "white");
    UI::text(menu, "Title", Vec3(0, 3.35f, 0), 0.55f, "RUN OVER", kGold);
    // One line of the tally. The two pointers lead to fields of the tally component, which the
    // loop fills with the texts it creates; a null cash pointer means the line has no money
    // column.
    struct Row {
        const char* name;
        const char* caption;
        eng::Ref<eng::TextMesh>* value;
        eng::Ref<eng::TextMesh>* cash;
    };
    const Row rows[] = {
        {"Score", "SCORE", &tally.scoreText, nullptr},
        {"Distance", "DISTANCE", &tally.distancetext, &tally.distanceTextCash},
        {"HighSpeed", "HIGH SPEED", &tally.highSpeedText, &tally.highspeedTextCash},
        {"Overtakes", "OVERTAKES", &tally.OvertakesText, &tally.overtakesTextCash},
        {"Checkpoints", "CHECKPOINTS", &tally.CheckpointsText, &tally.CheckpointsTextCash},
    };
    // The bound must equal the number of rows in the table.
    for (int i = 0; i < 5; ++i) {
        // Rows step down by 0.72: the first is at 2.4 and the fifth at 2.4 - 2.88 = -0.48, which
        // leaves room for the earned total at -1.3.
        const float y = 2.4f - 0.72f * static_cast<float>(i);
        UI::text(menu, std::string(rows[i].name) + "Caption", Vec3(-4.4f, y, 0), 0.32f, rows[i].caption, kDim,
                 eng::TextAnchor::MiddleLeft);
        *rows[i].value = &UI::text(menu, rows[i].name, Vec3(0.6f, y, 0), 0.34f, "", kWhite);
        // Skipped for the score, whose cash pointer is null.
        if (rows[i].cash) *rows[i].cash = &UI::text(menu, std::string(rows[i].name) + "Cash", Vec3(3.4f, y, 0), 0.34f, "", kGold);
    }
    UI::text(menu, "CashCaption", Vec3(-4.4f, -1.3f, 0), 0.36f, "EARNED", kDim, eng::TextAnchor::MiddleLeft);
    tally.cashText = &UI::text(menu, "Cash", Vec3(3.4f, -1.3f, 0), 0.5f, "0", kGold);
    UI::text(menu, "BalanceCaption", Vec3(-4.4f, -2.0f, 0), 0.3f, "COINS", kDim, eng::TextAnchor::MiddleLeft);
    tally.availableCashText = &UI::text(menu, "Balance", Vec3(3.4f, -2.0f, 0), 0.36f, "", kWhite);
    UI::Plate again = UI::button(menu, "PlayAgain", Vec3(-2.2f, -3.0f, -0.1f), Vec2(3.6f, 0.9f), "PLAY AGAIN", kAccent, lib, 0.34f);
    UI::Plate home = UI::button(menu, "mainmenu", Vec3(2.2f, -3.0f, -0.1f), Vec2(3.6f, 0.9f), "MAIN MENU", kPlate, lib, 0.34f);
    tally.playAgainButton = &again.object.object();
    tally.mainMenuButton = &home.object.object();
    // Starts hidden. It spans x 3.1 to 5.3, so it sticks out past the sheet's right edge at 5.
    ObjectBuilder sticker = menu.child("NewSticker").at(4.2f, 3.3f, -0.1f).active(false);
    UI::plate(sticker, Vec2(2.2f, 0.8f), Color(0.85f, 0.2f, 0.15f), lib);
    UI::text(sticker, "Text", Vec3(0, 0, -0.05f), 0.34f, "NEW RECORD", kWhite);
    tally.NewSticker = &sticker.object();
    // The focus shows at once, on Play again as it comes in; Space presses
    // like Enter, the back key goes to the main menu once its button is in.
    auto& tallyKeys = UI::keyFocus(menu, camera, lib);
    tallyKeys.focusAtOnce = true;
    // Has to stay equal to the button's name above, as do the back buttons.
    tallyKeys.firstButtons = {"PlayAgain"};
    tallyKeys.pressKey = eng::Key::Space;
    tallyKeys.backButtons = {"mainmenu"};
}

}  // namespace content
