/*
 * Asks for a yes or no on the transaction held in the statics, then carries it out. A garage fills
 * the statics and activates this object; onEnable shows the cost and hides the garage's objects,
 * and onUpdate hands a later tap to MouseUp. The statics must be complete before activation,
 * because the cost text is built only then.
 */
#include "classic_menus/buyPopUP.h"

#include "classic_menus/MenuTap.h"
#include "classic_menus/MouseDrag.h"
#include "classic_menus/carSelection.h"
#include "data/IfPresent.h"
#include "data/Prefs.h"
#include "data/TotalCoins.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/TextMesh.h"

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("buyPopUP", &buyPopUP::ResetStatics);
}  // namespace

int buyPopUP::transactionCost = 0;
std::string buyPopUP::transactionType;
std::string buyPopUP::paintName;
std::string buyPopUP::wheelsName;
std::string buyPopUP::wheelButtonName;
std::string buyPopUP::upgradeName;

// ClearVariables leaves wheelButtonName alone, so a full reset has to clear it separately.
void buyPopUP::ResetStatics() {
    ClearVariables();
    wheelButtonName.clear();
}

buyPopUP::buyPopUP() { expose("ShowRatePopup", [this] { ShowRatePopup(); }); }

void buyPopUP::onEnable() {
    shownOnFrame_ = engine().time().frameCount();
    carSelection::canRenderGUI = false;
    setText(costText, " " + std::to_string(transactionCost) + " $ ?");
    // The states are recorded before anything is hidden, or restoreHidden would find nothing to
    // bring back. A null entry records false, which keeps the two lists aligned by index.
    carSelectMenuActiveOrNot.clear();
    for (const auto& o : carSelectMenuGameObjects) carSelectMenuActiveOrNot.push_back(o && o->activeSelf());
    for (const auto& o : carSelectMenuGameObjects) setActive(o, false);
}

void buyPopUP::onUpdate() {
    const eng::Input& in = engine().input();
    // The garage opens the pop-up from a pointer release, and that release can still be reported
    // when this update runs in the same frame.
    if (engine().time().frameCount() == shownOnFrame_) return;
    if (in.pointerUp() && !MouseDrag::isDrag) MouseUp(in.pointerPosition());
}

// Shows again only what was active before: with {true, false, true} the second object stays
// hidden. Both sizes bound the loop in case the object list changed while the pop-up was open.
void buyPopUP::restoreHidden() {
    for (std::size_t i = 0; i < carSelectMenuGameObjects.size() && i < carSelectMenuActiveOrNot.size(); ++i)
        if (carSelectMenuActiveOrNot[i]) setActive(carSelectMenuGameObjects[i], true);
}

// The default stands in for a stat not stored yet: a first Speed upgrade writes 25 + 5 = 30 and a
// counter of 1. At a counter of 3 showcarINFO hides that stat's button. A negative car index
// counts as car 0.
bool buyPopUP::WriteUpgrade(eng::PrefStore& prefs, int car, const std::string& stat) {
    int statDefault = 0;
    if (stat == "Speed") statDefault = 25;
    else if (stat == "Handling" || stat == "Brakes") statDefault = 15;
    else return false;
    const auto n = static_cast<std::size_t>(car < 0 ? 0 : car);
    const std::string statKey = Prefs::CarStatKey(n, stat);
    const std::string counterKey = Prefs::CarUpgradedKey(n, stat);
    prefs.setInt(statKey, prefs.getInt(statKey, statDefault) + 5);
    prefs.setInt(counterKey, prefs.getInt(counterKey, 0) + 1);
    return true;
}

void buyPopUP::UpdateCarStats(const std::string& attributeName) {
    WriteUpgrade(engine().prefs(), carSelection::carIndex, attributeName);
    if (carSelection* garage = carSelection::Static.get()) garage->showcarINFO();
}

void buyPopUP::MouseUp(const eng::Vec2& position) {
    eng::GameObject* target = MenuTap::hit(uiCamera, position);
    if (!target) return;
    const std::string name = target->name();
    engine().log().info(gameObject().name() + "    " + name);
    eng::PrefStore& prefs = engine().prefs();
    carSelection* garage = carSelection::Static.get();
    const std::string car = carSelection::carTransformName;
    const auto n = static_cast<std::size_t>(carSelection::carIndex < 0 ? 0 : carSelection::carIndex);
    if (name == "YES") {
        bool known = true;
        if (transactionType == CarTransaction) {
            prefs.setInt(Prefs::CarPurchasedKey(n), 1);
            engine().log().info("PURCHASED CAR");
        } else if (transactionType == PaintTransaction) {
            // Ownership is written first because UpdateCarColor refreshes the price tags from it;
            // the other way round the new paint would keep its tag. The wheels branch follows the
            // same order.
            prefs.setInt(Prefs::PaintOwnedKey(car, paintName), 1);
            if (garage) garage->UpdateCarColor(paintName);
            engine().log().info("PURCHASED PAINT");
        } else if (transactionType == WheelsTransaction) {
            prefs.setInt(Prefs::WheelsOwnedKey(car, wheelsName), 1);
            if (garage) garage->UpdateCarWheels(car + wheelsName, wheelButtonName);
            engine().log().info("PURCHASED WHEELS");
        } else if (transactionType == UpgradeTransaction) {
            UpdateCarStats(upgradeName);
            engine().log().info("PURCHASED UPGRADE");
        } else {
            known = false;
        }
        if (known) invoke("ShowRatePopup", 2);
        // The recorded states come back first, then showcarINFO corrects those that depend on
        // ownership, such as the buy button of a car just bought.
        restoreHidden();
        if (garage) garage->showcarINFO();
        // The balance is not compared with the cost here; the garage does that before it opens the
        // pop-up.
        if (TotalCoins* balance = TotalCoins::staticInstance.get()) balance->deductCoins(transactionCost);
        else prefs.setInt(Prefs::TotalCoins, prefs.getInt(Prefs::TotalCoins, 0) - transactionCost);
    } else if (name == "NO") {
        restoreHidden();
    } else {
        // A tap on anything else leaves the pop-up open and the transaction pending.
        return;
    }
    ClearVariables();
    setActive(carSelectionMenu, true);
    gameObject().setActive(false);
    carSelection::canRenderGUI = true;
}

void buyPopUP::ClearVariables() {
    transactionCost = 0;
    transactionType.clear();
    paintName.clear();
    wheelsName.clear();
    upgradeName.clear();
}

void buyPopUP::ShowRatePopup() {
    // No prompt is defined: the check reads its keys and shows nothing.
    const eng::PrefStore& prefs = engine().prefs();
    // With nothing stored the flag counts as 1 but the date is empty, so nothing is logged.
    if (prefs.getInt(Prefs::CanShowRatePopup, 1) == 1 && prefs.getString(Prefs::RatePopupDateTime, "").size() > 1)
        engine().log().info("Rate pop-up due");
}
