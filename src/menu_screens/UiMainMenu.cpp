/*
 * Runs the main menu: car choice, paints, wheels, upgrades, purchases and settings. The static
 * carIndex selects both the catalogue entry and the showroom model, so both lists must have the
 * same order. A purchase takes two steps: an offer records the pending item and cost, then
 * FncPurchaseCompleted unlocks, charges and saves. A car change is split too, with static flags of
 * ShowroomPlatformRotate carrying the request until the platform is low enough for the swap.
 * StartMainMenu has to run first, since it loads the money, the chosen ids and the button scales.
 */
#include "menu_screens/UiMainMenu.h"

#include <cmath>

#include "classic_menus/ShowroomPlatformRotate.h"
#include "classic_menus/menuCarWheels.h"
#include "data/HelperScript.h"
#include "data/IfPresent.h"
#include "data/Prefs.h"
#include "data/ProductInfo.h"
#include "data/SO_MainManager.h"
#include "menu_screens/UiVehicleColor.h"
#include "menu_screens/UiVehicleWheel.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/system/AppServices.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/SceneLoader.h"
#include "sound/AudioManager.h"

int UiMainMenu::carIndex = 0;
int UiMainMenu::transactionCost = 0;

namespace {
// Only the initialiser's side effect matters: it registers ResetStatics during static
// initialisation, so the registry can clear values that outlive a menu object.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("UiMainMenu", &UiMainMenu::ResetStatics);
}  // namespace

namespace {

// An empty reference counts as hidden, so callers need no test of their own.
bool shown(const eng::Ref<eng::GameObject>& object) { return object && object->activeSelf(); }

// Position of `node` among its parent's children; 0 for a root.
int childPosition(const eng::Transform& node) {
    // For paint and wheel buttons this position is used as the catalogue index, so their order
    // under the parent must match the order of the entries.
    const eng::Transform* parent = node.parent();
    if (!parent) return 0;
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i) == &node) return static_cast<int>(i);
    return 0;
}

// The level buttons "Btn_Level (1)" to "Btn_Level (9)" and their scenes.
const char* levelScene(const std::string& buttonName) {
    static const char* const scenes[] = {"highway", "city",         "Desert",     "Japan",       "Snow",
                                         "MidNightCity", "CompleteCity", "Desert_new", "Desert_Egypt"};
    // Names count from 1 and the array from 0: "Btn_Level (3)" matches at i = 2 and gives
    // "Desert". Other names give null, which FncBtnPress takes as no action.
    for (int i = 0; i < 9; ++i)
        if (buttonName == "Btn_Level (" + std::to_string(i + 1) + ")") return scenes[i];
    return nullptr;
}

// A button's chosen or unselected scale.
void markButton(eng::Component* button, const eng::Vec2& orgScale, bool chosen) {
    if (!button) return;
    // The size is built from the original scale, not the current one, so repeated marking does not
    // add up: 1.0 becomes 1.3 however often it is chosen, and 1.0 again once unselected.
    const float grow = chosen ? 0.3f : 0.0f;
    button->transform().setLocalScale(eng::Vec3(orgScale.x + grow, orgScale.y + grow, 0));
}

SO_PlayerVehicles* catalogue() { return SO_PlayerVehicles::Instance(); }

}  // namespace

// FncPurchaseCompleted invokes the method by this string, so both spellings must stay the same.
UiMainMenu::UiMainMenu() { expose("ShowRatePopup", [this] { ShowRatePopup(); }); }

void UiMainMenu::ResetStatics() {
    carIndex = 0;
    transactionCost = 0;
}

// Gives the catalogue entry at carIndex, or null when there is no catalogue or the index is out of
// range. Callers therefore need only a null test, and after it they can rely on carIndex not being
// negative. The pointer leads into the catalogue itself, so writes through it change the stored
// car.
SO_PlayerVehicles::ClassCars* UiMainMenu::shownCar() {
    SO_PlayerVehicles* vehicles = catalogue();
    if (!vehicles || carIndex < 0 || carIndex >= static_cast<int>(vehicles->ClsCars.size())) return nullptr;
    return &vehicles->ClsCars[static_cast<std::size_t>(carIndex)];
}

// ---------------------------------------------------------------- start

