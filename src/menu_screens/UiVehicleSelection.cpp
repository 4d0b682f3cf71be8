/*
 * Runs the coin-based car selection: it shows one showroom model at a time and sells cars, paints,
 * wheel sets and upgrades. A car change is requested through the lift flags and carried out by
 * switchCar once the platform is low enough. A purchase first passes shortOf, then leaves its
 * details in the buyPopUP statics for offer, and takes effect only in FncPurchaseCompleted.
 * Preferences and the catalogue both hold ownership, paint and stats, so a change has to reach
 * both. FncShowCarInfo is the common refresh after a change, and it reads stored values, so store
 * first and refresh afterwards.
 */
#include "menu_screens/UiVehicleSelection.h"

#include <algorithm>

#include "classic_menus/ShowroomCar.h"
#include "classic_menus/ShowroomPlatformRotate.h"
#include "classic_menus/buyPopUP.h"
#include "classic_menus/carSelection.h"
#include "classic_menus/menuCarWheels.h"
#include "data/IfPresent.h"
#include "data/Prefs.h"
#include "data/SO_Colors.h"
#include "data/SO_PlayerVehicles.h"
#include "data/SO_Wheels.h"
#include "data/TotalCoins.h"
#include "menu_screens/UiMainMenu.h"
#include "menu_screens/UiVehicleColor.h"
#include "menu_screens/UiVehicleWheel.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// The variable exists for its initializer, which registers the reset during static initialization;
// nothing reads the value.
[[maybe_unused]] const bool kResetRegistered =
    eng::ClassStateRegistry::add("UiVehicleSelection", &UiVehicleSelection::ResetStatics);

const eng::Color kTabClosed = eng::Color::rgba8(0, 0, 0, 255);
const eng::Color kTabOpen = eng::Color::rgba8(115, 201, 0, 255);

bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }

// Returns a pointer into the catalogue's own vector, so writes through it change the catalogue,
// and it must not be kept across a resize of ClsCars. A missing catalogue or an index outside it
// gives nullptr.
SO_PlayerVehicles::ClassCars* catalogueCar(int index) {
    SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance();
    if (!vehicles || index < 0 || static_cast<std::size_t>(index) >= vehicles->ClsCars.size()) return nullptr;
    return &vehicles->ClsCars[static_cast<std::size_t>(index)];
}

// Sets the scale from the remembered original instead of the current one, so repeated choices do
// not add up: an original of 1 becomes 2 when chosen and goes back to 1 when another button is
// chosen.
void mark(eng::Component* button, const eng::Vec2& orgScale, bool chosen) {
    if (!button) return;
    const float grow = chosen ? 1.0f : 0.0f;
    button->transform().setLocalScale(eng::Vec3(orgScale.x + grow, orgScale.y + grow, 0));
}

}  // namespace

eng::Ref<UiVehicleSelection> UiVehicleSelection::Static;
int UiVehicleSelection::carIndex = 0;
std::string UiVehicleSelection::carTransformName;
std::string UiVehicleSelection::wheelSetName;

// Puts the class-wide state back to its program-start values; the preferences are not touched, so
// onStart can still restore the stored car.
void UiVehicleSelection::ResetStatics() {
    Static.reset();
    carIndex = 0;
    carTransformName.clear();
    wheelSetName.clear();
}

// Gives nullptr when carIndex lies outside Vehicles, which can happen because the index comes
// unchecked from the preferences; callers have to test the result.
eng::GameObject* UiVehicleSelection::model() const {
    if (carIndex < 0 || carIndex >= static_cast<int>(Vehicles.size())) return nullptr;
    return Vehicles[static_cast<std::size_t>(carIndex)].get();
}

// Hides every model before showing one, so an index outside the list leaves the platform empty.
void UiVehicleSelection::showOnly(int index) {
    for (const auto& v : Vehicles) setActive(v, false);
    if (index >= 0 && index < static_cast<int>(Vehicles.size())) setActive(Vehicles[static_cast<std::size_t>(index)], true);
}

// Reads 0 while no TotalCoins object exists, which makes shortOf refuse anything with a price
// above zero.
int UiVehicleSelection::coins() const {
    const TotalCoins* balance = TotalCoins::staticInstance.get();
    return balance ? balance->totalCoins : 0;
}

