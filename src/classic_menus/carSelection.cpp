/*
 * Runs the classic garage: it turns taps into actions by the name of the object hit and keeps the
 * screen in step with the stored state of the car at carIndex. Most actions write the store and
 * then call showcarINFO, which reads it back and sets labels, paint and buttons. A car change goes
 * through the lift's static flags, and the lift calls back into showNextcar or showPreviouscar at
 * its low point. A purchase fills buyPopUP's statics and opens the pop-up, which calls back to
 * apply it.
 */
#include "classic_menus/carSelection.h"

#include <algorithm>

#include "classic_menus/MenuTap.h"
#include "classic_menus/MouseDrag.h"
#include "classic_menus/ShowroomCar.h"
#include "classic_menus/ShowroomPlatformRotate.h"
#include "classic_menus/buyPopUP.h"
#include "classic_menus/menuCarWheels.h"
#include "data/IfPresent.h"
#include "data/Prefs.h"
#include "data/SO_PlayerVehicles.h"
#include "data/TotalCoins.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/system/AppServices.h"
#include "platform/ui/GuiEvent.h"
#include "platform/ui/Ui.h"
#include "sound/SoundController.h"

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("carSelection", &carSelection::ResetStatics);

const eng::Color kTabClosed = eng::Color::rgba8(0, 0, 0, 255);
const eng::Color kTabOpen = eng::Color::rgba8(115, 201, 0, 255);

// A missing object counts as hidden, so callers need no null check of their own.
bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }

void clickSound() {
    if (SoundController* s = SoundController::Static.get()) s->PlayButtonClickSound();
}

}  // namespace

const char* const carSelection::priceTexts[carCount] = {
    "Price : 100$ ", "10 000$",  "15 000$",  "22 500$",  "33 500$",  "45 000$",  "60 000$",
    "75 000$",       "100 000$", "125 000$", "135 000$", "150 000$", "185 000$", "225 000$"};
// Follows the index of priceTexts, so 10000 belongs to "10 000$". purchasecars reads it from index
// 1 on.
const int carSelection::prices[carCount] = {0,      10000,  15000,  22500,  33500,  45000,  60000,
                                            75000,  100000, 125000, 135000, 150000, 185000, 225000};
// The words accepted after "color" in a button's name; they also form the ownership keys and the
// stored paint names.
const char* const carSelection::colours[9] = {"Red",   "Yellow", "Purple", "Green", "Black",
                                              "White", "Orange", "Pink",   "Blue"};

eng::Ref<carSelection> carSelection::Static;
bool carSelection::canRenderGUI = false;
int carSelection::carIndex = 0;
std::string carSelection::carTransformName;
std::string carSelection::wheelSetName;

void carSelection::ResetStatics() {
    Static.reset();
    canRenderGUI = false;
    carIndex = 0;
    carTransformName.clear();
    wheelSetName.clear();
}

carSelection::carSelection() {
    expose("showcarINFO", [this] { showcarINFO(); });
    expose("purchasecars", [this] { purchasecars(); });
}

// Gives nullptr for an index outside the list, so a saved index with no matching model shows no
// car instead of reading past the end. carName then returns an empty string.
eng::GameObject* carSelection::model(int index) const {
    if (index < 0 || index >= static_cast<int>(carMeshObjs.size())) return nullptr;
    return carMeshObjs[static_cast<std::size_t>(index)].get();
}

std::string carSelection::carName() const {
    const eng::GameObject* m = model(carIndex);
    return m ? m->name() : std::string();
}

// Without a TotalCoins instance the balance reads as 0, so anything with a price leads to the coin
// menu.
int carSelection::coins() const {
    const TotalCoins* balance = TotalCoins::staticInstance.get();
    return balance ? balance->totalCoins : 0;
}

// Everything is hidden first, so an index without a model leaves the showroom empty.
void carSelection::showOnly(int index) {
    for (const auto& m : carMeshObjs) setActive(m, false);
    if (eng::GameObject* m = model(index)) m->setActive(true);
}