void UiMainMenu::onStart() {
    // Comes before the settings because it loads the state and gathers the buttons that the later
    // menu actions work on.
    StartMainMenu();
    SO_MainManager* settings = SO_MainManager::Instance();
    if (settings) {
        // The stored values go through the same methods as a button press, which highlights the
        // matching button and hands the value back to the settings.
        UiChangeControls(settings->ControlType);
        UiChangeQualityLevel(settings->QualityLevel);
        // Showing the stored levels is not a change of them.
        if (Ui.Toggles.Sfx) Ui.Toggles.Sfx->setIsOn(settings->SfxVolume > 0, false);
        if (Ui.Toggles.Music) Ui.Toggles.Music->setIsOn(settings->MusicVolume > 0, false);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->FncCheckAudioSettings();
}

void UiMainMenu::StartMainMenu() {
    HelperScript::deathCount = 0;
    if (SO_PlayerVehicles* vehicles = catalogue()) carIndex = vehicles->CurVehicleId;
    // Both ids are copied from the car that is current at start; later changes go through
    // UpdateCarColor and UpdateCarWheels, which keep copy and catalogue equal.
    if (SO_PlayerVehicles::ClassCars* car = shownCar()) {
        selectedColorId = car->SO_VehicleColors->CurColorId;
        selectedWheelsId = car->SO_VehicleWheels->CurWheelsId;
    }
    moneyInBank = engine().prefs().getInt(Prefs::MoneyInBank, 0);
    // A change of 0 leaves the balance alone and is used to fill in the money label.
    FncChangeMoneyInBank(0);
    GetUiVehicleColorScripts();
    GetUiVehicleWheelsScripts();
    // The first button stands for all of them. Its scale has to be read before any button is
    // marked, or the enlarged size would become the base and 1.3 would grow to 1.6.
    if (!VehicleColors.empty() && VehicleColors[0]) {
        const eng::Vec3 s = VehicleColors[0]->transform().localScale();
        btnColorOrgScale = eng::Vec2(s.x, s.y);
    }
    if (!VehicleWheels.empty() && VehicleWheels[0]) {
        const eng::Vec3 s = VehicleWheels[0]->transform().localScale();
        btnWheelOrgScale = eng::Vec2(s.x, s.y);
    }
    ApplySelectedCarColor();
    showVehicle(carIndex);
}

// Adds one entry for each child, an empty one where the component is missing, so that an index
// here equals the child's position and the paint's index in the catalogue. Readers must therefore
// test each entry.
void UiMainMenu::GetUiVehicleColorScripts() {
    VehicleColors.clear();
    if (!VehicleColorsParent) return;
    const eng::Transform& parent = VehicleColorsParent->transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        VehicleColors.emplace_back(parent.child(i)->gameObject().getComponent<UiVehicleColor>());
}

// Keeps empty entries for the same reason as the paint list: dropping one would shift all later
// wheel sets by a place.
void UiMainMenu::GetUiVehicleWheelsScripts() {
    VehicleWheels.clear();
    if (!VehicleWheelsParent) return;
    const eng::Transform& parent = VehicleWheelsParent->transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        VehicleWheels.emplace_back(parent.child(i)->gameObject().getComponent<UiVehicleWheel>());
}

// ---------------------------------------------------------------- per frame and step

void UiMainMenu::onUpdate() {
    if (!engine().input().backKeyDown()) return;
    // The flag decides whether the panel opens or closes; the panel's own state is not consulted.
    isEscaped = !isEscaped;
    setActive(Ui.Panels.Quit, isEscaped);
}

void UiMainMenu::onFixedUpdate() {
    if (SelectedMenu == EnumMenus::VehicleSelection) FixedUpdateVehicleSelection();
}

void UiMainMenu::FixedUpdateVehicleSelection() {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    // Each step covers a fraction of the remaining distance, so the bars start fast and settle
    // slowly. With a step of 0.02, t is 0.06, and a bar at 0.5 heading for a stat of 80 moves to
    // 0.518.
    const float t = 3 * engine().time().fixedDeltaTime();
    auto animate = [t](const eng::Ref<eng::Image>& bar, int stat) {
        if (bar) bar->setFillAmount(eng::lerp(bar->fillAmount(), static_cast<float>(stat) / 100.0f, t));
    };
    animate(Ui.Sliders.Speed, car->CurSpeed);
    animate(Ui.Sliders.Handling, car->CurHandling);
    animate(Ui.Sliders.Braking, car->CurBraking);

    // While the platform moves, the car on it is about to change or has just changed, so the wheel
    // and paint controls stay hidden. They are switched off again on each step, which overrides a
    // press made during the move.
    if (ShowroomPlatformRotate::goDown || ShowroomPlatformRotate::ComeUp) {
        setActive(Ui.Buttons.Wheels, false);
        setActive(Ui.Panels.Paints, false);
        setActive(Ui.Panels.Wheels, false);
    } else if (!shown(Ui.Buttons.Wheels) && !shown(Ui.Buttons.Paints) && !shown(Ui.Panels.Buy)) {
        ShowPaintAndWheelsButtons_AfterCarSelect();
    }
}

void UiMainMenu::ShowPaintAndWheelsButtons_AfterCarSelect() {
    // A locked car gets no wheels button, so this can be repeated on each fixed step without
    // revealing one.
    if (SO_PlayerVehicles::ClassCars* car = shownCar())
        if (car->Unlocked) setActive(Ui.Buttons.Wheels, true);
}

// ---------------------------------------------------------------- buttons

void UiMainMenu::FncBtnPress(eng::Transform& node) {
    // The object's name is the command, so renaming a button in the scene disconnects it here. The
    // strings must match exactly, including "Btn_PrivacyPoliy". A name that fits neither a branch
    // nor a level does nothing.
    const std::string& name = node.gameObject().name();
    eng::AppServices& app = engine().app();
    if (name == "Btn_VehicleSelection") {
        // Setting the mode also starts the work in onFixedUpdate. The direct call at the end of
        // this branch makes the first animation step now instead of at the next fixed step.
        SelectedMenu = EnumMenus::VehicleSelection;
        OnEnableVehicleSelection();
        StartVehicleSelection();
        FixedUpdateVehicleSelection();
    } else if (name == "Btn_MainMenu") {
        SelectedMenu = EnumMenus::MainMenu;
    } else if (name == "Btn_LevelSelection") {
        SelectedMenu = EnumMenus::LevelSelection;
    } else if (name == "Btn_NextVehicle") {
        ShowNextVehicle();
    } else if (name == "Btn_PrevVehicle") {
        ShowPrevVehicle();
    } else if (name == "Btn_BuyVehicle") {
        PurchaseVehicle(carIndex);
    } else if (name == "Btn_UpgradeSpeed") {
        UpgradeSpeed();
    } else if (name == "Btn_UpgradeHandling") {
        UpgradeHandling();
    } else if (name == "Btn_UpgradeBrakes") {
        UpgradeBraking();
    } else if (name == "Btn_Paints") {
        // The other panel is closed before the toggle, so paints and wheels are not open together.
        // Btn_Wheels does the same the other way round.
        setActive(Ui.Panels.Wheels, false);
        TogglePaintParent();
        FncShowCarInfo();
    } else if (name == "Btn_Wheels") {
        setActive(Ui.Panels.Paints, false);
        ToggleWheelParent();
        FncShowCarInfo();
    } else if (name == "Btn_Reset") {
        // Refreshes the display from the catalogue; it does not undo upgrades or choices.
        FncShowCarInfo();
    } else if (name == "Btn_RateUs") {
        app.openUrl(ProductInfo::LinkRateUs);
    } else if (name == "Btn_MoreGames") {
        app.openUrl(ProductInfo::LinkMoreGames);
    } else if (name == "Btn_PrivacyPoliy") {
        app.openUrl(ProductInfo::LinkPrivacyPolicy);
    } else if (name == "Btn_QuitYes") {
        app.quit();
    } else if (const char* scene = levelScene(name)) {
        if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene(scene);
    }
}

// ---------------------------------------------------------------- vehicle selection

void UiMainMenu::OnEnableVehicleSelection() {
    // This is only a first setting of the buy button. StartVehicleSelection follows and reaches
    // VehicleIsOwned, which sets it for whichever car is then shown, the first one included.
    if (carIndex == 0) return;
    if (SO_PlayerVehicles::ClassCars* car = shownCar()) setActive(Ui.Buttons.Buy, !car->Unlocked);
}

void UiMainMenu::StartVehicleSelection() {
    HideAllVehicles();
    // Returns to the car in CurVehicleId. FncShowCarInfo writes only unlocked cars there, so a
    // locked car that was merely being viewed is dropped when the selection opens again.
    if (SO_PlayerVehicles* vehicles = catalogue()) carIndex = vehicles->CurVehicleId;
    showVehicle(carIndex);
    // Picks up the wheel set already recorded for this car; without a slot the previous reference
    // stays.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carIndex)) selectedCarWheels = *slot;
    if (carIndex == 0) setActive(Ui.Buttons.PrevVehicle, false);
    FncShowCarInfo();
    GetVehicleButtonColors();
    GetVehicleButtonWheels();
}

void UiMainMenu::GetVehicleButtonColors() {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    const auto& entries = car->SO_VehicleColors->ClsColors;
    // Swatches are coloured only if buttons and paints pair up one to one; with 6 buttons and 5
    // paints they keep their colours. The price tags are still updated, for as many pairs as
    // exist.
    if (VehicleColors.size() == entries.size())
        for (std::size_t j = 0; j < entries.size(); ++j)
            if (VehicleColors[j] && VehicleColors[j]->ImgColor) VehicleColors[j]->ImgColor->setColor(entries[j].VehicleColor);
    ShowHidePaintPriceTags();
}

void UiMainMenu::GetVehicleButtonWheels() {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    const auto& entries = car->SO_VehicleWheels->ClsWheels;
    // Follows the same rule as the paints: the pictures need equal counts, the tags do not.
    if (VehicleWheels.size() == entries.size())
        for (std::size_t j = 0; j < entries.size(); ++j)
            if (VehicleWheels[j] && VehicleWheels[j]->ImgWheel) VehicleWheels[j]->ImgWheel->setSprite(entries[j].WheelImage);
    ShowHideWheelsPriceTags();
}

void UiMainMenu::ShowHidePaintPriceTags() {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    const auto& entries = car->SO_VehicleColors->ClsColors;
    // Stops at the shorter list, so neither index can run past its end.
    for (std::size_t j = 0; j < entries.size() && j < VehicleColors.size(); ++j)
        if (VehicleColors[j]) setActive(VehicleColors[j]->PriceTag, !entries[j].Unlocked);
}

void UiMainMenu::ShowHideWheelsPriceTags() {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    const auto& entries = car->SO_VehicleWheels->ClsWheels;
    for (std::size_t j = 0; j < entries.size() && j < VehicleWheels.size(); ++j)
        if (VehicleWheels[j]) setActive(VehicleWheels[j]->PriceTag, !entries[j].Unlocked);
}

// Brings the whole selection screen in line with the catalogue: current car, paint, arrows, marked
// buttons, stat texts and the buttons that depend on ownership. Other methods call it after
// changing a car or its data, so it has to give the same result when repeated.
void UiMainMenu::FncShowCarInfo() {
    SO_PlayerVehicles* vehicles = catalogue();
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!vehicles || !car) return;
    const bool owned = car->Unlocked;
    // Browsing a locked car leaves the previous choice in place, so that car cannot become the
    // current one before it is bought.
    if (owned) vehicles->CurVehicleId = carIndex;
    ApplySelectedCarColor();
    if (carIndex == static_cast<int>(vehicles->ClsCars.size()) - 1) setActive(Ui.Buttons.NextVehicle, false);
    if (carIndex == 0) setActive(Ui.Buttons.PrevVehicle, false);
    if (selectedColorId >= 0 && selectedColorId < static_cast<int>(VehicleColors.size()))
        markButton(VehicleColors[static_cast<std::size_t>(selectedColorId)].get(), btnColorOrgScale, true);
    if (selectedWheelsId >= 0 && selectedWheelsId < static_cast<int>(VehicleWheels.size()))
        markButton(VehicleWheels[static_cast<std::size_t>(selectedWheelsId)].get(), btnWheelOrgScale, true);
    setText(Ui.Texts.Speed, std::to_string(car->CurSpeed) + " %");
    setText(Ui.Texts.Handling, std::to_string(car->CurHandling) + " %");
    setText(Ui.Texts.Brakes, std::to_string(car->CurBraking) + " %");
    // This switches all three upgrade buttons on for an owned car, so the maximum tests below must
    // come after it. With speed at 100 of 100, the reverse order would show the button again.
    VehicleIsOwned(owned);
    if (car->CurSpeed >= car->MaxSpeed) setActive(Ui.Buttons.UpgradeSpeed, false);
    if (car->CurHandling >= car->MaxHandling) setActive(Ui.Buttons.UpgradeHandling, false);
    if (car->CurBraking >= car->MaxBraking) setActive(Ui.Buttons.UpgradeBraking, false);
}