void UiVehicleSelection::onStart() {
    Static = this;
    wheelSetName.clear();
    // The stored index must be in place before the calls below, since they all work on carIndex.
    carIndex = engine().prefs().getInt(Prefs::selectedCarIndex, 0);
    showOnly(carIndex);
    const eng::GameObject* m = model();
    carTransformName = m ? m->name() : std::string();
    // Adopts the wheels already fitted to this car's slot, if the slot exists.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carIndex)) selectedCarWheels = *slot;
    if (carIndex == 0) setActive(Ui.Buttons.PrevVehicle, false);
    FncShowCarInfo();
    zStart();
    GetVehicleButtonColors();
    // From here on, onEnable refreshes the display itself; before this point the set-up above does
    // that work.
    started_ = true;
}

// Remembers the unmarked button sizes for mark. It must run before a button is enlarged, and only
// the first button of each list is measured, so the buttons of one list are expected to share a
// scale.
void UiVehicleSelection::zStart() {
    if (!VehicleColors.empty() && VehicleColors.front()) {
        const eng::Vec3 s = VehicleColors.front()->transform().localScale();
        btnColorOrgScale = eng::Vec2(s.x, s.y);
    }
    if (!VehicleWheels.empty() && VehicleWheels.front()) {
        const eng::Vec3 s = VehicleWheels.front()->transform().localScale();
        btnWheelOrgScale = eng::Vec2(s.x, s.y);
    }
}

void UiVehicleSelection::GetVehicleButtonColors() {
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    // Swatches are matched to paints by position, so they are coloured only when both lists have
    // the same length; otherwise the buttons keep their colours.
    if (!car || !car->SO_VehicleColors || VehicleColors.size() != car->SO_VehicleColors->ClsColors.size()) return;
    for (std::size_t j = 0; j < VehicleColors.size(); ++j)
        if (UiVehicleColor* b = VehicleColors[j].get())
            if (eng::Image* img = b->ImgColor.get()) img->setColor(car->SO_VehicleColors->ClsColors[j].VehicleColor);
    ShowHidePaintPriceTags();
}

void UiVehicleSelection::onEnable() {
    // Coming back after the first start: the showroom is shared with the panel
    // main menu, so this controller's car is shown again.
    if (started_) {
        showOnly(carIndex);
        FncShowCarInfo();
    }
    // For car 0 the stored purchase flag is not consulted. For the others that flag, not the
    // catalogue's Unlocked, has the last word on Play and Buy here.
    if (carIndex == 0) return;
    const bool owned = engine().prefs().getInt(Prefs::CarPurchasedKey(static_cast<std::size_t>(carIndex)), 0) == 1;
    setActive(Ui.Buttons.Play, owned);
    setActive(Ui.Buttons.Buy, !owned);
}

void UiVehicleSelection::FncOfferClosed() {
    // The panel can also close without this selection having opened it; the flag, set only in
    // shortOf, tells the two cases apart.
    if (!awayForOffer_) return;
    awayForOffer_ = false;
    gameObject().setActive(true);
}

void UiVehicleSelection::onFixedUpdate() {
    // Each step closes the fraction k of the remaining gap, so bars move fast at first and then
    // settle. With a step of 0.02 s, k is 0.06, and a bar at 0 heading for a stat of 50 moves to
    // 0.03 first.
    const float k = 3 * engine().time().fixedDeltaTime();
    if (SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex)) {
        auto toward = [k](const eng::Ref<eng::Image>& bar, int stat) {
            if (bar) bar->setFillAmount(bar->fillAmount() + (static_cast<float>(stat) / 100.0f - bar->fillAmount()) * k);
        };
        // The bars follow the catalogue's stats while the labels read the preferences, so both
        // must be updated together, as FncPurchaseCompleted does after an upgrade.
        toward(Ui.Sliders.Speed, car->CurSpeed);
        toward(Ui.Sliders.Handling, car->CurHandling);
        toward(Ui.Sliders.Braking, car->CurBraking);
    }
    // While the lift moves in either direction the paint and wheel controls stay hidden, so no
    // paint or wheels can be picked in the middle of a car change. They return once it rests,
    // unless the purchase confirmation is open.
    if (ShowroomPlatformRotate::goDown || ShowroomPlatformRotate::ComeUp) {
        setActive(Ui.Buttons.Wheels, false);
        setActive(Ui.Buttons.Paints, false);
        setActive(Ui.Panels.Wheels, false);
        setActive(Ui.Panels.Paints, false);
    } else if (!shown(Ui.Buttons.Wheels) && !shown(Ui.Buttons.Paints) &&
               !(uiMainMenu && shown(uiMainMenu->Ui.Panels.Buy))) {
        ShowPaintAndWheelsButtons_AfterCarSelect();
    }
}