void carSelection::onStart() {
    wheelSetName.clear();
    canRenderGUI = true;
    Static = this;
    carIndex = engine().prefs().getInt(Prefs::selectedCarIndex, 0);
    showOnly(carIndex);
    carTransformName = carName();
    // Picks up the wheels already registered for this car; UpdateCarWheels later replaces them
    // through the same slot.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carIndex)) selectedCarWheels = *slot;
    if (carIndex == 0) setActive(previousBtn, false);
    // The grant comes with every start of the garage.
    if (TotalCoins* balance = TotalCoins::staticInstance.get()) balance->AddCoins(999999);
    showcarINFO();
}

// Chooses between play and buy again whenever the garage comes back, for example after a car
// purchase that had closed it. Car 0 is left to showcarINFO.
void carSelection::onEnable() {
    if (carIndex == 0) return;
    const bool owned = engine().prefs().getInt(Prefs::CarPurchasedKey(static_cast<std::size_t>(carIndex)), 0) == 1;
    setActive(playButton, owned);
    setActive(buyButton, !owned);
}

void carSelection::onUpdate() {
    eng::Input& in = engine().input();
    if (in.pointerDown() && !MouseDrag::isDrag) MouseDown(in.pointerPosition());
    if (in.pointerUp() && !MouseDrag::isDrag) MouseUp(in.pointerPosition());
    if (in.getKeyUp(eng::Key::P))
        if (TotalCoins* balance = TotalCoins::staticInstance.get()) balance->AddCoins(999999);
    if (in.getKeyUp(eng::Key::Q))
        if (TotalCoins* balance = TotalCoins::staticInstance.get()) balance->ClearCoins();
    // A release that ends a drag never reaches MouseUp, so the pressed look is also taken back
    // here once no press is held.
    if (!MouseDrag::isMousePressed) MenuTap::setTextures(buttonRenders, buttonTexture, 0);
}

void carSelection::onFixedUpdate() {
    const eng::PrefStore& prefs = engine().prefs();
    const auto n = static_cast<std::size_t>(std::max(carIndex, 0));
    const float k = 3 * engine().time().fixedDeltaTime();
    // Moves a bar a fixed share of the remaining way to stat / 100. With a step of 0.02 s, k is
    // 0.06: a bar at 0 with a stat of 25 goes to 0.015, then to about 0.029. A step longer than a
    // third of a second would make k exceed 1 and overshoot.
    auto toward = [k](float from, int stat) { return from + (static_cast<float>(stat) / 100.0f - from) * k; };
    speedBarDisplay = toward(speedBarDisplay, prefs.getInt(Prefs::CarSpeedKey(n), 25));
    handlingBarDisplay = toward(handlingBarDisplay, prefs.getInt(Prefs::CarHandlingKey(n), 15));
    brakesBarDisplay = toward(brakesBarDisplay, prefs.getInt(Prefs::CarBrakesKey(n), 15));

    // The buttons and their lists stay hidden for the whole ride. This also overrides showcarINFO,
    // which shows the buttons of an owned car at the low point while the lift has yet to rise.
    if (ShowroomPlatformRotate::ComeUp || ShowroomPlatformRotate::goDown) {
        setActive(wheelsButton, false);
        setActive(paintButton, false);
        setActive(wheelsParent, false);
        setActive(paintParent, false);
    } else if (!shown(wheelsButton) && !shown(paintButton) && !shown(buyPopUpObj)) {
        // Brings the buttons back after a ride. The pop-up is tested because it hides garage
        // objects while open, and showing the buttons then would undo that. For a car not owned
        // the call returns without showing anything, so it repeats each step.
        ShowPaintAndWheelsButtons_AfterCarSelect();
    }
}

