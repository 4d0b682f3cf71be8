/*
 * Builds the menu scene's widget tree under one canvas root and connects it to its controllers.
 * Panels are created first, most of them inactive, and references to their widgets go into
 * UiMainMenu, into UiVehicleSelection for the coin garage and finally into UiManager. A press goes
 * through the button's UiButtonHandler, which names a controller and function, may carry extra
 * listeners and holds lists of objects to show and hide. Those lists are filled near the end of
 * the build, because they refer to panels that must exist by then. The purchase dialog is shared
 * by both garages, so its answers pick their controller at press time.
 */
#include "content/MenuInterface.h"

#include <string>

#include "content/Content.h"
#include "content/ObjectBuilder.h"
#include "data/Prefs.h"
#include "menu_screens/UiButtonHandler.h"
#include "data/SO_PlayerVehicles.h"
#include "data/TotalCoins.h"
#include "menu_screens/GoEnableDisableHandler.h"
#include "menu_screens/UiMainMenu.h"
#include "menu_screens/UiManager.h"
#include "menu_screens/UiOfferReturn.h"
#include "menu_screens/UiVehicleColor.h"
#include "menu_screens/UiVehicleSelection.h"
#include "menu_screens/UiVehicleWheel.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/core/Transform.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;
using Align = eng::Text::Alignment;
using Target = UiButtonHandler::EnumTargetScripts;
using Function = UiButtonHandler::EnumTargetFunctions;
using Objects = std::vector<eng::Ref<eng::GameObject>>;

// The panel and button colours keep an alpha below 1, so what lies behind them shows through.
// kButton is the default of button(), and kAccent marks the main actions, the upgrade buttons and
// the stat bars.
const Color kPanel(0.05f, 0.07f, 0.12f, 0.82f);
const Color kButton(0.14f, 0.2f, 0.32f, 0.95f);
const Color kAccent(0.85f, 0.35f, 0.08f, 0.95f);
const Color kGold = Color::rgba8(218, 184, 42);
const Color kWhite(1, 1, 1, 1);
const Color kDim(0.7f, 0.74f, 0.8f, 1);

// Fetches the Text of an object that label() has already been called on. The result is
// dereferenced unchecked, so passing a plain container or an image object here would crash.
eng::Text& text(ObjectBuilder o) { return *o->getComponent<eng::Text>(); }

// The layout calls below pass the same point as anchor and pivot, so a position is the offset of
// that corner or edge from the parent's own. With (1, 1) and (-16, -16), for example, the widget's
// top right corner lies 16 units inside the parent's; offsets down from a top edge are negative.
ObjectBuilder label(ObjectBuilder& parent, const std::string& name, const Vec2& anchor, const Vec2& pivot,
                    const Vec2& position, const Vec2& size, const std::string& caption, int fontSize,
                    const Color& color, Align align = Align::MiddleCenter) {
    return parent.child(name).rect(anchor, pivot, position, size).label(caption, fontSize, color, align);
}

// A button with a router to the menu controller; its lists are filled by `wire`.
ObjectBuilder button(ObjectBuilder& parent, const std::string& name, const Vec2& anchor, const Vec2& pivot,
                     const Vec2& position, const Vec2& size, const std::string& caption, int fontSize = 28,
                     const Color& color = kButton, Function function = Function::FncBtnPress) {
    // The router starts out aimed at the main menu controller. Callers that want another receiver
    // change EnumFunctionToCall on the finished button, as coinButton does.
    ObjectBuilder b = parent.child(name).rect(anchor, pivot, position, size).image(color);
    auto& router = b.add<UiButtonHandler>();
    router.EnumFunctionToCall = Target::MainMenu;
    router.EnumTargetFunction = function;
    // With an empty caption no child is made. The paint and wheel tabs use this to add a "Caption"
    // of their own whose Text they keep, and the strip buttons to show a picture instead.
    if (!caption.empty()) b.child("Caption").stretch().label(caption, fontSize, kWhite);
    return b;
}

// A button of the coin vehicle selection: its router calls no controller of
// its own; its event hands the press to UiVehicleSelection.
using CoinCall = std::function<void(UiVehicleSelection&, eng::Transform&)>;
ObjectBuilder coinButton(ObjectBuilder& parent, UiVehicleSelection& coin, const std::string& name, const Vec2& anchor,
                         const Vec2& pivot, const Vec2& position, const Vec2& size, const std::string& caption,
                         int fontSize = 28, const Color& color = kButton,
                         CoinCall call = [](UiVehicleSelection& c, eng::Transform& node) { c.FncBtnPress(node); }) {
    // An ordinary button comes out aimed at UiMainMenu, so the target has to be reset below. Left
    // as it is, a press would reach the main menu controller as well as the coin one.
    ObjectBuilder b = button(parent, name, anchor, pivot, position, size, caption, fontSize, color);
    auto& router = *b->getComponent<UiButtonHandler>();
    router.EnumFunctionToCall = Target::None;
    eng::Ref<UiVehicleSelection> coinRef(&coin);
    eng::Ref<eng::GameObject> self(&b.object());
    // The listener outlives this function, so it holds references tested at press time and its own
    // copy of `call`, never the local builder. If the controller or the button is gone by then,
    // the press does nothing.
    router.EventsToCall.add(b.object(), [coinRef, self, call] {
        if (coinRef && self) call(*coinRef, self->transform());
    });
    return b;
}

// Assigns both lists instead of appending, so a second call for the same button discards what the
// first one set. The button must have a UiButtonHandler, which button() and coinButton() provide.
void wire(ObjectBuilder& b, Objects show, Objects hide) {
    auto& router = *b->getComponent<UiButtonHandler>();
    router.ClsEnableDisableGos.EnableGos = std::move(show);
    router.ClsEnableDisableGos.DisableGos = std::move(hide);
}