void UiVehicleSelection::ShowPaintAndWheelsButtons_AfterCarSelect() {
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    // A locked car gets no paint or wheel buttons, so for it onFixedUpdate keeps calling this
    // without effect.
    if (!car || !car->Unlocked) return;
    setActive(Ui.Buttons.Paints, true);
    setActive(Ui.Buttons.Wheels, true);
}

void UiVehicleSelection::FncBtnPress(eng::Transform& node) {
    const std::string name = node.gameObject().name();
    if (name == "Btn_Paints") {
        // Closes the other panel before toggling its own, so paints and wheels are not open
        // together.
        setActive(Ui.Panels.Wheels, false);
        TogglePaintParent();
        FncShowCarInfo();
    } else if (name == "Btn_Wheels") {
        setActive(Ui.Panels.Paints, false);
        ToggleWheelParent();
        FncShowCarInfo();
    } else if (name == "upgradeSpeed") {
        UpgradeSpeed();
    } else if (name == "upgradeHandling") {
        UpgradeHandling();
    } else if (name == "upgradeBrakes") {
        UpgradeBraking();
    } else if (name == "buycar") {
        PurchaseVehicle(carIndex);
    } else if (name == "reset") {
        FncShowCarInfo();
    } else if (name == "Btn_NextVehicle") {
        ShowNextVehicle();
    } else if (name == "Btn_PrevVehicle") {
        ShowPrevVehicle();
    } else if (name == "back" || name == "play") {
        // Both names only hide this object here.
        gameObject().setActive(false);
    }
}

// Rebuilds the display for carIndex from the preferences and the catalogue, and stores the index
// so that onStart reopens on the car last shown. It also reloads wheelSetName from its key, so a
// new set name that has not been stored yet is lost by calling this.
void UiVehicleSelection::FncShowCarInfo() {
    eng::PrefStore& prefs = engine().prefs();
    // Keys take an unsigned number; a negative index would wrap to a huge one, so it is clamped to
    // 0.
    const auto n = static_cast<std::size_t>(std::max(carIndex, 0));
    wheelSetName = prefs.getString(Prefs::CarWheelsKey(n), "");
    eng::GameObject* m = model();
    carTransformName = m ? m->name() : std::string();
    prefs.setInt(Prefs::selectedCarIndex, carIndex);
    if (m) {
        // Before any classic paint is stored (the classic set-up has not run),
        // the car wears the catalogue's applied paint.
        std::string paint;
        if (SO_PlayerVehicles::ClassCars* c = catalogueCar(carIndex); c && c->SO_VehicleColors) {
            const auto& entries = c->SO_VehicleColors->ClsColors;
            const int id = c->SO_VehicleColors->CurColorId;
            if (id >= 0 && static_cast<std::size_t>(id) < entries.size())
                paint = m->name() + "_" + entries[static_cast<std::size_t>(id)].Name;
        }
        // The catalogue paint is only the default: a stored paint key takes precedence. Both have
        // the form model name, underscore, paint name, such as "CarA_Red".
        ShowroomCar::paint(*m, prefs.getString(Prefs::CarColorKey(n), paint));
    }
    // The end buttons are only hidden here. With five cars, index 4 hides Next and index 0 hides
    // Previous; changeCar shows them again.
    if (carIndex == static_cast<int>(Vehicles.size()) - 1) setActive(Ui.Buttons.NextVehicle, false);
    if (carIndex == 0) setActive(Ui.Buttons.PrevVehicle, false);
    // An upgrade button disappears once its stored count passes 2: a count of 2 still offers one
    // more, a count of 3 does not.
    if (prefs.getInt(Prefs::CarUpgradedKey(n, "Speed"), 0) > 2) setActive(Ui.Buttons.UpgradeSpeed, false);
    if (prefs.getInt(Prefs::CarUpgradedKey(n, "Handling"), 0) > 2) setActive(Ui.Buttons.UpgradeHandling, false);
    if (prefs.getInt(Prefs::CarUpgradedKey(n, "Brakes"), 0) > 2) setActive(Ui.Buttons.UpgradeBraking, false);

    // Labels, price and buttons of the shown car, whichever it is.
    setText(Ui.Texts.Speed, std::to_string(prefs.getInt(Prefs::CarSpeedKey(n), 0)) + "%");
    setText(Ui.Texts.Handling, std::to_string(prefs.getInt(Prefs::CarHandlingKey(n), 0)) + "%");
    setText(Ui.Texts.Brakes, std::to_string(prefs.getInt(Prefs::CarBrakesKey(n), 0)) + "%");
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    // Without a catalogue record the labels above are still updated, but the price and the
    // ownership buttons stay as they were.
    if (!car) return;
    const bool owned = car->Unlocked;
    setActive(Ui.OtherUi.PriceTag, !owned);
    setActive(Ui.Buttons.Buy, !owned);
    setActive(Ui.Buttons.Play, owned);
    setActive(Ui.Buttons.Paints, owned);
    setActive(Ui.Buttons.Wheels, owned);
    if (owned) {
        const int upgrades[3] = {prefs.getInt(Prefs::CarUpgradedKey(n, "Speed"), 0),
                                 prefs.getInt(Prefs::CarUpgradedKey(n, "Handling"), 0),
                                 prefs.getInt(Prefs::CarUpgradedKey(n, "Brakes"), 0)};
        setActive(Ui.Buttons.UpgradeSpeed, upgrades[0] <= 2);
        setActive(Ui.Buttons.UpgradeHandling, upgrades[1] <= 2);
        setActive(Ui.Buttons.UpgradeBraking, upgrades[2] <= 2);
    } else {
        // A panel left open from an owned car must not stay usable on a locked one, so both are
        // closed.
        setActive(Ui.Panels.Paints, false);
        setActive(Ui.Panels.Wheels, false);
        setActive(Ui.Buttons.UpgradeSpeed, false);
        setActive(Ui.Buttons.UpgradeHandling, false);
        setActive(Ui.Buttons.UpgradeBraking, false);
        setText(Ui.Texts.Price, "Price : " + std::to_string(car->Price) + "$ ");
    }
}

