/*
 * Handles one step back per key release. An open purchase pop-up is checked first and absorbs the
 * key; after that the garage is tested before the level selection, and only the first active one
 * is left.
 */
#include "classic_menus/MenuBackButonHandler.h"

#include "classic_menus/carSelection.h"
#include "data/IfPresent.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

void MenuBackButonHandler::onStart() { engine().log().info(gameObject().name()); }

void MenuBackButonHandler::onUpdate() {
    if (!engine().input().backKeyUp()) return;
    if (buyPopUpObj && buyPopUpObj->activeInHierarchy()) return;
    if (carSelectObj && carSelectObj->activeInHierarchy()) {
        setActive(menuObj, true);
        setActive(carSelectObj, false);
    } else if (levelSelectObj && levelSelectObj->activeInHierarchy()) {
        setActive(carSelectObj, true);
        carSelection::canRenderGUI = true;
        setActive(levelSelectObj, false);
    }
}
