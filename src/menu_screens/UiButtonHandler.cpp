/*
 * Turns a click into a call on one of three controllers, either at once or from a routine that
 * waits first; both paths end in PerformAction. UiManager is reached through its static Instance,
 * while the other two are components found on the root of the button's hierarchy and cached. The
 * controllers receive the button's node, which is how they tell the buttons apart.
 */
#include "menu_screens/UiButtonHandler.h"

#include "menu_screens/UiMainMenu.h"
#include "menu_screens/UiManager.h"
#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"
#include "run_ui/UiGamePlay.h"

void UiButtonHandler::onPointerClick(const eng::PointerEventData&) {
    if (EnumActionType != EnumActionTypes::PointerClick) return;
    // A zero or negative delay acts inside the click itself, without a routine.
    if (ActionDelay > 0)
        startRoutine(DelayedAction());
    else
        PerformAction();
}

eng::Routine UiButtonHandler::DelayedAction() {
    co_await eng::wait(ActionDelay);
    PerformAction();
}

UiMainMenu* UiButtonHandler::UiMainMenuScript() {
    // The lookup repeats while the reference is empty, so a controller that was absent on one
    // click can still be found on a later one.
    if (!uiMainMenuScript) uiMainMenuScript = transform().root()->gameObject().getComponent<UiMainMenu>();
    return uiMainMenuScript.get();
}

UiGamePlay* UiButtonHandler::UiGamePlayScript() {
    if (!uiGamePlayScript) uiGamePlayScript = transform().root()->gameObject().getComponent<UiGamePlay>();
    return uiGamePlayScript.get();
}

void UiButtonHandler::missing(const char* controller) {
    engine().log().error("Button \"" + gameObject().name() + "\": no " + controller + " on its root object \"" +
                         transform().root()->gameObject().name() + "\"");
}

void UiButtonHandler::PerformAction() {
    // The node first: a list may hide (or an operation destroy) this button.
    eng::Ref<eng::GameObject> self(gameObject());
    GoEnableDisableHandler::FncEnableDisableGos(ClsEnableDisableGos);
    // The lists have already run here, so this test covers what they did to the button.
    if (!self) return;
    eng::Transform& node = transform();

    switch (EnumFunctionToCall) {
        case EnumTargetScripts::UiManager:
            if (UiManager* manager = UiManager::Instance()) manager->FncBtnPress(node);
            break;
        case EnumTargetScripts::MainMenu: {
            // Tested before the lookup, so a button with no operation logs no missing controller.
            if (EnumTargetFunction == EnumTargetFunctions::None) break;
            UiMainMenu* menu = UiMainMenuScript();
            if (!menu) {
                missing("UiMainMenu");
                break;
            }
            switch (EnumTargetFunction) {
                case EnumTargetFunctions::FncBtnPress: menu->FncBtnPress(node); break;
                case EnumTargetFunctions::FncChangeVehicleColor: menu->UiChangeVehicleColor(node); break;
                case EnumTargetFunctions::FncChangeVehicleWheels: menu->UiChangeVehicleWheels(node); break;
                case EnumTargetFunctions::FncBuyItem: menu->FncPurchaseCompleted(node); break;
                case EnumTargetFunctions::UiChangeControls: menu->UiChangeControls(ControlType); break;
                case EnumTargetFunctions::UiChangeQuality: menu->UiChangeQualityLevel(QualityLevel); break;
                case EnumTargetFunctions::None: break;
            }
            break;
        }
        case EnumTargetScripts::GamePlay:
            if (UiGamePlay* play = UiGamePlayScript())
                play->FncBtnPress(node);
            else
                missing("UiGamePlay");
            break;
        case EnumTargetScripts::None: break;
    }
    // Tested again because EventsToCall is a member of this component and would be gone with it.
    if (self && EventsToCall.configured()) EventsToCall.invoke();
}