void UiVehicleSelection::changeCar(bool next) {
    // A change is accepted only while the platform stands above 11, near the top of its travel, so
    // presses during a ride are ignored.
    if (!carPlatform || carPlatform->transform().position().y <= 11) return;
    ShowroomPlatformRotate::NextOrPrevious = next ? "Next" : "Previous";
    setColor(Ui.Texts.Paints, kTabClosed);
    setColor(Ui.Texts.Wheels, kTabClosed);
    ShowroomPlatformRotate::goDown = true;
    // Moving one way guarantees a neighbour on the other side, so that button is shown again;
    // FncShowCarInfo hides whichever one ends up at an end of the list.
    setActive(next ? Ui.Buttons.PrevVehicle : Ui.Buttons.NextVehicle, true);
}

void UiVehicleSelection::ShowNextVehicle() { changeCar(true); }
void UiVehicleSelection::ShowPrevVehicle() { changeCar(false); }

// Swaps the models while the platform is below switchBelow, then turns the lift from going down to
// coming up. At or above that height it leaves the car and the flags alone.
void UiVehicleSelection::switchCar(bool next) {
    if (!carPlatform || carPlatform->transform().position().y >= ShowroomPlatformRotate::switchBelow) return;
    const int count = static_cast<int>(Vehicles.size());
    if (count == 0) return;
    // The index wraps at both ends: with five cars, next from 4 gives 0 and previous from 0 gives
    // 4.
    carIndex = next ? (carIndex + 1 >= count ? 0 : carIndex + 1) : (carIndex - 1 < 0 ? count - 1 : carIndex - 1);
    showOnly(carIndex);
    FncShowCarInfo();
    ShowroomPlatformRotate::goDown = false;
    ShowroomPlatformRotate::ComeUp = true;
}

void UiVehicleSelection::showNextcar() { switchCar(true); }
void UiVehicleSelection::showPreviouscar() { switchCar(false); }

// Tells whether the balance is too small, and if so opens the not-enough-money panel and hides
// this object. Callers must drop the purchase on true. A balance equal to the price is enough: 500
// coins cover a price of 500.
bool UiVehicleSelection::shortOf(int price) {
    if (coins() >= price) return false;
    if (uiMainMenu) setActive(uiMainMenu->Ui.Panels.FreeCash, true);
    // Marks the absence as caused by the panel, so that FncOfferClosed shows the selection again
    // when the panel closes.
    awayForOffer_ = true;
    gameObject().setActive(false);
    return true;
}