void UiMainMenu::VehicleIsOwned(bool owned) {
    setActive(Ui.Buttons.LevelSelection, owned);
    setActive(Ui.Buttons.Wheels, owned);
    setActive(Ui.Buttons.UpgradeSpeed, owned);
    setActive(Ui.Buttons.UpgradeHandling, owned);
    setActive(Ui.Buttons.UpgradeBraking, owned);
    setActive(Ui.OtherUi.PriceTag, !owned);
    setActive(Ui.Buttons.Buy, !owned);
    // The price text is set for owned cars too, but its tag is hidden for them.
    if (SO_PlayerVehicles::ClassCars* car = shownCar())
        setText(Ui.Texts.Price, "Price : " + std::to_string(car->Price) + "$ ");
    // A locked car must not leave a panel open from the car shown before it. For an owned car the
    // panels stay as they are, so a refresh does not close the one in use.
    if (!owned) {
        setActive(Ui.Panels.Paints, false);
        setActive(Ui.Panels.Wheels, false);
    }
}

void UiMainMenu::ApplySelectedCarColor() {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    // The catalogue and the list of models can differ in length, so the index is checked against
    // both.
    if (!car || carIndex >= static_cast<int>(Vehicles.size())) return;
    eng::GameObject* model = Vehicles[static_cast<std::size_t>(carIndex)].get();
    if (!model) return;
    const auto& paints = car->SO_VehicleColors->ClsColors;
    const int id = car->SO_VehicleColors->CurColorId;
    if (id < 0 || id >= static_cast<int>(paints.size())) return;
    std::shared_ptr<eng::Material> paint = paints[static_cast<std::size_t>(id)].AssociatedMaterial.Get();
    if (!paint) return;
    // Only materials whose name contains the model's name and an underscore are replaced. On a
    // model "CarA", a slot "CarA_red" changes while "glass" stays. The new paint's name needs the
    // same prefix, or the next repaint would not find the slot it now fills.
    const std::string prefix = model->name() + "_";
    auto repaint = [&](eng::GameObject& body) {
        if (body.name() != "body") return;
        auto* renderer = body.getComponent<eng::MeshRenderer>();
        if (!renderer) return;
        // The slots are edited in a local list and handed back together, which keeps their number
        // and order.
        std::vector<std::shared_ptr<eng::Material>> slots = renderer->sharedMaterials();
        for (auto& slot : slots)
            if (slot && slot->name.find(prefix) != std::string::npos) slot = paint;
        renderer->setMaterials(std::move(slots));
    };
    // Looks two levels down, at children and grandchildren; a "body" object nested deeper is not
    // painted.
    for (const auto& child : model->children()) {
        repaint(*child);
        for (const auto& grandchild : child->children()) repaint(*grandchild);
    }
}

