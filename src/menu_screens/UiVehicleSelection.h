#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Image;
class Text;
class Transform;
}  // namespace eng

class UiMainMenu;
class UiVehicleColor;
class UiVehicleWheel;

// A second controller of the panel vehicle selection that works with the
// classic money and keys: the coin balance, "selectedCarIndex", the classic
// per-car keys and buyPopUP's pending transaction. Ownership, prices and
// stats come from the vehicle catalogue. Its entry points are bound in the
// scene. A purchase it prepares is completed by its own confirmation
// (FncPurchaseCompleted, bound to the borrowed Buy panel's answers), so the
// confirmation shown completes the purchase that was prepared.
class UiVehicleSelection : public eng::Component {
public:
    struct ClsPanels {
        eng::Ref<eng::GameObject> Paints, Wheels;
    };
    struct ClsButtons {
        eng::Ref<eng::GameObject> Play, Buy, NextVehicle, PrevVehicle, Paints, Wheels, UpgradeSpeed, UpgradeHandling,
            UpgradeBraking;
    };
    struct ClsSliders {
        eng::Ref<eng::Image> Speed, Handling, Braking;
    };
    struct ClsTexts {
        eng::Ref<eng::Text> Price, Speed, Handling, Brakes, Wheels, Paints;
    };
    struct ClsOtherUi {
        eng::Ref<eng::GameObject> PriceTag;
    };
    struct ClsUi {
        ClsPanels Panels;
        ClsButtons Buttons;
        ClsSliders Sliders;
        ClsTexts Texts;
        ClsOtherUi OtherUi;
    };

    eng::Ref<UiMainMenu> uiMainMenu;  // whose Buy and FreeCash panels are used
    ClsUi Ui;
    eng::Ref<eng::GameObject> carPlatform;
    static eng::Ref<UiVehicleSelection> Static;  // none at program start
    static int carIndex;                         // 0 at program start
    static std::string carTransformName;         // ""
    std::vector<eng::Ref<eng::GameObject>> Vehicles;
    static std::string wheelSetName;  // ""
    std::vector<eng::Ref<UiVehicleColor>> VehicleColors;
    std::vector<eng::Ref<UiVehicleWheel>> VehicleWheels;

    void onStart() override;
    void onEnable() override;
    void onFixedUpdate() override;

    // ---------------------------------------------------------------- bound in the scene
    void FncBtnPress(eng::Transform& node);
    void FncChangeVehicleColor(int colorId);
    void FncChangeVehicleWheels(int wheelId);
    void showNextcar();
    void showPreviouscar();
    // "Btn_BuyYes" completes the purchase prepared here; "Btn_BuyNo" drops it.
    void FncPurchaseCompleted(eng::Transform& node);
    // Whether the open confirmation is for a purchase prepared here (so its
    // answers come here, not to the panel main menu).
    bool purchasePrepared() const { return prepared_; }
    // The not-enough-money panel it opened has closed: this controller shows again.
    void FncOfferClosed();

    void FncShowCarInfo();

    static void ResetStatics();

private:
    eng::Ref<eng::GameObject> selectedCarWheels;
    eng::Vec2 btnColorOrgScale{1, 1};
    eng::Vec2 btnWheelOrgScale{1, 1};
    // The entry of the paint or wheel purchase prepared here; -1 for none.
    int pendingColor_ = -1;
    int pendingWheels_ = -1;
    bool prepared_ = false;
    bool awayForOffer_ = false;  // hidden while the not-enough-money panel it opened shows
    bool started_ = false;

    void ShowNextVehicle();
    void ShowPrevVehicle();
    void UpgradeSpeed();
    void UpgradeHandling();
    void UpgradeBraking();
    void Upgrade(const std::string& stat);
    void PurchaseVehicle(int vehicleId);
    void TogglePaintParent();
    void ToggleWheelParent();
    void ShowHidePaintPriceTags();
    void ShowHideWheelsPriceTags();
    void GetVehicleButtonColors();
    void ShowPaintAndWheelsButtons_AfterCarSelect();
    void UpdateCarColor(int entry);
    void UpdateCarWheels(int entry);
    void zStart();

    int coins() const;
    // Money short: the FreeCash panel and this controller hidden; true when short.
    bool shortOf(int price);
    void offer();
    eng::GameObject* model() const;
    void showOnly(int index);
    void changeCar(bool next);
    void switchCar(bool next);
};
