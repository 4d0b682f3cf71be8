/*
 * Builds the classic menus next to the panel menus and starts one of the two, as the `classic`
 * flag says. The screens are siblings under one root and share one camera; the main menu starts
 * active and the others hidden. Most of the work is wiring: the screen components receive pointers
 * to plates, texts and each other, so a screen has to exist before another can point to it, and
 * some garage pointers are filled in only when the later screens are built. Object names matter as
 * much as pointers, because taps and keyboard focus go by them.
 */
#include "content/ClassicMenuScene.h"

#include <string>

#include "classic_menus/DragMenuScript.h"
#include "classic_menus/GarageSwitch.h"
#include "classic_menus/MainMenu.h"
#include "classic_menus/MenuBackButonHandler.h"
#include "classic_menus/MenuKeyFocus.h"
#include "classic_menus/MouseDrag.h"
#include "classic_menus/ShowcaseMovement.h"
#include "classic_menus/buyPopUP.h"
#include "classic_menus/carSelection.h"
#include "classic_menus/freeCoinsADpromotion.h"
#include "classic_menus/levelSelection.h"
#include "classic_menus/store.h"
#include "classic_menus/tweens.h"
#include "content/Classic3DUi.h"
#include "content/ContentLibrary.h"
#include "content/ObjectBuilder.h"
#include "data/Prefs.h"
#include "data/TotalCoins.h"
#include "menu_screens/UiButtonHandler.h"
#include "menu_screens/UiMainMenu.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Image.h"
#include "run/spinner/Rotate.h"
#include "shell/LoadingSpin.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using UI = Classic3DUi;
using namespace classic_palette;

const Color kBlack(0, 0, 0, 1);
// An alpha below 1 makes UI::plate choose the transparent material, so the screen behind a dialog
// shows through faintly.
const Color kBackdrop(0.04f, 0.05f, 0.09f, 0.88f);

// The word names the swatch's objects and also selects its price tag pointer in build, so it must
// match the literals compared there.
struct Swatch {
    const char* word;
    Color color;
};
const Swatch kSwatches[9] = {
    {"Red", Color(0.85f, 0.1f, 0.1f)},    {"Yellow", Color(0.95f, 0.85f, 0.1f)}, {"Purple", Color(0.5f, 0.2f, 0.7f)},
    {"Green", Color(0.15f, 0.7f, 0.2f)},  {"Black", Color(0.1f, 0.1f, 0.1f)},    {"White", Color(0.95f, 0.95f, 0.95f)},
    {"Orange", Color(1, 0.5f, 0.1f)},     {"Pink", Color(1, 0.5f, 0.7f)},        {"Blue", Color(0.15f, 0.35f, 0.9f)},
};

// A dark sheet behind a dialog, without a collider.
void backdrop(ObjectBuilder& parent, const Vec3& at, const Vec2& size, ContentLibrary& lib) {
    // Dialogs put the sheet at z = -1 and their texts and buttons at -1.1, which is nearer the
    // camera, so the sheet covers the screen behind but not its own contents.
    ObjectBuilder b = parent.child("Backdrop").at(at);
    UI::plate(b, size, kBackdrop, lib, "white");
}

