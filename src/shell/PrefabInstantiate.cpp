/*
 * Creates the template's object once at start, adds its lightmap record to the listed ones and
 * hands the whole list to LightmapStore.
 */
#include "shell/PrefabInstantiate.h"

#include "platform/engine/Engine.h"
#include "shell/LightmapRecord.h"
#include "shell/LightmapStore.h"

void PrefabInstantiate::onStart() {
    if (!GoToInstantiate) {
        engine().log().error("PrefabInstantiate on \"" + gameObject().name() + "\" has no template");
        return;
    }
    eng::GameObject* made = engine().instantiate(GoToInstantiate);
    if (!made) return;
    if (auto* record = made->getComponent<LightmapRecord>())
        Loaders.emplace_back(record);
    else
        engine().log().error("Template \"" + GoToInstantiate->name + "\" has no lightmap record");
    // Runs even without a new record, so the ones already listed are still applied.
    LightmapStore::Load(Loaders);
}