// A full-screen shade with a centred box, hidden at start.
ObjectBuilder dialog(ObjectBuilder& root, const std::string& name, const Vec2& size, const std::string& title,
                     ObjectBuilder* box) {
    // The box is a child of the shade, so showing or hiding the returned shade takes the whole
    // dialog along. Callers add their content to `*box`, which must point to a builder; whatever
    // it held before is overwritten.
    ObjectBuilder shade = root.child(name).stretch().image(Color(0, 0, 0, 0.6f)).active(false);
    *box = shade.child("Box").rect(Vec2(0.5f), Vec2(0.5f), Vec2(0), size).image(kPanel);
    // The title leaves 20 units free on either side: a 660 wide box gets a 620 wide title.
    label(*box, "Title", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -18), Vec2(size.x - 40, 56), title, 36, kGold);
    return shade;
}

// A stat row: caption, bar (a horizontal fill image), value text and its upgrade button.
struct StatRow {
    // Plain pointers to components of objects already in the scene. The callers copy them into the
    // controller's references straight away and do not keep the row.
    eng::Image* fill;
    eng::Text* value;
    ObjectBuilder upgrade;
};

// `y` is the row's top, measured down from the box's top edge and therefore negative. The parts
// differ in height and are shifted to share a centre line: at y = -42 the 36 high label spans -42
// to -78, the 20 high bar -50 to -70 and the 32 high button -44 to -76, all centred on -60.
StatRow statRow(ObjectBuilder& box, const std::string& stat, const std::string& caption, float y,
                const std::string& buttonName) {
    label(box, stat + "Label", Vec2(0, 1), Vec2(0, 1), Vec2(16, y), Vec2(130, 36), caption, 20, kWhite,
          Align::MiddleLeft);
    ObjectBuilder back = box.child(stat + "Bar").rect(Vec2(0, 1), Vec2(0, 1), Vec2(140, y - 8), Vec2(130, 20))
                             .image(Color(1, 1, 1, 0.15f), "", false);
    ObjectBuilder fill = back.child("Fill").stretch().image(kAccent, "", false);
    auto* image = fill->getComponent<eng::Image>();
    // The fill is stretched over its background and cropped by the fill amount, so a value from 0
    // to 1 is the share of the bar that is coloured. It starts empty, matching the "0 %" text.
    image->setFillMethod(eng::Image::FillMethod::Horizontal);
    image->setFillAmount(0);
    ObjectBuilder value = label(box, stat + "Value", Vec2(0, 1), Vec2(0, 1), Vec2(276, y), Vec2(70, 36), "0 %", 20,
                                kGold);
    ObjectBuilder up = button(box, buttonName, Vec2(1, 1), Vec2(1, 1), Vec2(-12, y - 2), Vec2(44, 32), "+", 26,
                              kAccent);
    return {image, &text(value), up};
}

// A strip of paint or wheel buttons, one per catalogue entry in entry order,
// above the garage's boxes; `make` builds entry i's button at `at`.
struct Strip {
    // `panel` is the object that is shown and hidden, while `parent` is the stretched child that
    // directly holds the buttons.
    ObjectBuilder panel, parent;
    std::vector<ObjectBuilder> buttons;
};
Strip strip(ObjectBuilder& garage, const std::string& name, int count, bool isPaint,
            const std::function<ObjectBuilder(ObjectBuilder&, const std::string&, const Vec2&, int)>& make) {
    const float cell = 70;  // room for the chosen button's larger scale
    // The offset of 236 is the top of the "Actions" column, which starts at 16 and is 220 high, so
    // the strip rests right on it. The width is one cell per entry plus a margin of 8 at both
    // ends: five entries give 5 * 70 + 16 = 366.
    ObjectBuilder panel = garage.child(name)
                              .rect(Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 236),
                                    Vec2(cell * static_cast<float>(count) + 16, 84))
                              .image(kPanel, "", false)
                              .active(false);
    ObjectBuilder parent = panel.child(isPaint ? "VehicleColors" : "VehicleWheels").stretch();
    Strip out{panel, parent, {}};
    for (int i = 0; i < count; ++i) {
        // Names and wheel pictures count from 1 while `i` counts from 0, so entry 0 becomes
        // "Btn_Wheel (1)" with the picture "wheel_1".
        const std::string id = std::to_string(i + 1);
        // A 52 wide button is centred in its 70 wide cell by the extra 9. Entry 0 starts at 8 + 9
        // = 17 and entry 4 at 8 + 280 + 9 = 297, ending at 349 of a 366 wide strip, the same 17
        // from the right edge.
        ObjectBuilder b = make(parent, (isPaint ? "Btn_Paint (" : "Btn_Wheel (") + id + ")",
                               Vec2(8 + cell * static_cast<float>(i) + 9, 0), i);
        ObjectBuilder swatch = b.child(isPaint ? "Swatch" : "Picture")
                                   .rect(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(40, 40))
                                   .image(isPaint ? kWhite : Color(0.75f, 0.75f, 0.78f, 1),
                                          isPaint ? "" : "wheel_" + id, false);
        if (!isPaint) swatch.child("Number").stretch().label(id, 20, Color(0.1f, 0.1f, 0.1f, 1));
        ObjectBuilder tag = b.child("PriceTag").rect(Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 2), Vec2(48, 16))
                                .image(Color(0, 0, 0, 0.7f), "", false);
        tag.child("Caption").stretch().label("$", 14, kGold);
        // The entry's component receives its picture and its price tag here, so its code need not
        // search the button's children by name.
        if (isPaint) {
            auto& c = b.add<UiVehicleColor>();
            c.ImgColor = swatch->getComponent<eng::Image>();
            c.PriceTag = &tag.object();
        } else {
            auto& w = b.add<UiVehicleWheel>();
            w.ImgWheel = swatch->getComponent<eng::Image>();
            w.PriceTag = &tag.object();
        }
        // The order of this list is the catalogue order. The coin garage copies it into its
        // controller, whose positions must agree with the index passed on a press.
        out.buttons.push_back(b);
    }
    return out;
}

