/*
 * Keeps one shared list of lightmaps and writes the placement held in records into the materials
 * of their renderers. Entries refer to the list by index, so it must be filled before records are
 * loaded. The reset empties it and is registered during static initialisation.
 */
#include "shell/LightmapStore.h"

#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shell/LightmapRecord.h"

std::vector<std::string> LightmapStore::lightmaps;

void LightmapStore::ResetStatics() { lightmaps.clear(); }

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("LightmapStore", &LightmapStore::ResetStatics);
}  // namespace

void LightmapStore::Load(const std::vector<eng::Ref<LightmapRecord>>& records) {
    eng::Engine* engine = eng::Engine::current();
    for (const eng::Ref<LightmapRecord>& record : records) {
        if (!record) continue;
        for (const LightmapRecord::Entry& e : record->entries) {
            eng::Renderer* renderer = e.renderer.get();
            if (!renderer) continue;
            // An entry left at the default -1 ends here too. With 3 lightmaps, indices 0 to 2
            // pass; 3 is logged if an engine is current, and the remaining entries still load.
            if (e.lightmapIndex < 0 || e.lightmapIndex >= static_cast<int>(lightmaps.size())) {
                if (engine)
                    engine->log().error("Lightmap " + std::to_string(e.lightmapIndex) + " of \"" +
                                        renderer->gameObject().name() + "\" is not in the store (" +
                                        std::to_string(lightmaps.size()) + " lightmaps)");
                continue;
            }
            for (const auto& material : renderer->materials()) {
                material->setTexture(lightmapProperty, lightmaps[static_cast<std::size_t>(e.lightmapIndex)]);
                // A scaleOffset of (0.5, 0.5, 0.25, 0) gives scale (0.5, 0.5) and offset (0.25,
                // 0).
                material->setTextureScale(lightmapProperty, eng::Vec2(e.scaleOffset.x, e.scaleOffset.y));
                material->setTextureOffset(lightmapProperty, eng::Vec2(e.scaleOffset.z, e.scaleOffset.w));
            }
        }
    }
}
