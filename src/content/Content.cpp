/*
 * Registers the game's templates, textures and scenes with the engine at start-up. Templates and
 * scene builders share one material library, and the scenes are only described here: their
 * callbacks build them later. The order in which scenes are added fixes their build indices, so
 * the levels must follow the splash and the menu.
 */
#include "content/Content.h"

#include <memory>

#include "content/AdPlacements.h"
#include "content/Catalogue.h"
#include "content/ContentLibrary.h"
#include "content/Classic3DUi.h"
#include "content/ContentTextures.h"
#include "content/LevelBuilder.h"
#include "content/LevelTheme.h"
#include "content/MenuScene.h"
#include "content/PlayerCars.h"
#include "content/RunTemplates.h"
#include "content/TrafficCars.h"
#include "platform/core/BackgroundWork.h"
#include "platform/engine/Engine.h"

namespace content {

// Built on the first call from the same theme table that registerContent walks, so entry 0 here is
// build index 2.
const std::vector<std::string>& levelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& t : LevelThemes::all()) out.push_back(t.name);
        return out;
    }();
    return names;
}

}  // namespace content

void registerContent(eng::Engine& engine) {
    using namespace content;
    // The sounds are synthesized beside the rest of the start-up (without
    // threads, when first needed: off the first frame's path).
    if (eng::hasThreads) ClipLibrary::prepare();
    // Shared ownership matters: the scene callbacks copy this pointer and keep the library alive
    // after registration returns.
    auto library = std::make_shared<ContentLibrary>();
    ContentTextures::registerAll();
    Classic3DUi::registerTextures();

    // The menu callback takes its own copy, since this local is gone by the time the menu is
    // built.
    const Catalogue catalogue = Catalogue::read(engine);
    for (const auto& car : catalogue.cars) library->playerCarPaths.push_back(car.templatePath);
    PlayerCars::registerTemplates(engine, library, catalogue);
    TrafficCars::registerTemplates(engine, library);
    RunTemplates::registerTemplates(engine, library);
    AdPlacements::registerTemplates(engine, catalogue);

    engine.scenes().add("Splash", [](eng::Engine& e) { MenuScene::buildSplash(e); });
    engine.scenes().addInSteps("MainMenu", [library, catalogue](eng::Engine& e, eng::SceneSteps& steps) {
        MenuScene::buildMenu(e, library, catalogue, steps);
        // Queued after the menu's own steps.
        steps.add([&e] { AdPlacements::placeInMenu(e); });
    });
    for (const auto& theme : LevelThemes::all()) {
        const LevelTheme* t = &theme;  // the table lives for the whole program
        engine.scenes().addInSteps(theme.name, [t, library](eng::Engine& e, eng::SceneSteps& steps) {
            LevelBuilder::build(e, *t, library, steps);
            steps.add([&e] { AdPlacements::placeInLevel(e); });
        });
    }
}
