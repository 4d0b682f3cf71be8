#pragma once
#include "platform/core/Component.h"

// Which catalogue car a classic run drives: the one the classic garage shows
// (carSelection::carIndex). Placed after the settings host, which loads the
// catalogue as it is created, this swaps the catalogue's selection for the
// garage's car in a level built for a classic run, and in the menu scene
// gives the catalogue its own selection back (kept in
// levelSelection::panelCarIndex meanwhile). Placed before the settings host
// in a classic level, it puts the catalogue's selection back before each of
// the host's saves (focus lost, quit, the level's end), so a classic run never
// stores the garage's car as the catalogue's.
class ClassicRunCar : public eng::Component {
public:
    enum class Role { DriveTheGaragesCar, GiveTheSelectionBack, KeepTheSelectionSaved };
    Role role = Role::DriveTheGaragesCar;

    void onCreate() override;
    void onFocusChanged(bool hasFocus) override;
    void onQuit() override;
    void onDestroy() override;

private:
    void putBack();
};
