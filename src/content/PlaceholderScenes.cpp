/*
 * Builds two simple scenes, each with a camera clearing to a plain colour, one line of white text
 * and a SceneAutoLoader given the first level's name and a delay. Both go through one shared
 * helper; the menu also creates the settings host before it.
 */
#include "content/PlaceholderScenes.h"

#include <string>

#include "content/ObjectBuilder.h"
#include "content/SceneAutoLoader.h"
#include "data/MainManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"

namespace content {

namespace {

void screen(eng::Engine& engine, const std::string& text, const eng::Color& background) {
    engine.render().settings() = eng::RenderSettings{};  // no fog or ambient left over from a level
    ObjectBuilder camera(engine, "Main Camera");
    camera.tag("MainCamera");
    auto& c = camera.add<eng::Camera>();
    // Nothing else is drawn behind the text, so the clear colour is the whole background.
    c.clearFlags = eng::CameraClearFlags::SolidColor;
    c.clearColor = background;
    ObjectBuilder canvas(engine, "Canvas");
    canvas.add<eng::Canvas>();
    // The label is stretched over the canvas, and its default alignment then centres the text on
    // the screen.
    canvas.child("Note").stretch().label(text, 40, eng::Color(1, 1, 1, 1));
}

}  // namespace

void PlaceholderScenes::splash(eng::Engine& engine) {
    screen(engine, "OVERTAKE", eng::Color(0.05f, 0.06f, 0.1f));
    ObjectBuilder(engine, "SplashLoader").add<SceneAutoLoader>(firstLevel, splashSeconds);
}

void PlaceholderScenes::mainMenu(eng::Engine& engine) {
    // The settings host saves the catalogue and settings as in every scene.
    ObjectBuilder settings(engine, "MainManager");
    MainManager::addTo(settings.object());
    screen(engine, "Main menu coming soon - driving on to the highway...", eng::Color(0.08f, 0.1f, 0.16f));
    ObjectBuilder(engine, "MenuLoader").add<SceneAutoLoader>(firstLevel, menuSeconds);
}

}  // namespace content