void carSelection::onGui(eng::GuiEvent& event) {
    // The pop-up clears canRenderGUI while it is open, so the bars are not drawn along with it.
    // Other event types draw nothing.
    if (!canRenderGUI || event.type != eng::GuiEvent::Repaint) return;
    eng::Ui& ui = engine().ui();
    const auto w = static_cast<float>(engine().app().screenWidth());
    const auto h = static_cast<float>(engine().app().screenHeight());
    pos = eng::Vec2(w / widthFactor, h / heightFactor);
    size = eng::Vec2(w / widthScaleFactor, h / heightScaleFactor);
    const float fills[3] = {speedBarDisplay, handlingBarDisplay, brakesBarDisplay};
    // The rows are a fifteenth of the screen height apart: at 1080 pixels the offsets are 0, 72
    // and 144.
    const float offsets[3] = {0, (h / 33) * 2.2f, (h / 33) * 4.4f};
    for (int i = 0; i < 3; ++i) {
        ui.beginGroup(eng::Rect(pos.x, pos.y + offsets[i], size.x, size.y));
        ui.drawTexture(eng::Rect(0, 0, size.x, size.y), emptyTex);
        // The inner group cuts the full texture to the filled share instead of squeezing it: at a
        // width of 200 and a fill of 0.25, the left 50 pixels show. Each beginGroup needs its
        // endGroup, or the next row would be placed inside this one.
        ui.beginGroup(eng::Rect(0, 0, size.x * fills[i], size.y));
        ui.drawTexture(eng::Rect(0, 0, size.x, size.y), fullTex);
        ui.endGroup();
        ui.endGroup();
    }
}

// An unstored purchase key reads as 0, so a car without a record counts as not owned and its
// buttons stay as they are.
void carSelection::ShowPaintAndWheelsButtons_AfterCarSelect() {
    if (engine().prefs().getInt(Prefs::CarPurchasedKey(static_cast<std::size_t>(std::max(carIndex, 0))), 0) != 1)
        return;
    setActive(paintButton, true);
    setActive(wheelsButton, true);
}

// Each stat is written on three text objects, the label, its outline and its bevel, which must
// carry the same string to match.
void carSelection::setStatLabels(const std::string& speed, const std::string& handling, const std::string& brakes) {
    for (const auto* l : {&carSpeedDisplayText, &carSpeedDisplayTextOutline, &carSpeedDisplayTextBevel}) setText(*l, speed);
    for (const auto* l : {&carHandlingDisplayText, &carHandlingDisplayTextOutline, &carHandlingDisplayTextBevel})
        setText(*l, handling);
    for (const auto* l : {&carBrakesDisplayText, &carBrakesDisplayTextOutline, &carBrakesDisplayTextBevel})
        setText(*l, brakes);
}

// Refreshes the garage from the store for the car at carIndex. It does not switch models or fit
// wheels: callers run showOnly or UpdateCarWheels first, and write their changes to the store
// before calling.
void carSelection::showcarINFO() {
    eng::PrefStore& prefs = engine().prefs();
    const auto n = static_cast<std::size_t>(std::max(carIndex, 0));
    // 1. The car looked at becomes the saved selection at once, owned or not.
    wheelSetName = prefs.getString(Prefs::CarWheelsKey(n), "");
    carTransformName = carName();
    prefs.setInt(Prefs::selectedCarIndex, carIndex);

    // 2. Paint.
    if (eng::GameObject* m = model(carIndex)) ShowroomCar::paint(*m, prefs.getString(Prefs::CarColorKey(n), ""));

    // 3. Arrows.
    if (carIndex == static_cast<int>(carMeshObjs.size()) - 1) setActive(nextBtn, false);
    // This step only hides arrows. changeCar shows the opposite one when a ride starts, so leaving
    // the last car brings the next arrow back.
    if (carIndex == 0) setActive(previousBtn, false);

    // 4. Stat labels.
    setStatLabels("Speed: " + std::to_string(prefs.getInt(Prefs::CarSpeedKey(n), 0)) + "%",
                  "Handling: " + std::to_string(prefs.getInt(Prefs::CarHandlingKey(n), 0)) + "%",
                  "Brakes: " + std::to_string(prefs.getInt(Prefs::CarBrakesKey(n), 0)) + "%");

    // 5. Ownership (cars 0 to 13 only).
    if (carIndex >= 0 && carIndex < carCount) {
        if (prefs.getInt(Prefs::CarPurchasedKey(n), 0) == 1) {
            setActive(priceTag, false);
            setActive(buyButton, false);
            setActive(playButton, true);
            setActive(paintButton, true);
            setActive(wheelsButton, true);
            for (const auto& b : upgradeCarButtons) setActive(b, true);
        } else {
            // For a car not owned, the open lists are closed as well and both tab textures go back
            // to 0, so no tab looks open over a hidden list. The range check above also keeps the
            // index into priceTexts valid.
            setActive(buyButton, true);
            setActive(priceTag, true);
            setActive(playButton, false);
            setActive(paintButton, false);
            setActive(wheelsButton, false);
            setActive(paintParent, false);
            setActive(wheelsParent, false);
            for (const auto& b : upgradeCarButtons) setActive(b, false);
            MenuTap::setTexture(paintParentRenderer, buttonTexture, 0);
            MenuTap::setTexture(wheelParentRenderer, buttonTexture, 0);
            setText(carPriceDisplayText, priceTexts[carIndex]);
        }
    }

    // 6. Three upgrades per stat.
    if (prefs.getInt(Prefs::CarUpgradedKey(n, "Speed"), 0) > 2) {
        // Comes after the ownership step, which shows every upgrade button of an owned car; in the
        // other order a used-up upgrade could reappear. The counter reaches 3 with the third
        // purchase.
        setActive(upgradeSpeedButton, false);
        engine().log().info("UpgradedSpeed");
    }
    if (prefs.getInt(Prefs::CarUpgradedKey(n, "Handling"), 0) > 2) setActive(upgradeHandlingButton, false);
    if (prefs.getInt(Prefs::CarUpgradedKey(n, "Brakes"), 0) > 2) setActive(upgradeBrakesButton, false);
}