// Opens the confirmation for the details already in buyPopUP. The cost must be set before the
// call, because the text is built from it, and prepared_ is what lets FncPurchaseCompleted accept
// an answer.
void UiVehicleSelection::offer() {
    prepared_ = true;
    if (uiMainMenu) {
        setActive(uiMainMenu->Ui.Panels.Buy, true);
        setText(uiMainMenu->Ui.Texts.Cost, " " + std::to_string(buyPopUP::transactionCost) + " $ ?");
    }
}

void UiVehicleSelection::PurchaseVehicle(int vehicleId) {
    SO_PlayerVehicles::ClassCars* car = catalogueCar(vehicleId);
    const int price = car ? car->Price : 0;
    if (!shortOf(price)) {
        buyPopUP::transactionCost = price;
        buyPopUP::transactionType = buyPopUP::CarTransaction;
        offer();
    }
    // Buying a car hides the selection behind the confirmation as well, unlike the other offers;
    // FncPurchaseCompleted shows it again for either answer.
    gameObject().setActive(false);
}

void UiVehicleSelection::Upgrade(const std::string& stat) {
    // A stat that has never been stored is priced as 15.
    const int v = engine().prefs().getInt(Prefs::CarStatKey(static_cast<std::size_t>(std::max(carIndex, 0)), stat), 15);
    const int cost = carSelection::UpgradeCost(stat, v);
    if (shortOf(cost)) return;
    buyPopUP::transactionType = buyPopUP::UpgradeTransaction;
    buyPopUP::upgradeName = stat;
    buyPopUP::transactionCost = cost;
    offer();
}

void UiVehicleSelection::UpgradeSpeed() { Upgrade("Speed"); }
void UiVehicleSelection::UpgradeHandling() { Upgrade("Handling"); }
void UiVehicleSelection::UpgradeBraking() { Upgrade("Brakes"); }

void UiVehicleSelection::FncChangeVehicleColor(int colorId) {
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    if (!car || !car->SO_VehicleColors || colorId < 0 ||
        static_cast<std::size_t>(colorId) >= car->SO_VehicleColors->ClsColors.size())
        return;
    const SO_Colors::ClassColors& paint = car->SO_VehicleColors->ClsColors[static_cast<std::size_t>(colorId)];
    // An owned paint is applied at once and free of charge; a locked one goes through the balance
    // check and the confirmation.
    if (paint.Unlocked) {
        UpdateCarColor(colorId);
        FncShowCarInfo();
        return;
    }
    if (shortOf(paint.Price)) return;
    buyPopUP::transactionType = buyPopUP::PaintTransaction;
    buyPopUP::transactionCost = paint.Price;
    buyPopUP::paintName = paint.Name;
    // The confirmation returns only a yes or no, so the entry is kept here until
    // FncPurchaseCompleted uses it.
    pendingColor_ = colorId;
    offer();
}

void UiVehicleSelection::FncChangeVehicleWheels(int wheelId) {
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    if (!car || !car->SO_VehicleWheels || wheelId < 0 ||
        static_cast<std::size_t>(wheelId) >= car->SO_VehicleWheels->ClsWheels.size())
        return;
    const SO_Wheels::ClassWheels& set = car->SO_VehicleWheels->ClsWheels[static_cast<std::size_t>(wheelId)];
    if (set.Unlocked) {
        // The entry chosen is the set stored and fitted.
        const eng::GameObject* m = model();
        // Must be set before UpdateCarWheels, which stores this name under the car's wheel key.
        // Model "CarA" with set "Sport" gives "CarASport", without the underscore that paint names
        // have.
        wheelSetName = (m ? m->name() : std::string()) + set.Name;
        UpdateCarWheels(wheelId);
        FncShowCarInfo();
        return;
    }
    if (shortOf(set.Price)) return;
    buyPopUP::transactionType = buyPopUP::WheelsTransaction;
    buyPopUP::transactionCost = set.Price;
    buyPopUP::wheelsName = set.Name;
    buyPopUP::wheelButtonName = "button" + set.Name;
    pendingWheels_ = wheelId;
    offer();
}

