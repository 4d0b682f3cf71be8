/*
 * Starts one routine that waits, then reads levelSelection::levelName and loads the scene it
 * names.
 */
#include "shell/LoadingSpin.h"

#include "classic_menus/levelSelection.h"
#include "platform/engine/Engine.h"

void LoadingSpin::onStart() { startRoutine(LoadAfterWait()); }

eng::Routine LoadingSpin::LoadAfterWait() {
    co_await eng::wait(3.0);
    engine().scenes().load(levelSelection::levelName);
}
