/*
 * Polls the keyboard on each update and writes a fixed total over the stored coins.
 */
#include "shell/ScManager.h"

#include "data/Prefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

void ScManager::onUpdate() {
    const eng::Input& input = engine().input();
    // Both modifiers may stay held, but R counts only as it goes down.
    if (input.getKey(eng::Key::LeftControl) && input.getKey(eng::Key::LeftShift) && input.getKeyDown(eng::Key::R)) {
        engine().prefs().setInt(Prefs::TotalCoins, 10000000);
        engine().log().info("10,000,000 coins given.");
    }
}