// Gives only the feedback of a press, a sound for whatever is hit and the pressed texture for four
// named buttons. The action itself waits for MouseUp.
void carSelection::MouseDown(const eng::Vec2& position) {
    eng::GameObject* target = MenuTap::hit(uiCamera, position);
    if (!target) return;
    hit = target;
    clickSound();
    const std::string& name = target->name();
    auto press = [this](std::size_t i) {
        // The numbers passed in are positions in buttonRenders, so that list's order in the scene
        // matters. A list too short just shows no pressed look.
        if (i < buttonRenders.size()) MenuTap::setTexture(buttonRenders[i], buttonTexture, 1);
    };
    if (name == "play") press(2);
    else if (name == "buycar") press(3);
    else if (name == "back") press(4);
    else if (name == "reset") press(5);
}

void carSelection::coinsShort() {
    setActive(InAPPMenu, true);
    gameObject().setActive(false);
}

// The transaction must be filled in before this call, as activating the pop-up makes it read the
// cost. The garage itself stays active here, unlike in PurchaseVehicle.
void carSelection::openPopUp() { setActive(buyPopUpObj, true); }

// Acts on what lies under the release point, whatever the press had hit. The textures are reset
// before the ray is cast, so a release over nothing still clears the pressed look.
void carSelection::MouseUp(const eng::Vec2& position) {
    MenuTap::setTextures(buttonRenders, buttonTexture, 0);
    eng::GameObject* target = MenuTap::hit(uiCamera, position);
    if (!target) return;
    hit = target;
    const std::string name = target->name();
    if (name == "back") {
        setActive(menuObj, true);
        gameObject().setActive(false);
    } else if (name == "play") {
        setActive(loadingLevelObj, true);
        gameObject().setActive(false);
    } else if (name == "reset") {
        showcarINFO();
    } else if (name == "buycar") {
        PurchaseVehicle();
    } else if (name == "next" || name == "previous") {
        changeCar(name == "next");
    } else if (name == "paint") {
        // The other list is closed first so that at most one is open. showcarINFO runs after the
        // toggle and closes the list again if the car is not owned.
        setActive(wheelsParent, false);
        MenuTap::setTexture(wheelParentRenderer, buttonTexture, 0);
        TogglePaintParent();
        showcarINFO();
    } else if (name == "wheels") {
        setActive(paintParent, false);
        MenuTap::setTexture(paintParentRenderer, buttonTexture, 0);
        ToggleWheelParent();
        showcarINFO();
    } else if (name.rfind("color", 0) == 0) {
        // "colorRed" gives "Red". A word outside colours is ignored, so other objects whose names
        // begin with "color" do nothing.
        const std::string colour = name.substr(5);
        if (std::find(std::begin(colours), std::end(colours), colour) != std::end(colours)) paintTapped(colour);
    } else if (name == "button_WS_1") {
        // Set 1 is fitted without an ownership check; sets 2 to 6 go through wheelsTapped.
        applyWheels(1);
    } else if (name.size() == 11 && name.rfind("button_WS_", 0) == 0 && name[10] >= '2' && name[10] <= '6') {
        // "button_WS_3" has 11 characters and its last one gives 3. The length check keeps a name
        // such as "button_WS_31" from passing as set 3.
        wheelsTapped(name[10] - '0');
    } else if (name == "upgradeSpeed" || name == "upgradeHandling" || name == "upgradeBrakes") {
        // Dropping the 7 letters of "upgrade" leaves the stat name used in the store keys, such as
        // "Speed".
        upgradeTapped(name.substr(7));
    }
}

