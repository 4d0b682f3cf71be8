#pragma once
#include "platform/core/Component.h"

// Which catalogue car a classic run drives: the one the classic garage shows
// (carSelection::carIndex). Placed after the settings host, which loads the
// catalogue as it is created, this swaps the catalogue's selection for the
// garage's car in a level built for a classic run, and in the menu scene
// gives the catalogue its own selection back (kept in
// levelSelection::panelCarIndex meanwhile).
class ClassicRunCar : public eng::Component {
public:
    enum class Role { DriveTheGaragesCar, GiveTheSelectionBack };
    Role role = Role::DriveTheGaragesCar;

    void onCreate() override;
};
