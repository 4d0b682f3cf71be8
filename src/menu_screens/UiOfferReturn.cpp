/*
 * Passes the panel's disabling on to the linked selection, if any.
 */
#include "menu_screens/UiOfferReturn.h"

#include "menu_screens/UiVehicleSelection.h"

void UiOfferReturn::onDisable() {
    if (UiVehicleSelection* s = selection.get()) s->FncOfferClosed();
}