void UiMainMenu::HideAllVehicles() {
    for (const auto& v : Vehicles) setActive(v, false);
}

void UiMainMenu::showVehicle(int index) {
    // Ignores an index without a model and hides nothing, so callers changing cars run
    // HideAllVehicles first.
    if (index >= 0 && index < static_cast<int>(Vehicles.size())) setActive(Vehicles[static_cast<std::size_t>(index)], true);
}

// ---------------------------------------------------------------- car change

void UiMainMenu::ShowNextVehicle() {
    // The request counts only while the platform is above 11, which ignores presses made when it
    // is lowered. The car does not change yet: the direction and goDown are set here, and
    // FncShowNextcar does the swap later.
    if (!carPlatform || carPlatform->transform().position().y <= 11.0f) return;
    ShowroomPlatformRotate::NextOrPrevious = "Next";
    setColor(Ui.Texts.Paints, Ui.Texts.NormalColor);
    setColor(Ui.Texts.Wheels, Ui.Texts.NormalColor);
    ShowroomPlatformRotate::goDown = true;
}

void UiMainMenu::ShowPrevVehicle() {
    if (!carPlatform || carPlatform->transform().position().y <= 11.0f) return;
    ShowroomPlatformRotate::NextOrPrevious = "Previous";
    setColor(Ui.Texts.Paints, Ui.Texts.NormalColor);
    setColor(Ui.Texts.Wheels, Ui.Texts.NormalColor);
    ShowroomPlatformRotate::goDown = true;
}