const Color kTab(0.85f, 0.87f, 0.9f, 0.95f);
const Color kTabCaption(0, 0, 0, 1);

// The coin vehicle selection: a copy of the vehicle selection's layout on the
// coin balance, whose buttons go to UiVehicleSelection (on "Controls"), with
// the coin balance in place of the bank's while it shows.
UiVehicleSelection& buildCoinGarage(ObjectBuilder& root, UiMainMenu& menu, eng::GameObject& bank, int paints, int wheels,
                               ObjectBuilder* panelOut, ObjectBuilder* backOut, ObjectBuilder* playOut) {
    // The panel starts inactive, and its builder goes out through `panelOut` because the buttons
    // that open and close it are wired later, in build().
    ObjectBuilder panel = root.child(MenuInterface::coinGarageName).stretch().active(false);
    *panelOut = panel;
    // The bank and the coin purse occupy the same 240 by 56 rectangle in the top right corner, so
    // they must not show together. Tying the swap to the panel's own enabling and disabling brings
    // the bank back whichever button closes the panel, without listing it in each button's lists.
    auto& hideBank = panel.add<GoEnableDisableHandler>();
    hideBank.EnableDisableAt = EnableDisablePoints::WhenEnabled;
    hideBank.ClsEnableDisableGos.DisableGos = {&bank};
    auto& showBank = panel.add<GoEnableDisableHandler>();
    showBank.EnableDisableAt = EnableDisablePoints::WhenDisabled;
    showBank.ClsEnableDisableGos.EnableGos = {&bank};
    ObjectBuilder purse = panel.child("Coins").rect(Vec2(1, 1), Vec2(1, 1), Vec2(-16, -16), Vec2(240, 56))
                              .image(Color(0, 0, 0, 0.5f), "", false);
    label(purse, "Sign", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(12, 0), Vec2(80, 50), "COINS", 18, kGold);
    auto& balance = panel.add<TotalCoins>();
    balance.coinsLabel = &text(label(purse, "TotalCoins", Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-14, 0), Vec2(140, 50),
                                     "0", 30, kWhite, Align::MiddleRight));
    label(panel, "Title", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -84), Vec2(420, 48), "COIN GARAGE", 34, kGold);

    // The controller sits on this child and not on the panel itself. coinGarage() looks it up by
    // the path "Controls", so renaming or moving the object breaks that lookup.
    ObjectBuilder controls = panel.child("Controls").stretch();
    auto& coin = controls.add<UiVehicleSelection>();
    coin.uiMainMenu = &menu;
    auto& U = coin.Ui;
    *backOut = coinButton(controls, coin, "back", Vec2(0, 1), Vec2(0, 1), Vec2(16, -16), Vec2(150, 56), "< BACK", 24);
    U.Buttons.PrevVehicle = &coinButton(controls, coin, "Btn_PrevVehicle", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(16, 40),
                                        Vec2(80, 110), "<", 54).object();
    U.Buttons.NextVehicle = &coinButton(controls, coin, "Btn_NextVehicle", Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-16, 40),
                                        Vec2(80, 110), ">", 54).object();

    ObjectBuilder stats = controls.child("Stats").rect(Vec2(0, 0), Vec2(0, 0), Vec2(16, 16), Vec2(400, 170))
                              .image(kPanel, "", false);
    label(stats, "Heading", Vec2(0, 1), Vec2(0, 1), Vec2(16, -8), Vec2(360, 30), "PERFORMANCE", 18, kDim,
          Align::MiddleLeft);
    // These five arrays run in parallel: position i must mean the same stat in each. The entries
    // are addresses of the controller's own references, so the loop writes directly into them.
    const char* names[3] = {"Speed", "Handling", "Brakes"};
    const char* captions[3] = {"SPEED", "HANDLING", "BRAKES"};
    eng::Ref<eng::Image>* bars[3] = {&U.Sliders.Speed, &U.Sliders.Handling, &U.Sliders.Braking};
    eng::Ref<eng::Text>* values[3] = {&U.Texts.Speed, &U.Texts.Handling, &U.Texts.Brakes};
    eng::Ref<eng::GameObject>* ups[3] = {&U.Buttons.UpgradeSpeed, &U.Buttons.UpgradeHandling, &U.Buttons.UpgradeBraking};
    for (int i = 0; i < 3; ++i) {
        // The rows start at -42, -82 and -122, the same places as in the other garage. The last
        // one ends at -158, inside the 170 high box.
        StatRow row = statRow(stats, names[i], captions[i], -42 - 40 * static_cast<float>(i),
                              std::string("Btn_Upgrade") + names[i]);
        // statRow gives its button a "Btn_" name and the main menu's routing. The name is changed
        // because the controller receives just the pressed node and tells its buttons apart by
        // name; "Btn_UpgradeSpeed" becomes "upgradeSpeed".
        row.upgrade.object().setName(std::string("upgrade") + names[i]);
        auto& router = *row.upgrade->getComponent<UiButtonHandler>();
        // The same rerouting that coinButton does, repeated here because statRow builds its button
        // with button().
        router.EnumFunctionToCall = Target::None;
        eng::Ref<UiVehicleSelection> coinRef(&coin);
        eng::Ref<eng::GameObject> self(&row.upgrade.object());
        router.EventsToCall.add(row.upgrade.object(), [coinRef, self] {
            if (coinRef && self) coinRef->FncBtnPress(self->transform());
        });
        *bars[i] = row.fill;
        *values[i] = row.value;
        *ups[i] = &row.upgrade.object();
    }

    ObjectBuilder side = controls.child("Actions").rect(Vec2(1, 0), Vec2(1, 0), Vec2(-16, 16), Vec2(300, 220));
    // From the bottom up, the column holds the buy or play button at 0 to 76, the two tabs at 90
    // to 150 and the price at 170 to 220. The tabs are 144 wide each, leaving 12 between them in
    // the 300 wide column.
    ObjectBuilder priceTag = side.child("PriceTag").rect(Vec2(1, 1), Vec2(1, 1), Vec2(0, 0), Vec2(300, 50))
                                 .image(Color(0, 0, 0, 0.55f), "price_tag", false);
    U.OtherUi.PriceTag = &priceTag.object();
    U.Texts.Price = &text(label(priceTag, "Price", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(290, 46), "", 24, kGold));
    ObjectBuilder paintsTab = coinButton(side, coin, "Btn_Paints", Vec2(0, 0), Vec2(0, 0), Vec2(0, 90),
                                         Vec2(144, 60), "", 24, kTab);
    ObjectBuilder wheelsTab = coinButton(side, coin, "Btn_Wheels", Vec2(1, 0), Vec2(1, 0), Vec2(0, 90),
                                         Vec2(144, 60), "", 24, kTab);
    // The tab buttons were made without a caption, so that the Text created here can be kept for
    // the controller and drawn in black on the light tab colour.
    U.Texts.Paints = &text(paintsTab.child("Caption").stretch().label("PAINT", 24, kTabCaption));
    U.Texts.Wheels = &text(wheelsTab.child("Caption").stretch().label("WHEELS", 24, kTabCaption));
    U.Buttons.Paints = &paintsTab.object();
    U.Buttons.Wheels = &wheelsTab.object();
    // The buy and play buttons share one rectangle and would cover each other if both were active.
    // The controller gets a reference to each.
    U.Buttons.Buy = &coinButton(side, coin, "buycar", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0), Vec2(300, 76), "BUY", 32,
                                kAccent).object();
    *playOut = coinButton(side, coin, "play", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0), Vec2(300, 76), "SELECT LEVEL", 30,
                          kAccent);
    U.Buttons.Play = &playOut->object();

    // Returns a factory for strip(). The factory holds `coin` by reference, which is fine because
    // strip() runs it during this call; the press handler inside copies `isPaint` and `i`, since
    // it is kept on the button. A press thus passes the catalogue index itself and does not depend
    // on the button's name.
    auto entryButton = [&](bool isPaint) {
        return [&coin, isPaint](ObjectBuilder& parent, const std::string& name, const Vec2& at, int i) {
            return coinButton(parent, coin, name, Vec2(0, 0.5f), Vec2(0, 0.5f), at, Vec2(52, 52), "", 20,
                              Color(0.2f, 0.2f, 0.22f, 1), [isPaint, i](UiVehicleSelection& c, eng::Transform&) {
                                  if (isPaint) c.FncChangeVehicleColor(i);
                                  else c.FncChangeVehicleWheels(i);
                              });
        };
    };
    Strip paintStrip = strip(controls, "Paints", paints, true, entryButton(true));
    Strip wheelStrip = strip(controls, "Wheels", wheels, false, entryButton(false));
    U.Panels.Paints = &paintStrip.panel.object();
    U.Panels.Wheels = &wheelStrip.panel.object();
    // Copied in strip order, so VehicleColors[i] and VehicleWheels[i] belong to the buttons that
    // pass i when pressed. Sorting or skipping entries here would break that match.
    for (auto& b : paintStrip.buttons) coin.VehicleColors.emplace_back(b->getComponent<UiVehicleColor>());
    for (auto& b : wheelStrip.buttons) coin.VehicleWheels.emplace_back(b->getComponent<UiVehicleWheel>());
    return coin;
}

}  // namespace

