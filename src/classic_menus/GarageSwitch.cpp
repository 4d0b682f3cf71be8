/*
 * Stores the menu choice as 0 or 1 in the preferences and then loads the menu scene, through the
 * scene loader when one exists and directly otherwise. A release that ends a drag is ignored, so
 * only a tap on the back button returns to the panel menu.
 */
#include "classic_menus/GarageSwitch.h"

#include "classic_menus/MenuTap.h"
#include "classic_menus/MouseDrag.h"
#include "data/Prefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "shell/SceneLoader.h"

bool GarageSwitch::ClassicChosen(const eng::PrefStore& prefs) { return prefs.getInt(Prefs::ClassicGarage, 0) == 1; }

void GarageSwitch::Choose(eng::Engine& engine, bool classic) {
    engine.prefs().setInt(Prefs::ClassicGarage, classic ? 1 : 0);
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene("MainMenu");
    else engine.scenes().load("MainMenu");
}

void GarageSwitch::onUpdate() {
    const eng::Input& in = engine().input();
    if (!in.pointerUp() || MouseDrag::isDrag) return;
    if (eng::GameObject* hit = MenuTap::hit(uiCamera, in.pointerPosition()); hit && hit->name() == backButton)
        Choose(engine(), false);
}
