/*
 * Swaps SO_PlayerVehicles' CurVehicleId around a classic run, with levelSelection::panelCarIndex
 * holding the displaced value and -1 meaning none is held. The role decides which callbacks act.
 */
#include "run_ui/ClassicRunCar.h"

#include "classic_menus/carSelection.h"
#include "classic_menus/levelSelection.h"
#include "data/SO_PlayerVehicles.h"

// Leaves panelCarIndex set, so focus loss, quit and destruction can each call this with the same
// result.
void ClassicRunCar::putBack() {
    if (role != Role::KeepTheSelectionSaved || levelSelection::panelCarIndex < 0) return;
    if (SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance()) vehicles->CurVehicleId = levelSelection::panelCarIndex;
}

void ClassicRunCar::onFocusChanged(bool hasFocus) {
    if (!hasFocus) putBack();
}

void ClassicRunCar::onQuit() { putBack(); }

void ClassicRunCar::onDestroy() { putBack(); }

void ClassicRunCar::onCreate() {
    SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance();
    if (!vehicles || role == Role::KeepTheSelectionSaved) return;
    if (role == Role::GiveTheSelectionBack) {
        if (levelSelection::panelCarIndex >= 0) vehicles->CurVehicleId = levelSelection::panelCarIndex;
        levelSelection::panelCarIndex = -1;
        return;
    }
    const int car = carSelection::carIndex;
    if (!levelSelection::classicRun || car < 0 || static_cast<std::size_t>(car) >= vehicles->ClsCars.size()) return;
    // Saved only when nothing is held: with 5 saved and garage car 2 selected, a second classic
    // level must not replace the 5 with 2.
    if (levelSelection::panelCarIndex < 0) levelSelection::panelCarIndex = vehicles->CurVehicleId;
    vehicles->CurVehicleId = car;
}