// An owned paint is applied at once, too few coins lead to the coin menu, and otherwise the pop-up
// asks. Nothing is charged or marked as owned here. Ownership is kept by car name and colour, so a
// paint bought for one car does not count for another.
void carSelection::paintTapped(const std::string& colour) {
    const std::string car = carName();
    if (engine().prefs().getInt(Prefs::PaintOwnedKey(car, colour), 0) == 1) {
        UpdateCarColor(colour);
        showcarINFO();
    } else if (coins() < itemCost) {
        coinsShort();
    } else {
        buyPopUP::transactionType = buyPopUP::PaintTransaction;
        buyPopUP::transactionCost = itemCost;
        buyPopUP::paintName = colour;
        openPopUp();
    }
}

// Follows the same three ways as paintTapped. For k = 3 the pending set is "_WS_3" and its button
// "button_WS_3"; the pop-up puts the car's name in front of the set when it applies it.
void carSelection::wheelsTapped(int k) {
    const std::string suffix = "_WS_" + std::to_string(k);
    if (engine().prefs().getInt(Prefs::WheelsOwnedKey(carName(), suffix), 0) == 1) {
        applyWheels(k);
    } else if (coins() < itemCost) {
        coinsShort();
    } else {
        buyPopUP::transactionType = buyPopUP::WheelsTransaction;
        buyPopUP::transactionCost = itemCost;
        buyPopUP::wheelsName = suffix;
        buyPopUP::wheelButtonName = "button" + suffix;
        openPopUp();
    }
}

// Does not check ownership itself; wheelsTapped does so before calling. The set name is the car's
// name plus the suffix, for example one ending in "_WS_2".
void carSelection::applyWheels(int k) {
    const std::string suffix = "_WS_" + std::to_string(k);
    wheelSetName = carName() + suffix;
    UpdateCarWheels(wheelSetName, "button" + suffix);
    showcarINFO();
}

// Integer division rounds the cost down to a multiple of 500. Speed at 25 gives w = 625 / 25 = 25,
// then 1500 / 500 = 3, so 1500. Handling at 15 keeps w = 15, and 900 / 500 = 1 gives 500. From 21
// up all stats use the square, so at 25 Handling costs 1500 too.
int carSelection::UpgradeCost(const std::string& stat, int v) {
    const int w = (stat == "Speed" || v >= 21) ? v * v / 25 : v;
    return 500 * (60 * w / 500);
}

// The cost follows from the stat before the upgrade, so it tends to rise with each one bought. It
// is fixed in the transaction here, and the pop-up deducts exactly that amount.
void carSelection::upgradeTapped(const std::string& stat) {
    const int v = engine().prefs().getInt(Prefs::CarStatKey(static_cast<std::size_t>(std::max(carIndex, 0)), stat), 15);
    const int cost = UpgradeCost(stat, v);
    if (coins() < cost) {
        coinsShort();
        return;
    }
    buyPopUP::transactionType = buyPopUP::UpgradeTransaction;
    buyPopUP::upgradeName = stat;
    buyPopUP::transactionCost = cost;
    openPopUp();
}