// Returns the component so that build can add the car models and hand its object to the garage and
// the back key.
MainMenu& mainMenuScreen(ObjectBuilder& root, eng::Camera& camera, ContentLibrary& lib) {
    ObjectBuilder screen = root.child("MainMenuScreen");
    auto& menu = screen.add<MainMenu>();
    menu.uiCamera = &camera;
    // Normal look first, pressed look second; the garage and the level screen are given the same
    // order.
    menu.buttonTexture = {UI::buttonTexture, UI::pressedTexture};
    screen.add<GarageSwitch>().uiCamera = &camera;
    UI::text(screen, "Title", Vec3(-8.3f, 4.2f, 0), 0.9f, "OVERTAKE", kGold, eng::TextAnchor::MiddleLeft);
    UI::text(screen, "Subtitle", Vec3(-8.25f, 3.4f, 0), 0.36f, "CLASSIC GARAGE", kDim, eng::TextAnchor::MiddleLeft);
    // The four buttons hang under a column of their own because the slide is attached to it; the
    // title and the panel-menu button stay outside and do not move with it.
    ObjectBuilder column = screen.child("Buttons");
    auto& slide = column.add<tweens>();
    slide.buttonTween = tweens::Tweenbuttons::slideToLeftSideFast;
    struct Entry {
        const char* name;
        const char* caption;
        float y;
        Color color;
    };
    for (const Entry& e : {Entry{"Play", "PLAY", -0.9f, kAccent}, Entry{"more", "MORE GAMES", -2.0f, kPlate},
                           Entry{"RateUs", "RATE US", -3.0f, kPlate}, Entry{"Quit", "QUIT", -4.0f, kPlate}}) {
        // The test on y singles out Play: at -0.9 it gets a 1.0 tall plate and 0.45 lettering,
        // while the entries from -2.0 down get 0.8 and 0.32. Moving Play to -1 or lower would
        // shrink it too.
        UI::Plate p = UI::button(column, e.name, Vec3(-6.4f, e.y, 0), Vec2(3.6f, e.y > -1 ? 1.0f : 0.8f), e.caption,
                                 e.color, lib, e.y > -1 ? 0.45f : 0.32f);
        menu.menuButtonRenders.emplace_back(p.face);
    }
    // Takes its name from GarageSwitch, whose component sits on this same screen, rather than from
    // a literal that could drift apart from it.
    UI::button(screen, GarageSwitch::backButton, Vec3(6.9f, 4.25f, 0), Vec2(3.2f, 0.7f), "PANEL MENU", kPlate, lib, 0.3f);
    return menu;
}

}  // namespace