void UiMainMenu::FncShowNextcar() {
    // Waits until the platform is under switchBelow, so the models are exchanged while it is low.
    if (!carPlatform || carPlatform->transform().position().y >= ShowroomPlatformRotate::switchBelow) return;
    SO_PlayerVehicles* vehicles = catalogue();
    const int count = vehicles ? static_cast<int>(vehicles->ClsCars.size()) : 0;
    if (count == 0) return;
    // Wraps at the end: with 5 cars, index 3 goes to 4 and 4 goes to 0.
    carIndex = carIndex + 1 >= count ? 0 : carIndex + 1;
    HideAllVehicles();
    showVehicle(carIndex);
    FncShowCarInfo();
    // Clearing goDown and raising ComeUp turns the platform round. Were goDown left set, the
    // request would still stand after the swap.
    ShowroomPlatformRotate::goDown = false;
    ShowroomPlatformRotate::ComeUp = true;
    setActive(Ui.Buttons.PrevVehicle, true);
}

void UiMainMenu::FncShowPreviouscar() {
    if (!carPlatform || carPlatform->transform().position().y >= ShowroomPlatformRotate::switchBelow) return;
    SO_PlayerVehicles* vehicles = catalogue();
    const int count = vehicles ? static_cast<int>(vehicles->ClsCars.size()) : 0;
    if (count == 0) return;
    // Wraps at the start: with 5 cars, index 0 goes to 4.
    carIndex = carIndex - 1 < 0 ? count - 1 : carIndex - 1;
    HideAllVehicles();
    showVehicle(carIndex);
    FncShowCarInfo();
    ShowroomPlatformRotate::goDown = false;
    ShowroomPlatformRotate::ComeUp = true;
    // Set after FncShowCarInfo, because stepping back from the last car must bring back the arrow
    // that was hidden there.
    setActive(Ui.Buttons.NextVehicle, true);
}

// ---------------------------------------------------------------- purchases

bool UiMainMenu::offer(int price) {
    // An exact balance is enough: 500 in the bank buys an item at 500. When the money is short, no
    // cost is recorded and the free cash panel opens instead.
    if (moneyInBank < price) {
        setActive(Ui.Panels.FreeCash, true);
        return false;
    }
    // Has to be set before OnEnableBuyPopup, which builds its text from it; 2000 reads " 2000 $
    // ?". Nothing is charged until FncPurchaseCompleted subtracts this same amount.
    transactionCost = price;
    setActive(Ui.Panels.Buy, true);
    OnEnableBuyPopup();
    return true;
}

void UiMainMenu::OnEnableBuyPopup() { setText(Ui.Texts.Cost, " " + std::to_string(transactionCost) + " $ ?"); }

void UiMainMenu::PurchaseVehicle(int vehicleId) {
    SO_PlayerVehicles* vehicles = catalogue();
    if (!vehicles || vehicleId < 0 || vehicleId >= static_cast<int>(vehicles->ClsCars.size())) return;
    const int price = vehicles->ClsCars[static_cast<std::size_t>(vehicleId)].Price;
    // The balance is tested before ItemType is set, so a refused purchase does not replace the
    // pending item. Paints, wheels and upgrades keep the same order.
    if (moneyInBank < price) {
        setActive(Ui.Panels.FreeCash, true);
        setActive(Ui.Panels.Buy, false);
        return;
    }
    ItemType = ItemTypes::Car;
    offer(price);
}

