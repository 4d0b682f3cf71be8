#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
class Renderer;
class TextMesh;
}  // namespace eng

// The classic garage, built from 3D objects: browse the cars on the lift,
// read their stats, buy cars, paints, wheel sets and upgrades with the coin
// balance, and go on to the level selection. A tap is a ray from uiCamera;
// the name of the object hit picks the action. Purchases are only prepared
// here: the pending transaction of buyPopUP is filled and the pop-up shown.
class carSelection : public eng::Component {
public:
    // Prices of cars 1 to 13 as the car table gives them, and their price texts.
    static constexpr int carCount = 14;
    static const char* const priceTexts[carCount];
    static const int prices[carCount];  // 0 for car 0, which is never sold
    // The nine colour words, in the order the first run writes them.
    static const char* const colours[9];
    static constexpr int itemCost = 2000;  // every paint and wheel set

    // ---------------------------------------------------------------- shared
    static eng::Ref<carSelection> Static;  // the running garage; none at program start
    static bool canRenderGUI;              // stat bars drawn; false at program start
    static int carIndex;                   // the current car; 0 at program start
    // Object name of the current car; "" until a garage shows one.
    static std::string carTransformName;
    static std::string wheelSetName;  // the wheel set being applied; ""

    // ---------------------------------------------------------------- scene
    eng::Ref<eng::GameObject> carPlatform;
    eng::Ref<eng::GameObject> upgradeSpeedButton, upgradeHandlingButton, upgradeBrakesButton;
    std::vector<eng::Ref<eng::GameObject>> colorButtons;  // named after their colour word
    eng::Ref<eng::GameObject> paintPriceTagBlue, paintPriceTagRed, paintPriceTagYellow, paintPriceTagWhite,
        paintPriceTagBlack, paintPriceTagPurple, paintPriceTagPink, paintPriceTagGreen;
    std::vector<eng::Ref<eng::GameObject>> wheelButtons;  // "button_WS_1" ...
    eng::Ref<eng::GameObject> wheelPriceTag_WS_2, wheelPriceTag_WS_3, wheelPriceTag_WS_4, wheelPriceTag_WS_5,
        wheelPriceTag_WS_6;
    eng::Ref<eng::Camera> uiCamera;
    // Entries 2, 3, 4, 5: the play, buy-car, back and reset buttons.
    std::vector<eng::Ref<eng::Renderer>> buttonRenders;
    eng::Ref<eng::Renderer> paintParentRenderer, wheelParentRenderer;
    // Texture names: [0] normal, [1] pressed or open.
    std::vector<std::string> buttonTexture;
    eng::Ref<eng::GameObject> hit;  // the last object a ray hit
    eng::Ref<eng::GameObject> buyButton, playButton, priceTag;
    eng::Ref<eng::GameObject> buyPopUpObj;
    eng::Ref<eng::GameObject> InAPPMenu;  // the get-coins screen
    eng::Ref<eng::GameObject> loadingLevelObj;
    eng::Ref<eng::GameObject> menuObj;
    eng::Ref<eng::GameObject> nextBtn, previousBtn;
    eng::Ref<eng::GameObject> paintParent, wheelsParent, paintButton, wheelsButton;
    std::vector<eng::Ref<eng::GameObject>> upgradeCarButtons;
    std::vector<eng::Ref<eng::GameObject>> carMeshObjs;
    eng::Ref<eng::TextMesh> carSpeedDisplayText, carSpeedDisplayTextOutline, carSpeedDisplayTextBevel;
    eng::Ref<eng::TextMesh> carHandlingDisplayText, carHandlingDisplayTextOutline, carHandlingDisplayTextBevel;
    eng::Ref<eng::TextMesh> carBrakesDisplayText, carBrakesDisplayTextOutline, carBrakesDisplayTextBevel;
    eng::Ref<eng::TextMesh> carPriceDisplayText, wheelsParentText, paintParentText;
    float widthFactor = 1, heightFactor = 1, widthScaleFactor = 1, heightScaleFactor = 1;
    std::string emptyTex, fullTex;

    carSelection();

    void onStart() override;
    void onEnable() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onGui(eng::GuiEvent& event) override;

    // ---------------------------------------------------------------- operations
    void showcarINFO();
    void UpdateCarColor(const std::string& colorName);
    void UpdateCarWheels(const std::string& setName, const std::string& wheelButtonName);
    void ShowHidePaintPriceTags();
    void ShowHideWheelsPriceTags();
    void TogglePaintParent();
    void ToggleWheelParent();
    void showNextcar();
    void showPreviouscar();
    void PurchaseVehicle(int vehicleId = 0);
    void purchasecars();
    void ShowPaintAndWheelsButtons_AfterCarSelect();
    void MouseDown(const eng::Vec2& position);
    void MouseUp(const eng::Vec2& position);

    // The upgrade price of a stat ("Speed", "Handling", "Brakes") at value v.
    static int UpgradeCost(const std::string& stat, int v);
    // The current car's name ("" when it has no model).
    std::string carName() const;
    // Bar fills, 0 to 1, as the last step left them.
    float speedBar() const { return speedBarDisplay; }
    float handlingBar() const { return handlingBarDisplay; }
    float brakesBar() const { return brakesBarDisplay; }

    static void ResetStatics();

private:
    float speedBarDisplay = 0, handlingBarDisplay = 0, brakesBarDisplay = 0;
    eng::Vec2 pos{280, 360};
    eng::Vec2 size{180, 20};
    eng::Ref<eng::GameObject> selectedCarWheels;

    void coinsShort();
    void openPopUp();
    int coins() const;
    void paintTapped(const std::string& colour);
    void wheelsTapped(int k);
    void applyWheels(int k);
    void upgradeTapped(const std::string& stat);
    void changeCar(bool next);
    eng::GameObject* model(int index) const;
    void showOnly(int index);
    void setStatLabels(const std::string& speed, const std::string& handling, const std::string& brakes);
};
