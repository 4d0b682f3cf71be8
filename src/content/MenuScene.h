#pragma once
#include <memory>

namespace eng {
class Engine;
class SceneSteps;
}

namespace content {

class ContentLibrary;
struct Catalogue;

// The two scenes before a run: the splash with the game's logo (build index
// 0) and the menu scene "MainMenu" (build index 1): the lit showroom with the
// fourteen catalogue cars on the lift, the panel menu over it, the scene
// loader and its loading panel, the settings host and the audio applier.
class MenuScene {
public:
    // The platform's rest height; it sinks to about 10.2 when the car changes.
    static constexpr float platformRestHeight = 14.2603f;

    static void buildSplash(eng::Engine& engine);
    // The showroom's cars and the loader come in later steps.
    static void buildMenu(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library,
                          const Catalogue& catalogue, eng::SceneSteps& steps);
};

}  // namespace content
