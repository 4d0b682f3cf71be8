#pragma once
#include <string>
#include <vector>

#include "data/ControlTypes.h"
#include "data/QualityLevels.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "data/SO_PlayerVehicles.h"

namespace eng {
class CanvasGroup;
class Image;
class Text;
class Toggle;
class Transform;
}  // namespace eng

class UiVehicleColor;
class UiVehicleWheel;

// Controller of the panel main menu over the 3D showroom: browsing the
// catalogue cars on the lift, buying cars, paints, wheel sets and upgrades
// with the bank balance ("MoneyInBank"), the settings, the level buttons,
// store links and quit. Buttons reach it through their routers, which apply
// their show/hide lists first; the names of the pressed objects pick the
// action. Only an owned car becomes the selection that is played and saved.
class UiMainMenu : public eng::Component {
public:
    enum class EnumMenus { MainMenu = 0, VehicleSelection = 1, LevelSelection = 2 };
    enum class ItemTypes { None = 0, Car = 1, Paint = 2, Wheels = 3, Upgrade = 4 };
    enum class UpgradeTypes { None = 0, Speed = 1, Handling = 2, Brakes = 3 };

    // ------------------------------------------------------------ scene references

    struct ClsPanels {
        eng::Ref<eng::GameObject> MainMenu, VehicleSelection, LevelSelection, Settings, Quit;
        eng::Ref<eng::GameObject> Buy;       // purchase confirmation
        eng::Ref<eng::GameObject> FreeCash;  // not enough money
        eng::Ref<eng::GameObject> Paints, Wheels;
    };
    struct ClsButtons {
        eng::Ref<eng::GameObject> VehicleSelection, LevelSelection, Buy, NextVehicle, PrevVehicle, Paints, Wheels,
            UpgradeSpeed, UpgradeHandling, UpgradeBraking;
        // Steering and quality choices: the chosen one at alpha 1, the others 0.5.
        eng::Ref<eng::CanvasGroup> Accelerometer, Buttons, SteeringWheel;
        eng::Ref<eng::CanvasGroup> Low, Medium, High, Ultra;
    };
    struct ClsSliders {
        // Stat bars (fill images).
        eng::Ref<eng::Image> Speed, Handling, Braking;
    };
    struct ClsTexts {
        eng::Ref<eng::Text> MoneyInBank, Price, Speed, Handling, Brakes;
        // Tab labels and their colours.
        eng::Ref<eng::Text> Paints, Wheels;
        eng::Color NormalColor = eng::Color::white();
        eng::Color SelectedColor = eng::Color::white();
        // Purchase confirmation.
        eng::Ref<eng::Text> Cost;
    };
    struct ClsToggles {
        eng::Ref<eng::Toggle> Sfx, Music;
    };
    struct ClsOtherUi {
        eng::Ref<eng::GameObject> PriceTag;  // the car's price tag
    };
    struct ClsUi {
        ClsPanels Panels;
        ClsButtons Buttons;
        ClsSliders Sliders;
        ClsTexts Texts;
        ClsToggles Toggles;
        ClsOtherUi OtherUi;
    };

    // ------------------------------------------------------------ fields

    ClsUi Ui;
    // The showroom platform; its world height gates car changes.
    eng::Ref<eng::GameObject> carPlatform;
    // Catalogue index of the car being shown.
    static int carIndex;  // 0 at program start
    // One showroom model per catalogue car, in catalogue order.
    std::vector<eng::Ref<eng::GameObject>> Vehicles;
    // Parents of the paint and wheel buttons; a button's child position is its entry.
    eng::Ref<eng::GameObject> VehicleColorsParent;
    eng::Ref<eng::GameObject> VehicleWheelsParent;
    // Collected at start from the parents' children, in child order.
    std::vector<eng::Ref<UiVehicleColor>> VehicleColors;
    std::vector<eng::Ref<UiVehicleWheel>> VehicleWheels;
    EnumMenus SelectedMenu = EnumMenus::MainMenu;
    // The amount of the open purchase.
    static int transactionCost;  // 0 at program start

