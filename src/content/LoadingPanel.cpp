/*
 * Builds the loading overlay on one host object that carries both the canvas and the SceneLoader,
 * and hands the loader the panel, whose child text shows and hides with it.
 */
#include "content/LoadingPanel.h"

#include "content/ObjectBuilder.h"
#include "platform/ui/Canvas.h"
#include "shell/SceneLoader.h"

namespace content {

void LoadingPanel::build(eng::Engine& engine) {
    ObjectBuilder host(engine, "SceneLoader");
    auto& canvas = host.add<eng::Canvas>();
    canvas.setReferenceResolution(eng::Vec2(1280, 720));
    // Above the menu canvas, which uses 10.
    canvas.setSortOrder(50);
    ObjectBuilder panel = host.child("LoadingPanel").stretch().image(eng::Color(0.03f, 0.04f, 0.07f, 1));
    panel.child("Text").rect(eng::Vec2(0.5f), eng::Vec2(0.5f), eng::Vec2(0), eng::Vec2(600, 80))
        .label("LOADING...", 44, eng::Color::rgba8(218, 184, 42));
    host.add<SceneLoader>().loadingPanel = &panel.object();
}

}  // namespace content