void UiVehicleSelection::FncPurchaseCompleted(eng::Transform& node) {
    const std::string name = node.gameObject().name();
    // Acts only on an answer to an offer made by this selection. Clearing prepared_ below also
    // keeps a second press from charging again.
    if (!prepared_ || (name != "Btn_BuyYes" && name != "Btn_BuyNo")) return;
    if (name == "Btn_BuyYes") {
        eng::PrefStore& prefs = engine().prefs();
        SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance();
        SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
        const auto n = static_cast<std::size_t>(std::max(carIndex, 0));
        // This is a reference to the static, not a copy, so buyPopUP::ClearVariables may run only
        // after the last comparison.
        const std::string& kind = buyPopUP::transactionType;
        if (kind == buyPopUP::CarTransaction) {
            // Ownership is written twice because onEnable reads the preference while
            // FncShowCarInfo reads the catalogue's Unlocked.
            prefs.setInt(Prefs::CarPurchasedKey(n), 1);
            if (car) car->Unlocked = true;
        } else if (kind == buyPopUP::PaintTransaction && car && pendingColor_ >= 0) {
            // The list index needs no new range check: FncChangeVehicleColor tested it before
            // storing it as pending.
            car->SO_VehicleColors->ClsColors[static_cast<std::size_t>(pendingColor_)].Unlocked = true;
            UpdateCarColor(pendingColor_);
        } else if (kind == buyPopUP::WheelsTransaction && car && pendingWheels_ >= 0) {
            car->SO_VehicleWheels->ClsWheels[static_cast<std::size_t>(pendingWheels_)].Unlocked = true;
            wheelSetName = carTransformName + buyPopUP::wheelsName;
            UpdateCarWheels(pendingWheels_);
        } else if (kind == buyPopUP::UpgradeTransaction && car) {
            buyPopUP::WriteUpgrade(prefs, carIndex, buyPopUP::upgradeName);
            // The catalogue keeps the same stats and writes them back when it saves.
            car->CurSpeed = prefs.getInt(Prefs::CarSpeedKey(n), car->CurSpeed);
            car->CurHandling = prefs.getInt(Prefs::CarHandlingKey(n), car->CurHandling);
            car->CurBraking = prefs.getInt(Prefs::CarBrakesKey(n), car->CurBraking);
        }
        if (vehicles) vehicles->FncSaveData();
        // The cost is charged once for every kind of purchase, before ClearVariables. Without a
        // TotalCoins object the stored balance is reduced directly.
        if (TotalCoins* balance = TotalCoins::staticInstance.get()) balance->deductCoins(buyPopUP::transactionCost);
        else prefs.setInt(Prefs::TotalCoins, prefs.getInt(Prefs::TotalCoins, 0) - buyPopUP::transactionCost);
        FncShowCarInfo();
    }
    // Both answers end here; Btn_BuyNo reaches this point with nothing unlocked or charged.
    // Resetting the pending entries to -1 keeps a later purchase from unlocking an old choice.
    buyPopUP::ClearVariables();
    prepared_ = false;
    pendingColor_ = pendingWheels_ = -1;
    if (uiMainMenu) setActive(uiMainMenu->Ui.Panels.Buy, false);
    gameObject().setActive(true);
}

// Marks the chosen button and, for a valid entry, stores the paint. The refresh comes last because
// it paints the model from the key written here.
void UiVehicleSelection::UpdateCarColor(int entry) {
    for (std::size_t j = 0; j < VehicleColors.size(); ++j)
        mark(VehicleColors[j].get(), btnColorOrgScale, static_cast<int>(j) == entry);
    // The chosen paint is the one the car wears from now on: its classic key
    // (which the refresh paints the model from) and the catalogue's choice.
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    const eng::GameObject* m = model();
    if (car && m && car->SO_VehicleColors && entry >= 0 &&
        static_cast<std::size_t>(entry) < car->SO_VehicleColors->ClsColors.size()) {
        const std::string& word = car->SO_VehicleColors->ClsColors[static_cast<std::size_t>(entry)].Name;
        engine().prefs().setString(Prefs::CarColorKey(static_cast<std::size_t>(carIndex)), m->name() + "_" + word);
        car->SO_VehicleColors->CurColorId = entry;
        car->SO_VehicleColors->FncSaveChosen(car->PlayerCar.Name);
    }
    ShowHidePaintPriceTags();
    FncShowCarInfo();
}