void ClassicMenuScene::build(eng::Engine& engine, ContentLibrary& lib, const std::vector<eng::GameObject*>& models,
                             eng::GameObject& platform, eng::GameObject& mainCamera, UiMainMenu& panelMenu,
                             bool classic) {
    // ---------------------------------------------------------- the panel's way in
    if (eng::GameObject* panelMain = panelMenu.Ui.Panels.MainMenu.get()) {
        // Without a main panel this entry button is skipped, and the classic menus are still
        // built.
        ObjectBuilder main(*panelMain);
        ObjectBuilder entry = main.child("Btn_ClassicGarage")
                                  .rect(Vec2(1, 0), Vec2(1, 0), Vec2(-24, 24), Vec2(300, 64))
                                  .image(Color(0.14f, 0.2f, 0.32f, 0.95f));
        entry.child("Caption").stretch().label("CLASSIC GARAGE", 26, kWhite);
        auto& router = entry.add<UiButtonHandler>();
        // The enum is set to None and the action is added as a callback instead. The callback
        // holds the engine by reference, so the engine must outlive the button.
        router.EnumFunctionToCall = UiButtonHandler::EnumTargetScripts::None;
        router.EventsToCall.add(entry.object(), [&engine] { GarageSwitch::Choose(engine, true); });
    }
    // The panel menu gets the opposite of the flag; the orbit, the showcase light and the classic
    // root get the flag itself, so one set starts on and the other off.
    panelMenu.gameObject().setActive(!classic);

    // The orbit turns the main camera only while the classic menus show.
    ObjectBuilder pivot(engine, "OrbitTarget");
    // The platform's position is copied once. The pivot is an object of its own, so moving the
    // platform later would leave the orbit centre behind.
    pivot.at(platform.transform().position());
    auto& orbit = mainCamera.addComponent<DragMenuScript>();
    orbit.target = &pivot.object();
    orbit.distance = 6.6f;
    orbit.cameraPosition = Vec2(0, 0.45f);
    orbit.yMinLimit = -5;
    orbit.yMaxLimit = 35;
    // The component is switched, not its object, because the object is the main camera and the
    // panel menus need it as well.
    orbit.setEnabled(classic);

    // A showcase light over the cars that the steering keys slide along the
    // floor, with the classic menus only (the panel menus' arrows move their focus).
    ObjectBuilder showcase(engine, "ShowcaseLight");
    showcase.at(platform.transform().position() + Vec3(1.5f, 3.2f, 2.5f)).euler(60, 200, 0).active(classic);
    auto& beam = showcase.add<eng::Light>();
    beam.type = eng::LightType::Spot;
    beam.color = Color(0.75f, 0.85f, 1);
    beam.intensity = 0.8f;
    beam.range = 10;
    beam.spotAngle = 45;
    showcase.add<ShowcaseMovement>();

    // ---------------------------------------------------------- the classic screens
    ObjectBuilder root(engine, "ClassicMenus");
    // The positions below are relative to this root, so the whole set can be moved through
    // depthBelow without touching a single plate.
    root.at(0, depthBelow, 0).active(classic);
    eng::Camera& camera = UI::camera(root, "ClassicUICamera");
    // MouseDrag::isDrag is shared state: ClassicAdButton, for one, ignores a pointer release while
    // it is set.
    root.add<MouseDrag>();

    // The balance hangs on the root rather than on a screen, so it stays visible while the main
    // menu, garage and dialogs change places.
    ObjectBuilder coinsObj = root.child("TotalCoins");
    UI::text(coinsObj, "Caption", Vec3(5.9f, 3.45f, 0), 0.26f, "COINS", kDim, eng::TextAnchor::MiddleLeft);
    auto& coins = coinsObj.add<TotalCoins>();
    coins.coinsTxt = &UI::text(coinsObj, "Balance", Vec3(5.9f, 3.0f, 0), 0.42f, "0", kGold, eng::TextAnchor::MiddleLeft);

    MainMenu& menu = mainMenuScreen(root, camera, lib);
    // The garage receives the same models in the same order further down, so an index means the
    // same car in both lists.
    for (eng::GameObject* m : models) menu.carMeshObj.emplace_back(m);

    // ---------------------------------------------------------- garage
    ObjectBuilder garageObj = root.child("CarSelection").active(false);
    auto& garage = garageObj.add<carSelection>();
    menu.carSelection = &garageObj.object();
    garage.uiCamera = &camera;
    garage.carPlatform = &platform;
    for (eng::GameObject* m : models) garage.carMeshObjs.emplace_back(m);
    garage.buttonTexture = {UI::buttonTexture, UI::pressedTexture};
    garage.emptyTex = UI::barEmpty;
    garage.fullTex = UI::barFull;
    // Bars under the stat labels (at 16:9; other shapes move them a little).
    garage.widthFactor = 36.3f;
    // These factors place the stat bars separately from the 3D labels, so moving the labels in the
    // loop below means adjusting them as well.
    garage.heightFactor = 4.65f;
    garage.widthScaleFactor = 5;
    garage.heightScaleFactor = 50;

    ObjectBuilder stats = garageObj.child("Stats");
    const char* statNames[3] = {"Speed", "Handling", "Brakes"};
    // The stats are kept apart from the controls because the purchase pop-up is handed the
    // controls, paints and wheels but not the stats.
    ObjectBuilder controls = garageObj.child("Controls");
    for (int i = 0; i < 3; ++i) {
        // Rows fall at y = 3.1, 2.433 and 1.766.
        const float y = 3.1f - 0.667f * static_cast<float>(i);
        // A stat's text is drawn three times for relief: the white one at z = 0 in front, a faint
        // copy shifted up and left just behind it, and a black copy shifted down and right behind
        // both. They start empty and the garage gets pointers to all three, so a new value has to
        // be written to each.
        eng::TextMesh& bevel = UI::text(stats, std::string(statNames[i]) + "Bevel", Vec3(-8.41f, y + 0.01f, 0.01f), 0.3f,
                                        "", Color(1, 1, 1, 0.35f), eng::TextAnchor::MiddleLeft);
        eng::TextMesh& outline = UI::text(stats, std::string(statNames[i]) + "Outline", Vec3(-8.38f, y - 0.02f, 0.02f),
                                          0.3f, "", kBlack, eng::TextAnchor::MiddleLeft);
        eng::TextMesh& main = UI::text(stats, statNames[i], Vec3(-8.4f, y, 0), 0.3f, "", kWhite, eng::TextAnchor::MiddleLeft);
        if (i == 0) {
            garage.carSpeedDisplayText = &main;
            garage.carSpeedDisplayTextOutline = &outline;
            garage.carSpeedDisplayTextBevel = &bevel;
        } else if (i == 1) {
            garage.carHandlingDisplayText = &main;
            garage.carHandlingDisplayTextOutline = &outline;
            garage.carHandlingDisplayTextBevel = &bevel;
        } else {
            garage.carBrakesDisplayText = &main;
            garage.carBrakesDisplayTextOutline = &outline;
            garage.carBrakesDisplayTextBevel = &bevel;
        }
        UI::Plate up = UI::button(controls, std::string("upgrade") + statNames[i], Vec3(-4.45f, y - 0.12f, 0),
                                  Vec2(0.55f, 0.55f), "+", kAccent, lib, 0.42f);
        // The list runs speed, handling, brakes, and the named pointers refer to the same three
        // objects, so both must change together.
        garage.upgradeCarButtons.emplace_back(&up.object.object());
        if (i == 0) garage.upgradeSpeedButton = &up.object.object();
        else if (i == 1) garage.upgradeHandlingButton = &up.object.object();
        else garage.upgradeBrakesButton = &up.object.object();
    }

    UI::Plate back = UI::button(controls, "back", Vec3(-7.6f, 4.3f, 0), Vec2(1.6f, 0.7f), "BACK", kPlate, lib, 0.3f);
    // Beside back: shows the car's figures and buttons afresh.
    UI::Plate reset = UI::button(controls, "reset", Vec3(-5.8f, 4.3f, 0), Vec2(1.6f, 0.7f), "RESET", kPlate, lib, 0.3f);
    UI::Plate prev = UI::button(controls, "previous", Vec3(-8.1f, 0.2f, 0), Vec2(0.9f, 1.5f), "<", kPlate, lib, 0.7f);
    UI::Plate next = UI::button(controls, "next", Vec3(8.1f, 0.2f, 0), Vec2(0.9f, 1.5f), ">", kPlate, lib, 0.7f);
    garage.previousBtn = &prev.object.object();
    garage.nextBtn = &next.object.object();
    ObjectBuilder priceTag = controls.child("PriceTag");
    garage.priceTag = &priceTag.object();
    garage.carPriceDisplayText = &UI::text(priceTag, "Price", Vec3(4.6f, -2.9f, 0), 0.45f, "", kGold);
    // Buy and play take the same spot and size and would overlap if both were active; the garage
    // holds a pointer to each.
    UI::Plate buy = UI::button(controls, "buycar", Vec3(4.6f, -4.0f, 0), Vec2(3.4f, 0.9f), "BUY", kAccent, lib, 0.4f);
    UI::Plate play = UI::button(controls, "play", Vec3(4.6f, -4.0f, 0), Vec2(3.4f, 0.9f), "SELECT LEVEL", kAccent, lib, 0.36f);
    garage.buyButton = &buy.object.object();
    garage.playButton = &play.object.object();
    // The list is positional: slots 0 and 1 are empty, then play, buy, back and reset at 2 to 5.
    // Dropping the empty slots would shift the other four.
    garage.buttonRenders = {nullptr, nullptr, play.face, buy.face, back.face, reset.face};
    UI::Plate paintTab = UI::button(controls, "paint", Vec3(-7.4f, -4.1f, 0), Vec2(2.0f, 0.7f), "PAINT", Color(0.85f, 0.87f, 0.9f), lib, 0.3f);
    UI::Plate wheelsTab = UI::button(controls, "wheels", Vec3(-5.2f, -4.1f, 0), Vec2(2.0f, 0.7f), "WHEELS", Color(0.85f, 0.87f, 0.9f), lib, 0.3f);
    // Captions are made white, which would vanish on these light tabs. The pointer is set because
    // the caption text is not empty.
    paintTab.caption->color = kBlack;
    wheelsTab.caption->color = kBlack;
    garage.paintButton = &paintTab.object.object();
    garage.wheelsButton = &wheelsTab.object.object();
    garage.paintParentRenderer = paintTab.face;
    garage.wheelParentRenderer = wheelsTab.face;
    garage.paintParentText = paintTab.caption;
    garage.wheelsParentText = wheelsTab.caption;

    ObjectBuilder paints = garageObj.child("PaintParent").active(false);
    garage.paintParent = &paints.object();
    for (int i = 0; i < 9; ++i) {
        const Swatch& s = kSwatches[i];
        // Nine swatches run from x = -8.2 to -0.6 in steps of 0.95, leaving 0.1 between the 0.85
        // wide colliders.
        ObjectBuilder b = paints.child(std::string("color") + s.word).at(-8.2f + 0.95f * static_cast<float>(i), -3.05f, 0);
        b.add<eng::BoxCollider>(Vec3(0), Vec3(0.85f, 0.55f, 0.2f));
        // The swatch is what the garage enlarges: 15 x 7.5 at rest, 16 x 8.5 when applied.
        ObjectBuilder swatch = b.child(s.word).scale(Vec3(15, 7.5f, 1));
        // At rest the plate measures 15 * 0.05 = 0.75 by 7.5 * 0.06 = 0.45; enlarged it is 0.8 by
        // 0.51, still inside the collider of 0.85 by 0.55. The collider is on the parent, so the
        // tap area does not grow with the swatch.
        UI::plate(swatch, Vec2(0.05f, 0.06f), s.color, lib);
        // The garage gets the inner swatch, not the object with the collider, in the order of
        // kSwatches.
        garage.colorButtons.emplace_back(&swatch.object());
        // Orange gets a button but no price tag; the skip comes after the swatch is listed, so the
        // list still has nine entries.
        if (std::string(s.word) == "Orange") continue;
        eng::TextMesh& tag = UI::text(b, "PriceTag", Vec3(0, 0.42f, -0.05f), 0.2f, "2000", kGold);
        eng::GameObject* t = &tag.gameObject();
        const std::string w = s.word;
        // A word missing from this chain would still show its tag, but the garage would have no
        // pointer to it.
        if (w == "Red") garage.paintPriceTagRed = t;
        else if (w == "Yellow") garage.paintPriceTagYellow = t;
        else if (w == "Purple") garage.paintPriceTagPurple = t;
        else if (w == "Green") garage.paintPriceTagGreen = t;
        else if (w == "Black") garage.paintPriceTagBlack = t;
        else if (w == "White") garage.paintPriceTagWhite = t;
        else if (w == "Pink") garage.paintPriceTagPink = t;
        else if (w == "Blue") garage.paintPriceTagBlue = t;
    }
    ObjectBuilder wheels = garageObj.child("WheelsParent").active(false);
    garage.wheelsParent = &wheels.object();
    for (int k = 1; k <= 6; ++k) {
        // Wheel buttons rest at scale 2.5 and grow to 3 when applied.
        ObjectBuilder b = wheels.child("button_WS_" + std::to_string(k))
                              .at(-8.1f + 1.1f * static_cast<float>(k - 1), -3.05f, 0)
                              .scale(2.5f);
        // Sizes here are before scaling: the plate is 0.36 * 2.5 = 0.9 wide at rest and 1.08 when
        // enlarged, which still fits the 1.1 spacing between buttons.
        b.add<eng::BoxCollider>(Vec3(0), Vec3(0.36f, 0.24f, 0.08f));
        UI::plate(b, Vec2(0.36f, 0.24f), kPlate, lib);
        UI::text(b, "Caption", Vec3(0, 0, -0.03f), 0.13f, "SET " + std::to_string(k), kWhite);
        garage.wheelButtons.emplace_back(&b.object());
        // Set 1 has no price tag, though its button is already in the list.
        if (k == 1) continue;
        eng::GameObject* tag = &UI::text(b, "PriceTag", Vec3(0, 0.17f, -0.03f), 0.08f, "2000", kGold).gameObject();
        switch (k) {
            case 2: garage.wheelPriceTag_WS_2 = tag; break;
            case 3: garage.wheelPriceTag_WS_3 = tag; break;
            case 4: garage.wheelPriceTag_WS_4 = tag; break;
            case 5: garage.wheelPriceTag_WS_5 = tag; break;
            // Reached only with k = 6, as 1 was skipped above and 2 to 5 have their own cases.
            default: garage.wheelPriceTag_WS_6 = tag; break;
        }
    }

    // ---------------------------------------------------------- purchase pop-up
    ObjectBuilder popUpObj = root.child("BuyPopUp").active(false);
    auto& popUp = popUpObj.add<buyPopUP>();
    popUp.uiCamera = &camera;
    popUp.carSelectionMenu = &garageObj.object();
    // The pop-up is given the garage's interactive parts, which lie behind its sheet and would
    // otherwise be within reach of the same taps.
    popUp.carSelectMenuGameObjects = {&controls.object(), &paints.object(), &wheels.object()};
    backdrop(popUpObj, Vec3(0, -0.2f, -1), Vec2(7.5f, 3.6f), lib);
    UI::text(popUpObj, "Question", Vec3(0, 1.0f, -1.1f), 0.4f, "BUY FOR", kDim);
    popUp.costText = &UI::text(popUpObj, "Cost", Vec3(0, 0.3f, -1.1f), 0.55f, "", kGold);
    UI::button(popUpObj, "YES", Vec3(-1.7f, -1.0f, -1.1f), Vec2(2.6f, 0.9f), "YES", Color(0.15f, 0.6f, 0.25f), lib, 0.4f);
    UI::button(popUpObj, "NO", Vec3(1.7f, -1.0f, -1.1f), Vec2(2.6f, 0.9f), "NO", Color(0.65f, 0.15f, 0.15f), lib, 0.4f);
    garage.buyPopUpObj = &popUpObj.object();

    // ---------------------------------------------------------- coins short: the offer and the store
    ObjectBuilder store = root.child("CoinStore").active(false);
    // The leading :: is needed because the local variable hides the class of the same name.
    store.add<::store>();
    backdrop(store, Vec3(0, 0, -1), Vec2(8, 4.4f), lib);
    UI::text(store, "Title", Vec3(0, 1.4f, -1.1f), 0.5f, "COIN STORE", kGold);
    UI::text(store, "Note", Vec3(0, 0.5f, -1.1f), 0.3f, "Coins come from the classic runs.", kDim);
    UI::button(store, "BACK", Vec3(0, -1.3f, -1.1f), Vec2(2.6f, 0.85f), "BACK", kPlate, lib, 0.36f);
    // The store reuses the offer's component for its BACK button. InAppPurchaseMenu is left unset,
    // since this is the store itself and it has no GETMORE button.
    auto& storeBack = store.add<freeCoinsADpromotion>();
    storeBack.uiCamera = &camera;
    storeBack.carSelectionMenu = &garageObj.object();

    ObjectBuilder offer = root.child("FreeCoinsOffer").active(false);
    auto& promo = offer.add<freeCoinsADpromotion>();
    promo.uiCamera = &camera;
    // The store is built before the offer so that this pointer can be set here.
    promo.InAppPurchaseMenu = &store.object();
    promo.carSelectionMenu = &garageObj.object();
    backdrop(offer, Vec3(0, 0, -1), Vec2(8, 4.4f), lib);
    UI::text(offer, "Title", Vec3(0, 1.4f, -1.1f), 0.5f, "NOT ENOUGH COINS", kGold);
    UI::button(offer, "GETMORE", Vec3(-1.8f, -1.1f, -1.1f), Vec2(3.2f, 0.9f), "GET COINS", kAccent, lib, 0.36f);
    UI::button(offer, "BACK", Vec3(1.8f, -1.1f, -1.1f), Vec2(2.6f, 0.9f), "BACK", kPlate, lib, 0.36f);
    // Despite the name, this leads to the offer; the store is reached from there through GETMORE.
    garage.InAPPMenu = &offer.object();
    garage.menuObj = &menu.gameObject();

    // ---------------------------------------------------------- level selection and spinner
    ObjectBuilder levelsObj = root.child("LevelSelection").active(false);
    auto& levels = levelsObj.add<levelSelection>();
    levels.uiCamera = &camera;
    levels.carSelection = &garageObj.object();
    levels.buttonTexture = {UI::buttonTexture, UI::pressedTexture};
    // This is the level selection screen, not the spinner, which goes to the level screen itself
    // further down.
    garage.loadingLevelObj = &levelsObj.object();
    UI::text(levelsObj, "Title", Vec3(0, 3.6f, 0), 0.6f, "CHOOSE A LEVEL", kGold);
    UI::Plate levelsBack = UI::button(levelsObj, "back", Vec3(-7.6f, 4.3f, 0), Vec2(1.6f, 0.7f), "BACK", kPlate, lib, 0.3f);
    // Only the back plate is listed, so the level, day and weather plates are not reachable
    // through this list.
    levels.buttonRenders = {levelsBack.face};
    // The time of day and the weather: only a press effect, they bounce when pressed.
    UI::button(levelsObj, "dayLight", Vec3(5.3f, 4.3f, 0), Vec2(1.8f, 0.7f), "DAY", kAccent, lib, 0.3f);
    UI::button(levelsObj, "Sunny", Vec3(7.4f, 4.3f, 0), Vec2(1.8f, 0.7f), "SUNNY", kAccent, lib, 0.3f);
    struct Level {
        const char* button;
        const char* caption;
    };
    // The button names are also passed to LevelFor to find the high score, so their mixed capitals
    // must stay as they are.
    const Level list[5] = {{"highway", "HIGHWAY"}, {"city", "CITY"}, {"Desert", "DESERT"}, {"japan", "JAPAN"}, {"Snow", "SNOW"}};
    for (int i = 0; i < 5; ++i) {
        // Centres run from -6.4 to 6.4 in steps of 3.2; plates 2.9 wide leave gaps of 0.3.
        const float x = -6.4f + 3.2f * static_cast<float>(i);
        UI::button(levelsObj, list[i].button, Vec3(x, -2.6f, 0), Vec2(2.9f, 1.3f), list[i].caption, kPlate, lib, 0.4f);
        // Read once while building; a level without a stored score shows "BEST 0".
        const int best = engine.prefs().getInt(Prefs::HighScoreKey(levelSelection::LevelFor(list[i].button)), 0);
        UI::text(levelsObj, std::string("Best_") + list[i].button, Vec3(x, -3.6f, 0), 0.26f, "BEST " + std::to_string(best), kDim);
    }

    ObjectBuilder spin = root.child("LoadingSpin").active(false);
    spin.add<LoadingSpin>();
    levels.LadingSpin = &spin.object();
    // The view is 10 units tall, so a 40 by 12 sheet covers it up to a 4:1 shape and hides the
    // level screen while loading.
    backdrop(spin, Vec3(0, 0, -1), Vec2(40, 12), lib);
    UI::text(spin, "Loading", Vec3(0, -1.2f, -1.1f), 0.5f, "LOADING", kWhite);
    ObjectBuilder wheel = spin.child("Spinner").at(0, 0.4f, -1.1f);
    UI::plate(wheel, Vec2(0.9f, 0.9f), kAccent, lib);
    wheel.add<spinner::Rotate>().speed = -240;

    // ---------------------------------------------------------- back key
    auto& backKey = root.add<MenuBackButonHandler>();
    // Wired last because it needs the pop-up, main menu, level screen and garage to exist.
    backKey.buyPopUpObj = &popUpObj.object();
    backKey.menuObj = &menu.gameObject();
    backKey.levelSelectObj = &levelsObj.object();
    backKey.carSelectObj = &garageObj.object();

    // ---------------------------------------------------------- keyboard and pad
    auto& keys = UI::keyFocus(root, camera, lib);
    // These are object names, and case counts: "Play" is on the main menu, while "play" and
    // "buycar" are in the garage and "highway" is on the level screen. Renaming one of those
    // buttons means changing it here too.
    keys.firstButtons = {"Play", "play", "buycar", "highway"};
}

}  // namespace content
