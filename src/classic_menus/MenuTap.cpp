/*
 * Casts a ray from a menu camera to find the object under a screen point, and swaps button
 * textures by index. Both parts accept missing references, so callers need not check first.
 */
#include "classic_menus/MenuTap.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

eng::GameObject* MenuTap::hit(const eng::Ref<eng::Camera>& camera, const eng::Vec2& screenPoint) {
    // A disabled camera gives no hit, so a menu whose camera is off takes no taps.
    if (!camera || !camera->isActiveAndEnabled()) return nullptr;
    const eng::Ray ray = camera->screenPointToRay(screenPoint);
    const auto found = camera->engine().physics().raycast(ray, reach);
    if (!found || !found->object) return nullptr;
    return found->object.get();
}

void MenuTap::setTexture(const eng::Ref<eng::Renderer>& renderer, const std::vector<std::string>& textures,
                         std::size_t index) {
    if (!renderer || index >= textures.size()) return;
    const std::shared_ptr<eng::Material>& m = renderer->material();
    // Comparing first avoids setting a texture that is already in place, as MainMenu asks for the
    // same one on every frame without a press.
    if (m && m->mainTexture() != textures[index]) m->setMainTexture(textures[index]);
}

void MenuTap::setTextures(const std::vector<eng::Ref<eng::Renderer>>& renderers,
                          const std::vector<std::string>& textures, std::size_t index) {
    for (const auto& r : renderers) setTexture(r, textures, index);
}