void UiMainMenu::UiChangeVehicleColor(eng::Transform& node, int /*colorId*/) {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    // The entry comes from the button's place among its siblings; the second parameter is not
    // used.
    const int entry = childPosition(node);
    const auto& paints = car->SO_VehicleColors->ClsColors;
    if (entry >= static_cast<int>(paints.size())) return;
    const auto& paint = paints[static_cast<std::size_t>(entry)];
    // A paint already owned is applied at once, without a popup or a charge.
    if (paint.Unlocked) {
        UpdateCarColor(entry);
        return;
    }
    if (moneyInBank < paint.Price) {
        setActive(Ui.Panels.FreeCash, true);
        return;
    }
    ItemType = ItemTypes::Paint;
    // Remembers which paint the popup is about, because the confirming button's node says nothing
    // about it.
    paintId = entry;
    offer(paint.Price);
}

void UiMainMenu::UiChangeVehicleWheels(eng::Transform& node, int /*wheelId*/) {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    const int entry = childPosition(node);
    const auto& sets = car->SO_VehicleWheels->ClsWheels;
    // Buttons beyond the end of the wheel list do nothing.
    if (entry >= static_cast<int>(sets.size())) return;
    const auto& set = sets[static_cast<std::size_t>(entry)];
    if (set.Unlocked) {
        UpdateCarWheels(entry);
        return;
    }
    if (moneyInBank < set.Price) {
        setActive(Ui.Panels.FreeCash, true);
        return;
    }
    ItemType = ItemTypes::Wheels;
    // Read back on confirmation, when the set is unlocked and fitted.
    wheelsId = entry;
    offer(set.Price);
}

int UiMainMenu::UpgradeCost(UpgradeTypes type, int v) {
    // Speed, and other stats above 20, cost by the square; handling and brakes up to 20 cost in
    // proportion. The integer division drops fractions: 21 gives 441 / 25 = 17.
    const int w = (type == UpgradeTypes::Speed || v > 20) ? v * v / 25 : v;
    // Dividing first and then multiplying rounds down to a multiple of 500. Speed 50 gives w = 100
    // and 6000; handling 20 gives 1200, which becomes 1000. Anything under 500 becomes 0.
    return (60 * w / 500) * 500;
}

void UiMainMenu::Upgrade(UpgradeTypes type, int statValue) {
    const int cost = UpgradeCost(type, statValue);
    if (moneyInBank < cost) {
        setActive(Ui.Panels.FreeCash, true);
        return;
    }
    ItemType = ItemTypes::Upgrade;
    // Kept beside ItemType so that UpdateCarStats knows which stat to raise after the
    // confirmation.
    UpgradeType = type;
    offer(cost);
}

void UiMainMenu::UpgradeSpeed() {
    // The price follows the current value, so it is worked out anew for each upgrade.
    if (SO_PlayerVehicles::ClassCars* car = shownCar()) Upgrade(UpgradeTypes::Speed, car->CurSpeed);
}

void UiMainMenu::UpgradeHandling() {
    if (SO_PlayerVehicles::ClassCars* car = shownCar()) Upgrade(UpgradeTypes::Handling, car->CurHandling);
}

void UiMainMenu::UpgradeBraking() {
    if (SO_PlayerVehicles::ClassCars* car = shownCar()) Upgrade(UpgradeTypes::Brakes, car->CurBraking);
}

void UiMainMenu::FncPurchaseCompleted(eng::Transform& node) {
    const std::string& name = node.gameObject().name();
    // Refusing drops the pending item and its cost; neither the catalogue nor the balance is
    // touched.
    if (name == "Btn_BuyNo") {
        ClearVariables();
        return;
    }
    if (name != "Btn_BuyYes") return;

    // What was bought and what it cost reach the store together, so a kill
    // right after the purchase loses neither.
    eng::PrefBatch batch(engine().prefs());
    SO_PlayerVehicles::ClassCars* car = shownCar();
    // Copied because ClearVariables resets ItemType before the last line needs it.
    const ItemTypes bought = ItemType;
    auto completed = [this](const char* message) {
        engine().log().info(message);
        invoke("ShowRatePopup", 2.0f);
    };
    if (car) {
        switch (bought) {
            case ItemTypes::Car:
                car->Unlocked = true;
                completed("PURCHASED CAR");
                break;
            case ItemTypes::Paint:
                // The paint is unlocked before UpdateCarColor runs, since that call refreshes the
                // price tags and would otherwise still show one on the bought paint.
                if (paintId >= 0 && paintId < static_cast<int>(car->SO_VehicleColors->ClsColors.size()))
                    car->SO_VehicleColors->ClsColors[static_cast<std::size_t>(paintId)].Unlocked = true;
                UpdateCarColor(paintId);
                completed("PURCHASED PAINT");
                break;
            case ItemTypes::Wheels:
                // Wheels keep the same order: unlock first, then fit them and refresh the tags.
                if (wheelsId >= 0 && wheelsId < static_cast<int>(car->SO_VehicleWheels->ClsWheels.size()))
                    car->SO_VehicleWheels->ClsWheels[static_cast<std::size_t>(wheelsId)].Unlocked = true;
                UpdateCarWheels(wheelsId);
                completed("PURCHASED WHEELS");
                break;
            case ItemTypes::Upgrade:
                UpdateCarStats();
                completed("PURCHASED UPGRADE");
                break;
            case ItemTypes::None: break;
        }
    }
    FncShowCarInfo();
    // The cost must be taken before ClearVariables sets it to 0. Afterwards, another "yes" finds
    // no pending item and a change of 0, so the same purchase is not charged twice.
    FncChangeMoneyInBank(-transactionCost);
    ClearVariables();
    if (bought != ItemTypes::None) saveCatalogue();
}

