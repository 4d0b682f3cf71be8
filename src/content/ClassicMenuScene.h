#pragma once
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

class UiMainMenu;

namespace content {

class ContentLibrary;

// The classic generation of the menu scene: 3D-object screens (main menu,
// garage, purchase pop-up, free-coins offer and coin store, level selection,
// loading spinner) under "ClassicMenus", seen and tapped through their own
// camera, over the same showroom cars as the panel menu. Only one generation
// shows: the saved choice picks it, and the panel main menu's "Classic
// garage" button and the classic main menu's "panelMenu" switch between them.
class ClassicMenuScene {
public:
    // Where the classic screens hang: far below the showroom, out of its view.
    static constexpr float depthBelow = -500;

    // `models` are the showroom cars in car order, `platform` the lift, `orbit`
    // the main camera the classic menus turn around the cars.
    static void build(eng::Engine& engine, ContentLibrary& lib, const std::vector<eng::GameObject*>& models,
                      eng::GameObject& platform, eng::GameObject& mainCamera, UiMainMenu& panelMenu, bool classic);
};

}  // namespace content