    UiMainMenu();

    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;

    // ------------------------------------------------------------ entry points

    // The name switch of the menu buttons.
    void FncBtnPress(eng::Transform& node);
    // A paint or wheel button: the entry is the node's child position; the
    // number passed is not used.
    void UiChangeVehicleColor(eng::Transform& node, int colorId = 0);
    void UiChangeVehicleWheels(eng::Transform& node, int wheelId = 0);
    // A button of the purchase confirmation ("Btn_BuyYes", "Btn_BuyNo").
    void FncPurchaseCompleted(eng::Transform& node);
    void UiChangeControls(ControlTypes type);
    void UiChangeQualityLevel(QualityLevels quality);
    // Bound to controls in the scene.
    void UiChangeSfxSettings(eng::Toggle& toggle);
    void UiChangeMusicSettings(eng::Toggle& toggle);
    void UiQualitySetting(int quality);

    // Called by the showroom platform at its low point; each acts only while
    // the platform is below 10.3.
    void FncShowNextcar();
    void FncShowPreviouscar();

    // ------------------------------------------------------------ read-only state

    int moneyInBankShown() const { return moneyInBank; }
    // Adds `change` to the bank balance, stores and shows it (also what a rewarded ad pays).
    void FncChangeMoneyInBank(int change);
    ItemTypes itemType() const { return ItemType; }
    UpgradeTypes upgradeType() const { return UpgradeType; }
    bool escaped() const { return isEscaped; }
    int chosenColorId() const { return selectedColorId; }
    int chosenWheelsId() const { return selectedWheelsId; }
    const eng::Ref<eng::GameObject>& fittedWheels() const { return selectedCarWheels; }

    // The upgrade price from a stat value, with integer arithmetic.
    static int UpgradeCost(UpgradeTypes type, int statValue);

    static void ResetStatics();

private:
    int moneyInBank = 0;
    eng::Ref<eng::GameObject> selectedCarWheels;
    eng::Vec2 btnColorOrgScale{1, 1};
    eng::Vec2 btnWheelOrgScale{1, 1};
    bool isEscaped = false;
    int selectedColorId = 0;
    int selectedWheelsId = 0;
    int paintId = 0;
    int wheelsId = 0;
    ItemTypes ItemType = ItemTypes::None;
    UpgradeTypes UpgradeType = UpgradeTypes::None;

    void StartMainMenu();
    void OnEnableVehicleSelection();
    void StartVehicleSelection();
    void FixedUpdateVehicleSelection();
    void ShowNextVehicle();
    void ShowPrevVehicle();
    void PurchaseVehicle(int vehicleId);
    void FncShowCarInfo();
    void UpgradeSpeed();
    void UpgradeHandling();
    void UpgradeBraking();
    void Upgrade(UpgradeTypes type, int statValue);
    void TogglePaintParent();
    void ToggleWheelParent();
    void GetUiVehicleColorScripts();
    void GetUiVehicleWheelsScripts();
    void ApplySelectedCarColor();
    void ApplySelectedCarWheels();
    void HideAllVehicles();
    void GetVehicleButtonColors();
    void GetVehicleButtonWheels();
    void ShowPaintAndWheelsButtons_AfterCarSelect();
    void OnEnableBuyPopup();
    void ShowHidePaintPriceTags();
    void ShowHideWheelsPriceTags();
    void VehicleIsOwned(bool owned);
    void UpdateCarColor(int entry);
    void UpdateCarWheels(int entry);
    void UpdateCarStats();
    void ClearVariables();
    void ShowRatePopup();

    // The shown car's catalogue record; nullptr without a catalogue or past its end.
    SO_PlayerVehicles::ClassCars* shownCar();
    // Opens the purchase confirmation for an offer the balance covers, or the
    // not-enough-money panel; true when the offer was opened.
    bool offer(int price);
    void markColorButtons(bool resetOthers);
    void markWheelButtons(bool resetOthers);
    void showVehicle(int index);
    // Stores the whole catalogue (with the bank balance written just before) as one transaction.
    void saveCatalogue();
};
