/*
 * Advances two texture offsets by rate times frame time, then writes them into one material of the
 * renderer. Pointers to the material's offset slots are kept in slots_, so the lookup by name runs
 * only after a change.
 */
#include "run/uvscro.h"

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

// The offsets advance even while the renderer is off, so the scroll is where
// it would have been when the renderer comes back.
void uvscro::onLateUpdate() {
    const float dt = engine().time().deltaTime();
    uvOffset += uvAnimationRate * dt;
    uvOffset2 += uvAnimationRate2 * dt;
    eng::Renderer* renderer = gameObject().getComponent<eng::Renderer>();
    if (!renderer || !renderer->enabled()) return;
    const std::vector<std::shared_ptr<eng::Material>>& materials = renderer->materials();
    if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= materials.size()) return;
    const std::shared_ptr<eng::Material>& material = materials[static_cast<std::size_t>(materialIndex)];
    // The raw pointer alone could match a new material allocated at a freed one's address, so
    // expired() is tested too. The slot pointers point into the material and must not outlive it.
    if (material.get() != slots_.raw || slots_.material.expired() || slots_.name != textureName ||
        slots_.name2 != textureName2) {
        slots_.material = material;
        slots_.raw = material.get();
        slots_.name = textureName;
        slots_.name2 = textureName2;
        slots_.offset = &material->textureOffsetSlot(textureName);
        slots_.offset2 = &material->textureOffsetSlot(textureName2);
    }
    *slots_.offset = uvOffset;
    *slots_.offset2 = uvOffset2;
}
