#pragma once
#include "data/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class Button;
class Slider;
class Text;
class Transform;
}  // namespace eng

// Scene-wide handler of a few global buttons (store links, quit, car change)
// and the references to the garage panels. Only the two tab labels and the
// two car-change buttons are used by code; the rest is scene reference data.
class UiManager : public Singleton<UiManager> {
public:
    struct ClassPanels {
        eng::Ref<eng::GameObject> MainMenu, VehicleSelection, MapSelection, PaintsParent, WheelsParent, Buy, FreeCash;
    };
    struct ClassButtons {
        eng::Ref<eng::Button> Buy, Play, Paint, Wheels, NextVehicle, PrevVehicle, UpgradeSpeed, UpgradeHandling,
            UpgradeBraking;
    };
    struct ClassSliders {
        eng::Ref<eng::Slider> Speed, Handling, Braking;
    };
    struct ClassTexts {
        eng::Ref<eng::Text> CarPriceDisplay, CarSpeedDisplay, CarHandlingDisplay, CarBrakesDisplay, Heading,
            WheelsParent, PaintParent;
    };
    struct ClassOtherUi {
        eng::Ref<eng::GameObject> PriceTag, ParentPaints;
    };
    struct ClassUi {
        ClassPanels ClsPanels;
        ClassButtons ClsButtons;
        ClassSliders ClsSliders;
        ClassTexts ClsTexts;
        ClassOtherUi ClsOtherUi;
    };

    ClassUi ClsUi;

    // Acts on the pressed button's name ("next", "previous", "Btn_RateUs",
    // "Btn_MoreGames", "Quit"); any other name does nothing.
    void FncBtnPress(eng::Transform& node);
    // Starts the showroom lift without checking the platform's height.
    void ShowNextVehicle();
    void ShowPrevVehicle();

    // The shared first-run values (without the classic per-car loop).
    static void FncFirstGameRun();
};
