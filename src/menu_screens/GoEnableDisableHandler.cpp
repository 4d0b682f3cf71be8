/*
 * Switches two lists of objects on and off, for handlers and buttons alike.
 */
#include "menu_screens/GoEnableDisableHandler.h"

#include "data/IfPresent.h"

void GoEnableDisableHandler::FncEnableDisableGos(const ClassEnableDisableGos& lists) {
    for (const auto& o : lists.EnableGos) setActive(o, true);
    for (const auto& o : lists.DisableGos) setActive(o, false);
}
