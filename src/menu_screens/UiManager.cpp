/*
 * Dispatches global menu buttons by the name of the pressed object: store links and quit go to the
 * application, while a car change is only requested here. That request sets the direction and the
 * goDown flag shared through ShowroomPlatformRotate, and the lift does the rest.
 */
#include "menu_screens/UiManager.h"

#include "classic_menus/ShowroomPlatformRotate.h"
#include "data/FirstRunValues.h"
#include "data/IfPresent.h"
#include "data/ProductData.h"
#include "platform/engine/Engine.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

void markTabs(const UiManager::ClassTexts& texts) {
    const eng::Color black(0, 0, 0, 1);
    setColor(texts.WheelsParent, black);
    setColor(texts.PaintParent, black);
}

void show(const eng::Ref<eng::Button>& button) {
    if (button) button->gameObject().setActive(true);
}

}  // namespace

void UiManager::FncBtnPress(eng::Transform& node) {
    const std::string& name = node.gameObject().name();
    // Names are compared exactly, so renaming a button object in the scene disconnects it.
    if (name == "next")
        ShowNextVehicle();
    else if (name == "previous")
        ShowPrevVehicle();
    else if (name == "Btn_RateUs")
        engine().app().openUrl(ProductData::LinkRateUs);
    else if (name == "Btn_MoreGames")
        engine().app().openUrl(ProductData::LinkMoreGames);
    else if (name == "Quit")
        engine().app().quit();
    // The classic garage's names and any other: nothing.
}

void UiManager::ShowNextVehicle() {
    ShowroomPlatformRotate::NextOrPrevious = "Next";
    markTabs(ClsUi.ClsTexts);
    ShowroomPlatformRotate::goDown = true;
    // Stepping forward means there is a car behind, so the opposite button becomes usable again.
    show(ClsUi.ClsButtons.PrevVehicle);
}

void UiManager::ShowPrevVehicle() {
    ShowroomPlatformRotate::NextOrPrevious = "Previous";
    markTabs(ClsUi.ClsTexts);
    ShowroomPlatformRotate::goDown = true;
    show(ClsUi.ClsButtons.NextVehicle);
}

void UiManager::FncFirstGameRun() {
    // Without a current engine there is no preference store, and the call does nothing.
    if (eng::Engine* engine = eng::Engine::current()) FirstRunValues::Write(engine->prefs());
}