void UiMainMenu::saveCatalogue() {
    if (SO_PlayerVehicles* vehicles = catalogue()) vehicles->FncSaveData();
}

void UiMainMenu::UpdateCarStats() {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    // No clamp: the upgrade button goes once a stat reaches its maximum.
    switch (UpgradeType) {
        // One purchase adds 5 points: a speed of 95 becomes 100, and if that is the maximum, the
        // refresh below hides the button.
        case UpgradeTypes::Speed: car->CurSpeed += 5; break;
        case UpgradeTypes::Handling: car->CurHandling += 5; break;
        case UpgradeTypes::Brakes: car->CurBraking += 5; break;
        case UpgradeTypes::None: break;
    }
    FncShowCarInfo();
}

void UiMainMenu::ClearVariables() {
    // The paint and wheel ids may keep old values, because they are read only while ItemType names
    // their kind.
    transactionCost = 0;
    ItemType = ItemTypes::None;
    UpgradeType = UpgradeTypes::None;
}

void UiMainMenu::FncChangeMoneyInBank(int change) {
    // Through the store's own addition, as every payment is, so another
    // program's payment into the same file is not overwritten.
    moneyInBank = engine().prefs().addInt(Prefs::MoneyInBank, change);
    // Shows the total the store returned, not a locally computed one: 5000 with a change of -2000
    // reads 3000.
    setText(Ui.Texts.MoneyInBank, std::to_string(moneyInBank));
}

// ---------------------------------------------------------------- paints and wheels

void UiMainMenu::markColorButtons(bool resetOthers) {
    for (std::size_t j = 0; j < VehicleColors.size(); ++j) {
        const bool chosen = static_cast<int>(j) == selectedColorId;
        // With resetOthers false, only the chosen button is enlarged and the rest keep their size;
        // with true, the previous choice also shrinks back.
        if (chosen || resetOthers) markButton(VehicleColors[j].get(), btnColorOrgScale, chosen);
    }
}

void UiMainMenu::markWheelButtons(bool resetOthers) {
    for (std::size_t j = 0; j < VehicleWheels.size(); ++j) {
        const bool chosen = static_cast<int>(j) == selectedWheelsId;
        // Works on wheel buttons as markColorButtons does on paints, with their own base scale.
        if (chosen || resetOthers) markButton(VehicleWheels[j].get(), btnWheelOrgScale, chosen);
    }
}

void UiMainMenu::UpdateCarColor(int entry) {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    // The id is set before it is saved and before FncShowCarInfo, which paints the model from
    // CurColorId and not from selectedColorId.
    car->SO_VehicleColors->CurColorId = entry;
    car->SO_VehicleColors->FncSaveChosen(car->PlayerCar.Name);
    selectedColorId = entry;
    markColorButtons(true);
    ShowHidePaintPriceTags();
    FncShowCarInfo();
}

void UiMainMenu::UpdateCarWheels(int entry) {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car) return;
    car->SO_VehicleWheels->CurWheelsId = entry;
    car->SO_VehicleWheels->FncSaveChosen(car->PlayerCar.Name);
    // ApplySelectedCarWheels chooses the prefab by this id, so it has to be set before that call.
    selectedWheelsId = entry;
    markWheelButtons(true);
    // The old set is removed before the new one is fitted, because the slot is then overwritten
    // and would no longer lead to the old object.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carIndex))
        if (eng::GameObject* fitted = slot->get()) engine().destroyImmediate(*fitted);
    ApplySelectedCarWheels();
    // Turns the new set's direct children with "Parent" in their name to -100 degrees about y.
    // This follows the fitting because selectedCarWheels must already refer to the new object.
    if (selectedCarWheels) {
        for (const auto& child : selectedCarWheels->children())
            if (child->alive() && child->name().find("Parent") != std::string::npos)
                child->transform().setEulerAngles(eng::Vec3(0, -100, 0));
    }
    ShowHideWheelsPriceTags();
    FncShowCarInfo();
}