void UiVehicleSelection::UpdateCarWheels(int entry) {
    for (std::size_t j = 0; j < VehicleWheels.size(); ++j)
        mark(VehicleWheels[j].get(), btnWheelOrgScale, static_cast<int>(j) == entry);
    // Removes the old set before the new one is attached, so the model does not carry two.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carIndex))
        if (eng::GameObject* fitted = slot->get()) engine().destroyImmediate(*fitted);
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    eng::GameObject* m = model();
    if (!car || !m || !car->SO_VehicleWheels || entry < 0 ||
        static_cast<std::size_t>(entry) >= car->SO_VehicleWheels->ClsWheels.size())
        return;
    eng::PrefabRef prefab = car->SO_VehicleWheels->ClsWheels[static_cast<std::size_t>(entry)].GO_Wheel.Get();
    eng::GameObject* wheels = prefab ? engine().instantiate(prefab) : nullptr;
    if (wheels) {
        // The prefab's own local position and scale are read before parenting and put back after
        // it, so the set keeps its offset and size relative to the model.
        const eng::Vec3 position = wheels->transform().localPosition();
        const eng::Vec3 scale = wheels->transform().localScale();
        wheels->setParent(m);
        wheels->transform().setLocalPosition(position);
        wheels->transform().setLocalScale(scale);
        wheels->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
        // Only direct children with "Parent" in their name are turned, and only after the root has
        // its final parent and rotation.
        for (const auto& child : wheels->children())
            if (child->alive() && child->name().find("Parent") != std::string::npos)
                child->transform().setEulerAngles(eng::Vec3(0, -100, 0));
    }
    selectedCarWheels = wheels;
    car->SO_VehicleWheels->CurWheelsId = entry;
    car->SO_VehicleWheels->FncSaveChosen(car->PlayerCar.Name);
    // The name has to be stored before the refresh at the end, which reads wheelSetName back from
    // this key.
    engine().prefs().setString(Prefs::CarWheelsKey(static_cast<std::size_t>(std::max(carIndex, 0))), wheelSetName);
    // The slot is shared with menuCarWheels; it must name the new set so that the next change
    // removes the right object.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carIndex)) *slot = wheels;
    ShowHideWheelsPriceTags();
    FncShowCarInfo();
}

void UiVehicleSelection::TogglePaintParent() {
    if (shown(Ui.Panels.Paints)) {
        setColor(Ui.Texts.Paints, kTabClosed);
        setActive(Ui.Panels.Paints, false);
    } else {
        // Tags are brought up to date on opening, since the car or its owned paints may have
        // changed while the panel was closed.
        ShowHidePaintPriceTags();
        // The button handler closes the wheel panel without touching its label, so the label is
        // reset here.
        setColor(Ui.Texts.Wheels, kTabClosed);
        setColor(Ui.Texts.Paints, kTabOpen);
        setActive(Ui.Panels.Paints, true);
    }
}

void UiVehicleSelection::ToggleWheelParent() {
    if (shown(Ui.Panels.Wheels)) {
        setColor(Ui.Texts.Wheels, kTabClosed);
        setActive(Ui.Panels.Wheels, false);
    } else {
        setColor(Ui.Texts.Paints, kTabClosed);
        setColor(Ui.Texts.Wheels, kTabOpen);
        setActive(Ui.Panels.Wheels, true);
        ShowHideWheelsPriceTags();
    }
}

void UiVehicleSelection::ShowHidePaintPriceTags() {
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    if (!car || !car->SO_VehicleColors) return;
    const auto& paints = car->SO_VehicleColors->ClsColors;
    // Stops at the shorter list: with six buttons and four paints, the last two buttons keep their
    // tags as they are.
    for (std::size_t j = 0; j < VehicleColors.size() && j < paints.size(); ++j)
        if (UiVehicleColor* b = VehicleColors[j].get()) setActive(b->PriceTag, !paints[j].Unlocked);
}

void UiVehicleSelection::ShowHideWheelsPriceTags() {
    SO_PlayerVehicles::ClassCars* car = catalogueCar(carIndex);
    if (!car || !car->SO_VehicleWheels) return;
    const auto& sets = car->SO_VehicleWheels->ClsWheels;
    // Button and wheel set are paired by position, so the order of VehicleWheels must match the
    // catalogue's.
    for (std::size_t j = 0; j < VehicleWheels.size() && j < sets.size(); ++j)
        if (UiVehicleWheel* b = VehicleWheels[j].get()) setActive(b->PriceTag, !sets[j].Unlocked);
}
