#pragma once
#include "data/ControlTypes.h"
#include "data/QualityLevels.h"
#include "menu_screens/GoEnableDisableHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/EventList.h"
#include "platform/ui/PointerHandler.h"

class UiGamePlay;
class UiMainMenu;

// The router on a button: a click shows and hides its listed objects, then
// calls the configured controller operation with the button's node, then its
// extra events, all after ActionDelay seconds of game time when that is set.
// The lists come first, so an operation that opens a panel wins over a list
// that hides it.
class UiButtonHandler : public eng::Component, public eng::PointerHandler {
public:
    enum class EnumActionTypes { None = 0, PointerClick = 1 };
    enum class EnumTargetScripts { None = 0, UiManager = 1, MainMenu = 2, GamePlay = 3 };
    enum class EnumTargetFunctions {
        None = 0,
        FncBtnPress = 1,
        FncChangeVehicleColor = 2,
        FncChangeVehicleWheels = 3,
        FncBuyItem = 4,
        UiChangeControls = 5,
        UiChangeQuality = 6,
    };

    EnumActionTypes EnumActionType = EnumActionTypes::PointerClick;
    EnumTargetScripts EnumFunctionToCall = EnumTargetScripts::UiManager;
    // The panel main menu's operation (with MainMenu only).
    EnumTargetFunctions EnumTargetFunction = EnumTargetFunctions::FncBtnPress;
    ControlTypes ControlType = ControlTypes::Accelerometer;
    QualityLevels QualityLevel = QualityLevels::High;
    // Run after the routed operation.
    eng::EventList<> EventsToCall;
    float ActionDelay = 0;
    ClassEnableDisableGos ClsEnableDisableGos;

    void onPointerClick(const eng::PointerEventData&) override;

    // The controllers on the root object of this button's hierarchy, looked
    // up on first use and kept.
    UiMainMenu* UiMainMenuScript();
    UiGamePlay* UiGamePlayScript();

    void PerformAction();

private:
    eng::Routine DelayedAction();
    // Logs that the controller the router targets is missing.
    void missing(const char* controller);

    eng::Ref<UiMainMenu> uiMainMenuScript;
    eng::Ref<UiGamePlay> uiGamePlayScript;
};
