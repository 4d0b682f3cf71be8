#pragma once
#include <string>

#include "content/ObjectBuilder.h"
#include "platform/core/Math.h"
#include "platform/render/TextMesh.h"

namespace eng {
class Camera;
class MeshRenderer;
}  // namespace eng

class MenuKeyFocus;

namespace content {

class ContentLibrary;

// The classic screens' colours, shared by the menus and the run screen.
namespace classic_palette {
inline constexpr eng::Color kPlate(0.2f, 0.28f, 0.42f);
inline constexpr eng::Color kAccent(0.9f, 0.42f, 0.1f);
inline constexpr eng::Color kGold = eng::Color::rgba8(218, 184, 42);
inline constexpr eng::Color kWhite(1, 1, 1, 1);
inline constexpr eng::Color kDim(0.75f, 0.8f, 0.88f, 1);
}  // namespace classic_palette

// Building blocks of the classic screens, which are 3D objects before an
// orthographic camera of their own (far below the world, on their own layer)
// rather than interface panels: plates with a collider named after the
// action, 3D texts, and the textures the buttons and stat bars show.
class Classic3DUi {
public:
    static constexpr int layer = 5;
    static constexpr float halfHeight = 5;  // the camera shows 10 units top to bottom
    // Texture names: a button's normal and pressed looks, the stat bars.
    static constexpr const char* buttonTexture = "classic_button";
    static constexpr const char* pressedTexture = "classic_button_pressed";
    static constexpr const char* barEmpty = "classic_bar_empty";
    static constexpr const char* barFull = "classic_bar_full";

    static void registerTextures();

    // The camera the screens under `parent` are seen and tapped through (20
    // units before it, looking along +z), drawn over the scene's main camera.
    static eng::Camera& camera(ObjectBuilder& parent, const std::string& name);

    struct Plate {
        ObjectBuilder object;
        eng::MeshRenderer* face = nullptr;
        eng::TextMesh* caption = nullptr;
    };
    // A button at `at` (units, z toward the camera negative) of `size`, with a
    // collider of that size and an optional caption.
    static Plate button(ObjectBuilder& parent, const std::string& name, const eng::Vec3& at, const eng::Vec2& size,
                        const std::string& caption, const eng::Color& color, ContentLibrary& lib,
                        float captionHeight = 0.34f);
    // A plate without a collider (a backdrop or a swatch).
    static eng::MeshRenderer& plate(ObjectBuilder& object, const eng::Vec2& size, const eng::Color& color,
                                    ContentLibrary& lib, const std::string& texture = buttonTexture);
    // Keyboard and pad focus over the buttons under `parent`, seen through
    // `camera`: a white rim behind the focused button with a dark gap between
    // them, so it reads on a white button too (both plates under `parent`).
    static MenuKeyFocus& keyFocus(ObjectBuilder& parent, eng::Camera& camera, ContentLibrary& lib);
    // A 3D text `height` units tall per line.
    static eng::TextMesh& text(ObjectBuilder& parent, const std::string& name, const eng::Vec3& at, float height,
                               const std::string& initial, const eng::Color& color,
                               eng::TextAnchor anchor = eng::TextAnchor::MiddleCenter);
};

}  // namespace content