// Takes the price from the vehicle list by carIndex and ignores its argument. Without a list or an
// entry for the car the price stays 0. The garage closes either way, leaving the coin menu or the
// pop-up in front.
void carSelection::PurchaseVehicle(int /*vehicleId*/) {
    int price = 0;
    if (SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance())
        if (carIndex >= 0 && static_cast<std::size_t>(carIndex) < vehicles->ClsCars.size())
            price = vehicles->ClsCars[static_cast<std::size_t>(carIndex)].Price;
    if (coins() < price) {
        setActive(InAPPMenu, true);
    } else {
        buyPopUP::transactionCost = price;
        buyPopUP::transactionType = buyPopUP::CarTransaction;
        setActive(buyPopUpObj, true);
    }
    gameObject().setActive(false);
}

// Works like PurchaseVehicle but with the prices table. Car 0 and indexes past the table return
// early, and the garage then stays open.
void carSelection::purchasecars() {
    if (carIndex < 1 || carIndex >= carCount) return;
    const int price = prices[carIndex];
    if (coins() < price) {
        setActive(InAPPMenu, true);
    } else {
        buyPopUP::transactionCost = price;
        buyPopUP::transactionType = buyPopUP::CarTransaction;
        setActive(buyPopUpObj, true);
    }
    gameObject().setActive(false);
}

// Only starts the ride; carIndex changes later, when the lift calls showNextcar or showPreviouscar
// at the bottom.
void carSelection::changeCar(bool next) {
    // Taps are ignored while the platform is at 11 or lower, so the direction cannot change around
    // the moment of the switch. Higher up a tap is accepted even during the rise, and the lift
    // then turns back down.
    if (!carPlatform || carPlatform->transform().position().y <= 11) return;
    ShowroomPlatformRotate::NextOrPrevious = next ? "Next" : "Previous";
    setColor(paintParentText, kTabClosed);
    setColor(wheelsParentText, kTabClosed);
    ShowroomPlatformRotate::goDown = true;
    // The car being left becomes reachable in the other direction, so that arrow is shown: going
    // from car 0 to car 1 brings up the previous arrow. showcarINFO hides it again if the new car
    // is at that end.
    setActive(next ? previousBtn : nextBtn, true);
}

void carSelection::showNextcar() {
    // Uses the lift's own threshold, so the models swap only at the low point. An early return
    // leaves goDown set, which lets switchCar try the next menu and ask again on the following
    // step.
    if (!carPlatform || carPlatform->transform().position().y >= ShowroomPlatformRotate::switchBelow) return;
    const int count = static_cast<int>(carMeshObjs.size());
    if (count == 0) return;
    // Wraps at the end: with 14 models, 13 is followed by 0.
    carIndex = carIndex + 1 >= count ? 0 : carIndex + 1;
    showOnly(carIndex);
    showcarINFO();
    // Clearing goDown tells switchCar that the change is done, so no other menu switches a second
    // car.
    ShowroomPlatformRotate::goDown = false;
    ShowroomPlatformRotate::ComeUp = true;
}

void carSelection::showPreviouscar() {
    if (!carPlatform || carPlatform->transform().position().y >= ShowroomPlatformRotate::switchBelow) return;
    const int count = static_cast<int>(carMeshObjs.size());
    if (count == 0) return;
    // Wraps the other way: with 14 models, 0 is followed by 13.
    carIndex = carIndex - 1 < 0 ? count - 1 : carIndex - 1;
    showOnly(carIndex);
    showcarINFO();
    ShowroomPlatformRotate::goDown = false;
    ShowroomPlatformRotate::ComeUp = true;
}

// Marks the chosen colour's button by its larger scale and stores the paint for the current car.
// The model is painted by showcarINFO, which reads the stored name back, so the store has to be
// written before that call.
void carSelection::UpdateCarColor(const std::string& colorName) {
    for (const auto& b : colorButtons)
        if (b) b->transform().setLocalScale(b->name() == colorName ? eng::Vec3(16, 8.5f, 0) : eng::Vec3(15, 7.5f, 0));
    engine().prefs().setString(Prefs::CarColorKey(static_cast<std::size_t>(std::max(carIndex, 0))),
                               carName() + "_" + colorName);
    ShowHidePaintPriceTags();
    showcarINFO();
}

