#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
class Renderer;
}  // namespace eng

// How the 3D-object menus read a tap: a ray from the menu's camera through
// the screen point, up to 500 units; the name of the object hit picks the
// action. Also the two-texture look of their buttons.
class MenuTap {
public:
    static constexpr float reach = 500;

    // The object whose collider the ray meets first; nullptr when it meets
    // none or there is no camera.
    static eng::GameObject* hit(const eng::Ref<eng::Camera>& camera, const eng::Vec2& screenPoint);
    // Puts texture `index` of `textures` on the renderer's material (nothing
    // when either is missing).
    static void setTexture(const eng::Ref<eng::Renderer>& renderer, const std::vector<std::string>& textures,
                           std::size_t index);
    static void setTextures(const std::vector<eng::Ref<eng::Renderer>>& renderers,
                            const std::vector<std::string>& textures, std::size_t index);
};