void UiMainMenu::ApplySelectedCarWheels() {
    SO_PlayerVehicles::ClassCars* car = shownCar();
    if (!car || carIndex >= static_cast<int>(Vehicles.size())) return;
    eng::GameObject* model = Vehicles[static_cast<std::size_t>(carIndex)].get();
    const auto& sets = car->SO_VehicleWheels->ClsWheels;
    // Without a model or a valid id nothing is created, so no loose wheel set is left in the
    // scene.
    if (!model || selectedWheelsId < 0 || selectedWheelsId >= static_cast<int>(sets.size())) return;
    eng::PrefabRef prefab = sets[static_cast<std::size_t>(selectedWheelsId)].GO_Wheel.Get();
    if (!prefab) return;
    eng::GameObject* wheels = engine().instantiate(prefab);
    if (!wheels) return;
    // The prefab's local position and scale are read before the parent changes and written back
    // after it, so the set sits on the car by the values it was made with.
    const eng::Vec3 position = wheels->transform().localPosition();
    const eng::Vec3 scale = wheels->transform().localScale();
    wheels->setParent(model);
    wheels->transform().setLocalPosition(position);
    wheels->transform().setLocalScale(scale);
    wheels->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    selectedCarWheels = wheels;
    // Recorded per car, so the next change can find and remove this set, and StartVehicleSelection
    // can pick it up.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carIndex)) *slot = wheels;
}

void UiMainMenu::TogglePaintParent() {
    // The panel's actual state decides, so the toggle stays right after a car change or a locked
    // car has closed it.
    if (!shown(Ui.Panels.Paints)) {
        ShowHidePaintPriceTags();
        setColor(Ui.Texts.Paints, Ui.Texts.SelectedColor);
        setColor(Ui.Texts.Wheels, Ui.Texts.NormalColor);
        setActive(Ui.Panels.Paints, true);
    } else {
        setColor(Ui.Texts.Paints, Ui.Texts.NormalColor);
        setActive(Ui.Panels.Paints, false);
    }
}

void UiMainMenu::ToggleWheelParent() {
    if (shown(Ui.Panels.Wheels)) {
        // Closing resets only the wheels label; opening also resets the paints label, so just one
        // of them looks selected.
        setColor(Ui.Texts.Wheels, Ui.Texts.NormalColor);
        setActive(Ui.Panels.Wheels, false);
    } else {
        setColor(Ui.Texts.Paints, Ui.Texts.NormalColor);
        setColor(Ui.Texts.Wheels, Ui.Texts.SelectedColor);
        setActive(Ui.Panels.Wheels, true);
        ShowHideWheelsPriceTags();
    }
}

// ---------------------------------------------------------------- settings

void UiMainMenu::UiChangeControls(ControlTypes type) {
    // All three are dimmed first, so the earlier choice needs no tracking; then the chosen one
    // gets full opacity.
    setAlpha(Ui.Buttons.Accelerometer, 0.5f);
    setAlpha(Ui.Buttons.Buttons, 0.5f);
    setAlpha(Ui.Buttons.SteeringWheel, 0.5f);
    switch (type) {
        case ControlTypes::Accelerometer: setAlpha(Ui.Buttons.Accelerometer, 1); break;
        case ControlTypes::Buttons: setAlpha(Ui.Buttons.Buttons, 1); break;
        case ControlTypes::Steering: setAlpha(Ui.Buttons.SteeringWheel, 1); break;
    }
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->FncChangeControls(type);
}

void UiMainMenu::UiChangeQualityLevel(QualityLevels quality) {
    const int level = static_cast<int>(quality);
    // The range protects the index into groups, whose order must follow the level numbers: level 2
    // lights Ui.Buttons.High.
    if (level >= 0 && level <= 3) {
        engine().app().setQualityLevel(level);
        const eng::Ref<eng::CanvasGroup>* groups[] = {&Ui.Buttons.Low, &Ui.Buttons.Medium, &Ui.Buttons.High,
                                                      &Ui.Buttons.Ultra};
        for (const auto* g : groups) setAlpha(*g, 0.5f);
        setAlpha(*groups[level], 1);
    }
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->QualityLevel = quality;
}

void UiMainMenu::UiQualitySetting(int quality) {
    // Takes a plain number and writes it straight to the preferences, without the button
    // highlights or the settings object that UiChangeQualityLevel updates.
    engine().app().setQualityLevel(quality);
    engine().prefs().setInt(Prefs::QualityLevel, quality);
}

void UiMainMenu::UiChangeSfxSettings(eng::Toggle& toggle) {
    // The switch knows only full volume and silence. In the other direction, onStart shows any
    // stored volume above 0 as on, so 0.4 appears on and becomes 1 after switching off and on
    // again.
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->UiChangeSfxSettings(toggle.isOn() ? 1.0f : 0.0f);
}

void UiMainMenu::UiChangeMusicSettings(eng::Toggle& toggle) {
    // Music follows the same rule as the effects, with a volume of its own.
    if (SO_MainManager* settings = SO_MainManager::Instance())
        settings->UiChangeMusicSettings(toggle.isOn() ? 1.0f : 0.0f);
}

// ---------------------------------------------------------------- rate pop-up

void UiMainMenu::ShowRatePopup() {
    // Nothing ever stores a time under "RatePopupDateTime", so nothing is shown.
    eng::PrefStore& prefs = engine().prefs();
    const std::string stamp = prefs.getString(Prefs::RatePopupDateTime, "");
    const int canShow = prefs.getInt(Prefs::CanShowRatePopup, 1);
    (void)stamp;
    (void)canShow;
}