// Replaces the wheels on the current car, marks the chosen button by scale 3 instead of 2.5 and
// stores the set's name.
void carSelection::UpdateCarWheels(const std::string& setName, const std::string& wheelButtonName) {
    for (const auto& b : wheelButtons)
        if (b) b->transform().setLocalScale(eng::Vec3(b->name() == wheelButtonName ? 3.0f : 2.5f));
    // The old set goes before the new one is fitted, because fitWheels puts its result in this
    // same slot; destroying afterwards would remove the new wheels.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carIndex))
        if (eng::GameObject* fitted = slot->get()) engine().destroyImmediate(*fitted);
    eng::GameObject* m = model(carIndex);
    eng::GameObject* wheels = m ? ShowroomCar::fitWheels(*m, setName, carIndex) : nullptr;
    if (wheels) {
        for (const auto& child : wheels->children())
            if (child->alive() && child->name().find("Parent") != std::string::npos)
                child->transform().setEulerAngles(eng::Vec3(0, -100, 0));
    }
    // Null when the car has no model or the set has no template, so the reference does not keep
    // pointing at the destroyed set.
    selectedCarWheels = wheels;
    // Has to precede showcarINFO, which loads wheelSetName from this key and would otherwise bring
    // back the previous name.
    engine().prefs().setString(Prefs::CarWheelsKey(static_cast<std::size_t>(std::max(carIndex, 0))), setName);
    ShowHideWheelsPriceTags();
    showcarINFO();
}

// A tag shows while its colour is not owned for the current car, so the tags need a refresh after
// a purchase and when the list opens for another car.
void carSelection::ShowHidePaintPriceTags() {
    const std::string car = carName();
    const eng::PrefStore& prefs = engine().prefs();
    const std::pair<const eng::Ref<eng::GameObject>*, const char*> tags[] = {
        {&paintPriceTagRed, "Red"},     {&paintPriceTagYellow, "Yellow"}, {&paintPriceTagPurple, "Purple"},
        {&paintPriceTagGreen, "Green"}, {&paintPriceTagBlack, "Black"},   {&paintPriceTagWhite, "White"},
        {&paintPriceTagPink, "Pink"},   {&paintPriceTagBlue, "Blue"}};
    for (const auto& [tag, colour] : tags) setActive(*tag, prefs.getInt(Prefs::PaintOwnedKey(car, colour), 0) != 1);
}

void carSelection::ShowHideWheelsPriceTags() {
    const std::string car = carName();
    const eng::PrefStore& prefs = engine().prefs();
    const eng::Ref<eng::GameObject>* tags[] = {&wheelPriceTag_WS_2, &wheelPriceTag_WS_3, &wheelPriceTag_WS_4,
                                               &wheelPriceTag_WS_5, &wheelPriceTag_WS_6};
    // The tags start at set 2, hence the index k - 2: set 2 uses entry 0 and set 6 entry 4.
    for (int k = 2; k <= 6; ++k)
        setActive(*tags[k - 2], prefs.getInt(Prefs::WheelsOwnedKey(car, "_WS_" + std::to_string(k)), 0) != 1);
}

// Changes the wheels tab's label colour but does not close its list; MouseUp does that before
// calling. The price tags are refreshed before the list opens, as they may still show another
// car's purchases.
void carSelection::TogglePaintParent() {
    if (shown(paintParent)) {
        setColor(paintParentText, kTabClosed);
        setActive(paintParent, false);
        MenuTap::setTexture(paintParentRenderer, buttonTexture, 0);
    } else {
        ShowHidePaintPriceTags();
        setColor(wheelsParentText, kTabClosed);
        setColor(paintParentText, kTabOpen);
        setActive(paintParent, true);
        MenuTap::setTexture(paintParentRenderer, buttonTexture, 1);
    }
}

// The counterpart of TogglePaintParent. Here the tags are refreshed after the list is activated,
// still within the same call.
void carSelection::ToggleWheelParent() {
    if (shown(wheelsParent)) {
        setColor(wheelsParentText, kTabClosed);
        setActive(wheelsParent, false);
        MenuTap::setTexture(wheelParentRenderer, buttonTexture, 0);
    } else {
        setColor(paintParentText, kTabClosed);
        setColor(wheelsParentText, kTabOpen);
        setActive(wheelsParent, true);
        MenuTap::setTexture(wheelParentRenderer, buttonTexture, 1);
        ShowHideWheelsPriceTags();
    }
}
