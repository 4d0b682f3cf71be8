#include "menu_screens/GoEnableDisableHandler.h"

void GoEnableDisableHandler::FncEnableDisableGos(const ClassEnableDisableGos& lists) {
    for (const auto& o : lists.EnableGos)
        if (o) o->setActive(true);
    for (const auto& o : lists.DisableGos)
        if (o) o->setActive(false);
}