// Caption i belongs to levelNames()[i], so the two lists must be kept in the same order. There are
// nine captions, and the level grid stops at nine buttons, so a longer name list cannot read past
// the end.
const std::vector<std::string>& MenuInterface::levelCaptions() {
    static const std::vector<std::string> captions{"HIGHWAY", "CITY",          "DESERT",     "JAPAN",      "SNOW",
                                                   "MIDNIGHT CITY", "COMPLETE CITY", "DESERT DUNES", "EGYPT"};
    return captions;
}

// Searches below the object that carries `menu`, so it works on the tree made by build(). The
// result is nullptr when the path is not found or the object there has no UiVehicleSelection.
UiVehicleSelection* MenuInterface::coinGarage(UiMainMenu& menu) {
    eng::Transform* t = menu.gameObject().transform().find(std::string(coinGarageName) + "/Controls");
    return t ? t->gameObject().getComponent<UiVehicleSelection>() : nullptr;
}

UiMainMenu& MenuInterface::build(eng::Engine& engine, int paints, int wheels) {
    // The canvas, the menu controller, the focus navigation and later the UiManager share this one
    // object, and the panels are its children.
    ObjectBuilder root(engine, "UiMainMenu");
    auto& canvas = root.add<eng::Canvas>();
    canvas.setReferenceResolution(Vec2(1280, 720));
    canvas.setMinimumLayoutSide(720);  // tall phones get a taller layout, not a narrower one
    canvas.setSortOrder(10);
    auto& menu = root.add<UiMainMenu>();
    auto& focus = root.add<eng::FocusNavigator>();
    // The coin garage's buttons keep the names its controller switches on.
    focus.namePrefixes = {"Btn_", "Tgl_", "back", "play", "buycar", "upgrade"};
    focus.gamepadBIsBack = true;
    auto& P = menu.Ui.Panels;
    auto& B = menu.Ui.Buttons;
    auto& T = menu.Ui.Texts;
    T.NormalColor = kWhite;
    T.SelectedColor = kGold;

    // ---------------------------------------------------------- always shown: the bank balance
    ObjectBuilder bank = root.child("Bank").rect(Vec2(1, 1), Vec2(1, 1), Vec2(-16, -16), Vec2(240, 56))
                             .image(Color(0, 0, 0, 0.5f), "", false);
    label(bank, "Sign", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(12, 0), Vec2(40, 50), "$", 30, kGold);
    T.MoneyInBank = &text(label(bank, "MoneyInBank", Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-14, 0), Vec2(180, 50), "0",
                                30, kWhite, Align::MiddleRight));

    // ---------------------------------------------------------- main menu
    ObjectBuilder main = root.child("MainMenu").stretch();
    P.MainMenu = &main.object();
    label(main, "Title", Vec2(0, 1), Vec2(0, 1), Vec2(24, -14), Vec2(520, 80), "OVERTAKE", 60, kGold,
          Align::MiddleLeft);
    label(main, "Subtitle", Vec2(0, 1), Vec2(0, 1), Vec2(28, -86), Vec2(520, 30), "HIGHWAY RACING", 20, kDim,
          Align::MiddleLeft);
    // Heights of 80, 70 and 70 with gaps of 12 put the tops at 0, -92 and -174, and the last
    // button ends at -244 in the 250 high column.
    ObjectBuilder column = main.child("Buttons").rect(Vec2(0, 0), Vec2(0, 0), Vec2(24, 24), Vec2(360, 250));
    ObjectBuilder play = button(column, "Btn_VehicleSelection", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(360, 80),
                                "PLAY", 36, kAccent);
    ObjectBuilder openSettings = button(column, "Btn_Settings", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -92),
                                        Vec2(360, 70), "SETTINGS", 28);
    ObjectBuilder openQuit = button(column, "Btn_Quit", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -174), Vec2(360, 70),
                                    "QUIT", 28);
    B.VehicleSelection = &play.object();
    // Lower right, above the classic garage's entry: the coin garage's, then
    // the store links (which go to the scene's UiManager, the routers' default target).
    ObjectBuilder openCoins = button(main, "Btn_CoinGarage", Vec2(1, 0), Vec2(1, 0), Vec2(-24, 100), Vec2(300, 64),
                                     "COIN GARAGE", 26);
    // Opening the coin garage takes no controller call. The press works through the show and hide
    // lists wired at the end of this function.
    openCoins->getComponent<UiButtonHandler>()->EnumFunctionToCall = Target::None;
    for (const auto& link : {std::pair<const char*, const char*>{"Btn_RateUs", "RATE US"},
                             std::pair<const char*, const char*>{"Btn_MoreGames", "MORE GAMES"}}) {
        // The right link ends 24 from the edge and the left one 178: 24 plus the neighbour's width
        // of 146 plus a gap of 8. Both sit 12 above the coin garage button, which spans 100 to
        // 164.
        const bool left = std::string(link.first) == "Btn_RateUs";
        ObjectBuilder b = button(main, link.first, Vec2(1, 0), Vec2(1, 0), Vec2(left ? -178.0f : -24.0f, 176),
                                 Vec2(146, 56), link.second, 20);
        b->getComponent<UiButtonHandler>()->EnumFunctionToCall = Target::UiManager;
    }

    // ---------------------------------------------------------- vehicle selection
    ObjectBuilder garage = root.child("VehicleSelection").stretch().active(false);
    P.VehicleSelection = &garage.object();
    ObjectBuilder garageBack = button(garage, "Btn_MainMenu", Vec2(0, 1), Vec2(0, 1), Vec2(16, -16), Vec2(150, 56),
                                      "< BACK", 24);
    ObjectBuilder prev = button(garage, "Btn_PrevVehicle", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(16, 40), Vec2(80, 110),
                                "<", 54);
    ObjectBuilder next = button(garage, "Btn_NextVehicle", Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-16, 40), Vec2(80, 110),
                                ">", 54);
    B.PrevVehicle = &prev.object();
    B.NextVehicle = &next.object();

    ObjectBuilder stats = garage.child("Stats").rect(Vec2(0, 0), Vec2(0, 0), Vec2(16, 16), Vec2(400, 170))
                              .image(kPanel, "", false);
    label(stats, "Heading", Vec2(0, 1), Vec2(0, 1), Vec2(16, -8), Vec2(360, 30), "PERFORMANCE", 18, kDim,
          Align::MiddleLeft);
    // Unlike in the coin garage, these buttons keep the "Btn_Upgrade" names and the routing to the
    // main menu controller that statRow gives them.
    StatRow speed = statRow(stats, "Speed", "SPEED", -42, "Btn_UpgradeSpeed");
    StatRow handling = statRow(stats, "Handling", "HANDLING", -82, "Btn_UpgradeHandling");
    StatRow brakes = statRow(stats, "Brakes", "BRAKES", -122, "Btn_UpgradeBrakes");
    menu.Ui.Sliders.Speed = speed.fill;
    menu.Ui.Sliders.Handling = handling.fill;
    menu.Ui.Sliders.Braking = brakes.fill;
    T.Speed = speed.value;
    T.Handling = handling.value;
    T.Brakes = brakes.value;
    B.UpgradeSpeed = &speed.upgrade.object();
    B.UpgradeHandling = &handling.upgrade.object();
    B.UpgradeBraking = &brakes.upgrade.object();

    // The right-hand column: price, buy or choose a level, the paint and wheel tabs.
    ObjectBuilder side = garage.child("Actions").rect(Vec2(1, 0), Vec2(1, 0), Vec2(-16, 16), Vec2(300, 220));
    ObjectBuilder priceTag = side.child("PriceTag").rect(Vec2(1, 1), Vec2(1, 1), Vec2(0, 0), Vec2(300, 50))
                                 .image(Color(0, 0, 0, 0.55f), "price_tag", false);
    menu.Ui.OtherUi.PriceTag = &priceTag.object();
    T.Price = &text(label(priceTag, "Price", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(290, 46), "Price : 0$ ", 24,
                          kGold));
    // Left without a caption for the same reason as the coin garage's tabs: the Text is added
    // separately, so that the controller can keep it.
    ObjectBuilder paintsTab = button(side, "Btn_Paints", Vec2(0, 0), Vec2(0, 0), Vec2(0, 90), Vec2(144, 60), "");
    ObjectBuilder wheelsTab = button(side, "Btn_Wheels", Vec2(1, 0), Vec2(1, 0), Vec2(0, 90), Vec2(144, 60), "");
    T.Paints = &text(paintsTab.child("Caption").stretch().label("PAINT", 24, kWhite));
    T.Wheels = &text(wheelsTab.child("Caption").stretch().label("WHEELS", 24, kWhite));
    B.Paints = &paintsTab.object();
    B.Wheels = &wheelsTab.object();
    // Buying and choosing a level share one place at the bottom of the column, as in the coin
    // garage, and both objects are handed to the menu controller.
    ObjectBuilder buy = button(side, "Btn_BuyVehicle", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0), Vec2(300, 76), "BUY",
                               32, kAccent);
    ObjectBuilder chooseLevel = button(side, "Btn_LevelSelection", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0),
                                       Vec2(300, 76), "SELECT LEVEL", 30, kAccent);
    B.Buy = &buy.object();
    B.LevelSelection = &chooseLevel.object();

    // Paint and wheel buttons, one per catalogue entry in entry order, in a strip above the boxes.
    auto entryButton = [](bool isPaint) {
        return [isPaint](ObjectBuilder& parent, const std::string& name, const Vec2& at, int) {
            return button(parent, name, Vec2(0, 0.5f), Vec2(0, 0.5f), at, Vec2(52, 52), "", 20,
                          Color(0.2f, 0.2f, 0.22f, 1),
                          isPaint ? Function::FncChangeVehicleColor : Function::FncChangeVehicleWheels);
        };
    };
    Strip paintStrip = strip(garage, "Paints", paints, true, entryButton(true));
    Strip wheelStrip = strip(garage, "Wheels", wheels, false, entryButton(false));
    ObjectBuilder paintPanel = paintStrip.panel, paintParent = paintStrip.parent;
    ObjectBuilder wheelPanel = wheelStrip.panel, wheelParent = wheelStrip.parent;
    P.Paints = &paintPanel.object();
    P.Wheels = &wheelPanel.object();
    menu.VehicleColorsParent = &paintParent.object();
    menu.VehicleWheelsParent = &wheelParent.object();

    // ---------------------------------------------------------- coin vehicle selection
    ObjectBuilder coinPanel = main, coinBack = main, coinPlay = main;
    // This has to come after the bank, which the panel switches off and on, and before the
    // purchase and money dialogs, which refer to the coin controller.
    UiVehicleSelection& coin = buildCoinGarage(root, menu, bank.object(), paints, wheels, &coinPanel, &coinBack, &coinPlay);

    // ---------------------------------------------------------- level selection
    ObjectBuilder levels = root.child("LevelSelection").stretch().active(false);
    P.LevelSelection = &levels.object();
    // Bears the same name as the main menu's PLAY button, and both are wired to show the garage.
    ObjectBuilder levelsBack = button(levels, "Btn_VehicleSelection", Vec2(0, 1), Vec2(0, 1), Vec2(16, -16),
                                      Vec2(150, 56), "< BACK", 24);
    label(levels, "Title", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -90), Vec2(600, 60), "SELECT LEVEL", 42, kGold);
    // Three columns of 220 and three rows of 110 with gaps of 12 make 684 by 354.
    ObjectBuilder grid = levels.child("Levels").rect(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, -40),
                                                     Vec2(3 * 220 + 2 * 12, 3 * 110 + 2 * 12));
    const auto& names = levelNames();
    std::vector<ObjectBuilder> levelButtons;
    // Stops at nine, which is both what the grid has room for and the number of captions.
    for (int i = 0; i < static_cast<int>(names.size()) && i < 9; ++i) {
        // One step is a button plus the gap, 232 across and 122 down. Level index 5 gives column 2
        // and row 1, so x = 464 and y = -122, and its right edge meets the grid's at 684.
        const float x = static_cast<float>(i % 3) * 232, y = -static_cast<float>(i / 3) * 122;
        // No show and hide lists are wired for the level buttons. A press goes to the menu
        // controller through the default routing, and the number in the name counts from 1.
        ObjectBuilder b = button(grid, "Btn_Level (" + std::to_string(i + 1) + ")", Vec2(0, 1), Vec2(0, 1),
                                 Vec2(x, y), Vec2(220, 110), "", 24, kButton);
        label(b, "Name", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -10), Vec2(210, 44),
              levelCaptions()[static_cast<std::size_t>(i)], 24, kWhite);
        // The stored score is looked up by the level's name, not by its caption, and a level
        // without one shows 0. It is read while the menu is being built.
        const int best = engine.prefs().getInt(Prefs::HighScoreKey(names[static_cast<std::size_t>(i)]), 0);
        label(b, "Best", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 12), Vec2(210, 34), "BEST " + std::to_string(best), 20,
              kGold);
        levelButtons.push_back(b);
    }

    // ---------------------------------------------------------- settings
    ObjectBuilder settingsBox = main;
    ObjectBuilder settings = dialog(root, "Settings", Vec2(660, 520), "SETTINGS", &settingsBox);
    P.Settings = &settings.object();
    label(settingsBox, "SteeringLabel", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -80), Vec2(600, 30), "STEERING", 20,
          kDim);
    // `group` points at a reference inside the menu controller, so the loops below can store the
    // new CanvasGroup there without naming the member.
    struct Choice {
        const char* name;
        const char* caption;
        eng::Ref<eng::CanvasGroup>* group;
    };
    // The row's position is cast to ControlTypes below. Reordering the table would therefore
    // change what a button selects, not just where it stands.
    const Choice steering[] = {{"Btn_Accelerometer", "TILT", &B.Accelerometer},
                               {"Btn_Buttons", "BUTTONS", &B.Buttons},
                               {"Btn_SteeringWheel", "WHEEL", &B.SteeringWheel}};
    for (int i = 0; i < 3; ++i) {
        // The factor i - 1 centres three buttons at -200, 0 and 200; at 186 wide they stand 14
        // apart.
        ObjectBuilder b = button(settingsBox, steering[i].name, Vec2(0.5f, 1), Vec2(0.5f, 1),
                                 Vec2(static_cast<float>(i - 1) * 200, -116), Vec2(186, 60), steering[i].caption, 24,
                                 kButton, Function::UiChangeControls);
        b->getComponent<UiButtonHandler>()->ControlType = static_cast<ControlTypes>(i);
        *steering[i].group = &b.add<eng::CanvasGroup>();
    }
    label(settingsBox, "QualityLabel", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -196), Vec2(600, 30), "QUALITY", 20, kDim);
    // As with steering, the position becomes the enum value, here of QualityLevels, so the order
    // from low to ultra carries meaning.
    const Choice quality[] = {{"Btn_QualityLow", "LOW", &B.Low},
                              {"Btn_QualityMedium", "MEDIUM", &B.Medium},
                              {"Btn_QualityHigh", "HIGH", &B.High},
                              {"Btn_QualityUltra", "ULTRA", &B.Ultra}};
    for (int i = 0; i < 4; ++i) {
        // With four buttons the middle falls between two of them, hence 1.5: the centres are -225,
        // -75, 75 and 225. At 140 wide the row reaches 295 to either side and fits the 660 wide
        // box.
        ObjectBuilder b = button(settingsBox, quality[i].name, Vec2(0.5f, 1), Vec2(0.5f, 1),
                                 Vec2((static_cast<float>(i) - 1.5f) * 150, -232), Vec2(140, 60), quality[i].caption,
                                 22, kButton, Function::UiChangeQuality);
        b->getComponent<UiButtonHandler>()->QualityLevel = static_cast<QualityLevels>(i);
        *quality[i].group = &b.add<eng::CanvasGroup>();
    }
    // Builds a tick box with its caption and returns the Toggle. The checkmark must exist before
    // setGraphic, which takes its image as the part that displays the state.
    auto toggle = [&](const std::string& name, const std::string& caption, float x) -> eng::Toggle& {
        ObjectBuilder t = settingsBox.child(name).rect(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(x, -320), Vec2(280, 60))
                              .image(kButton);
        ObjectBuilder box = t.child("Box").rect(Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(14, 0), Vec2(36, 36))
                                .image(Color(1, 1, 1, 0.2f), "", false);
        ObjectBuilder check = box.child("Checkmark").rect(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(24, 24))
                                  .image(kGold, "", false);
        t.child("Caption").rect(Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(64, 0), Vec2(200, 50)).label(caption, 24, kWhite,
                                                                                                  Align::MiddleLeft);
        auto& tg = t.add<eng::Toggle>();
        tg.setGraphic(check->getComponent<eng::Image>());
        return tg;
    };
    eng::Toggle& sfx = toggle("Tgl_Sfx", "EFFECTS", -150);
    eng::Toggle& music = toggle("Tgl_Music", "MUSIC", 150);
    menu.Ui.Toggles.Sfx = &sfx;
    menu.Ui.Toggles.Music = &music;
    eng::Ref<eng::Toggle> sfxRef(&sfx), musicRef(&music);
    eng::Ref<UiMainMenu> menuRef(&menu);
    // The new value is ignored: the controller is given the toggle itself. As in the coin buttons,
    // both references are tested when the event fires.
    sfx.onValueChanged.add(menu, [menuRef, sfxRef](bool) {
        if (menuRef && sfxRef) menuRef->UiChangeSfxSettings(*sfxRef);
    });
    music.onValueChanged.add(menu, [menuRef, musicRef](bool) {
        if (menuRef && musicRef) menuRef->UiChangeMusicSettings(*musicRef);
    });
    // This button gets no lists in the wiring below, so a press does nothing beyond the default
    // call to the menu controller. The same holds for the quit dialog's YES.
    ObjectBuilder privacy = button(settingsBox, "Btn_PrivacyPoliy", Vec2(0, 0), Vec2(0, 0), Vec2(24, 24),
                                   Vec2(250, 56), "PRIVACY POLICY", 20);
    ObjectBuilder closeSettings = button(settingsBox, "Btn_CloseSettings", Vec2(1, 0), Vec2(1, 0), Vec2(-24, 24),
                                         Vec2(200, 56), "CLOSE", 24, kAccent);
    (void)privacy;

    // ---------------------------------------------------------- quit
    ObjectBuilder quitBox = main;
    ObjectBuilder quit = dialog(root, "Quit", Vec2(520, 240), "QUIT THE GAME?", &quitBox);
    P.Quit = &quit.object();
    ObjectBuilder quitYes = button(quitBox, "Btn_QuitYes", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(-120, 28),
                                   Vec2(200, 70), "YES", 28, kAccent);
    ObjectBuilder quitNo = button(quitBox, "Btn_QuitNo", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(120, 28), Vec2(200, 70),
                                  "NO", 28);
    (void)quitYes;

    // ---------------------------------------------------------- purchase confirmation
    ObjectBuilder buyBox = main;
    ObjectBuilder buyPanel = dialog(root, "Buy", Vec2(520, 260), "BUY FOR", &buyBox);
    P.Buy = &buyPanel.object();
    // The text is a placeholder; the menu controller keeps the reference, so the amount can be
    // filled in for the purchase at hand.
    T.Cost = &text(label(buyBox, "Cost", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(480, 60), " 0 $ ?", 40,
                         kWhite));
    ObjectBuilder buyYes = button(buyBox, "Btn_BuyYes", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(-120, 24), Vec2(200, 66),
                                  "YES", 28, kAccent, Function::FncBuyItem);
    ObjectBuilder buyNo = button(buyBox, "Btn_BuyNo", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(120, 24), Vec2(200, 66),
                                 "NO", 28, kButton, Function::FncBuyItem);
    // One confirmation for two controllers: its answers go to the one that
    // prepared the open purchase, never to both.
    for (ObjectBuilder* answer : {&buyYes, &buyNo}) {
        auto& router = *(*answer)->getComponent<UiButtonHandler>();
        // Without this the routers would still call the menu controller directly, and a coin
        // purchase would be answered by both controllers.
        router.EnumFunctionToCall = Target::None;
        eng::Ref<UiVehicleSelection> coinRef(&coin);
        eng::Ref<UiMainMenu> menuRef(&menu);
        eng::Ref<eng::GameObject> self(&answer->object());
        // Which controller answers is decided at press time, since the same dialog may serve one
        // garage and later the other. While purchasePrepared() is true the coin controller gets
        // the answer; otherwise, or if it no longer exists, the menu controller does. The pressed
        // button goes along, so that YES and NO can be told apart.
        router.EventsToCall.add(answer->object(), [coinRef, menuRef, self] {
            if (!self) return;
            if (coinRef && coinRef->purchasePrepared()) coinRef->FncPurchaseCompleted(self->transform());
            else if (menuRef) menuRef->FncPurchaseCompleted(self->transform());
        });
    }

    // ---------------------------------------------------------- not enough money
    ObjectBuilder cashBox = main;
    ObjectBuilder freeCash = dialog(root, "FreeCash", Vec2(560, 250), "NOT ENOUGH MONEY", &cashBox);
    P.FreeCash = &freeCash.object();
    label(cashBox, "Hint", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 6), Vec2(520, 50),
          "Drive a run to earn more cash.", 24, kWhite);
    ObjectBuilder cashOk = button(cashBox, "Btn_FreeCashOk", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 24),
                                  Vec2(200, 66), "OK", 28, kAccent);
    // Sits on the dialog's own object, so it shares the dialog's active state, and is given the
    // coin controller.
    freeCash.add<UiOfferReturn>().selection = &coin;

    // ---------------------------------------------------------- the routers' lists
    eng::GameObject* mainPanel = &main.object();
    eng::GameObject* garagePanel = &garage.object();
    eng::GameObject* levelPanel = &levels.object();
    // The panel buttons swap one screen for another, so they list both what to show and what to
    // hide. The dialog buttons further down touch the dialog alone and leave the screen behind it
    // as it is.
    wire(play, {garagePanel}, {mainPanel});
    wire(openSettings, {&settings.object()}, {});
    wire(openQuit, {&quit.object()}, {});
    // The strips are switched off by themselves as well as with the garage. Otherwise a strip left
    // open would still be marked active and would reappear on the next visit.
    wire(garageBack, {mainPanel}, {garagePanel, &paintPanel.object(), &wheelPanel.object()});
    wire(chooseLevel, {levelPanel}, {garagePanel, &paintPanel.object(), &wheelPanel.object()});
    wire(levelsBack, {garagePanel}, {levelPanel});
    wire(closeSettings, {}, {&settings.object()});
    wire(quitNo, {}, {&quit.object()});
    // Both answers close the dialog; what they mean for the purchase is settled by the listeners
    // added above.
    wire(buyYes, {}, {&buyPanel.object()});
    wire(buyNo, {}, {&buyPanel.object()});
    wire(cashOk, {}, {&freeCash.object()});
    eng::GameObject* coinControls = &coin.gameObject();
    // "Controls" is listed beside its panel so that entering the garage switches it on too,
    // whatever state it was left in.
    wire(openCoins, {&coinPanel.object(), coinControls}, {mainPanel});
    wire(coinBack, {mainPanel}, {&coinPanel.object()});
    // The coin garage's car is the one the level runs.
    wire(coinPlay, {levelPanel}, {&coinPanel.object()});
    // Added beside the listener coinButton already installed, so the press still reaches the coin
    // controller. The index is copied only if the vehicle list exists and contains it: with five
    // cars 0 to 4 are accepted, while -1 or 5 leaves CurVehicleId unchanged.
    coinPlay->getComponent<UiButtonHandler>()->EventsToCall.add(coinPlay.object(), [] {
        SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance();
        if (vehicles && UiVehicleSelection::carIndex >= 0 &&
            static_cast<std::size_t>(UiVehicleSelection::carIndex) < vehicles->ClsCars.size())
            vehicles->CurVehicleId = UiVehicleSelection::carIndex;
    });

    // The scene's UiManager: the store links' target, with the garage references it keeps.
    auto& manager = root.add<UiManager>();
    manager.ClsUi.ClsPanels.MainMenu = mainPanel;
    manager.ClsUi.ClsPanels.VehicleSelection = garagePanel;
    // The name differs, but this is the level selection panel.
    manager.ClsUi.ClsPanels.MapSelection = levelPanel;
    manager.ClsUi.ClsPanels.PaintsParent = &paintPanel.object();
    manager.ClsUi.ClsPanels.WheelsParent = &wheelPanel.object();
    manager.ClsUi.ClsPanels.Buy = &buyPanel.object();
    manager.ClsUi.ClsPanels.FreeCash = &freeCash.object();
    manager.ClsUi.ClsTexts.CarPriceDisplay = T.Price;
    manager.ClsUi.ClsTexts.CarSpeedDisplay = T.Speed;
    manager.ClsUi.ClsTexts.CarHandlingDisplay = T.Handling;
    manager.ClsUi.ClsTexts.CarBrakesDisplay = T.Brakes;
    manager.ClsUi.ClsTexts.PaintParent = T.Paints;
    manager.ClsUi.ClsTexts.WheelsParent = T.Wheels;
    manager.ClsUi.ClsOtherUi.PriceTag = &priceTag.object();
    manager.ClsUi.ClsOtherUi.ParentPaints = &paintParent.object();
    return menu;
}

}  // namespace content
