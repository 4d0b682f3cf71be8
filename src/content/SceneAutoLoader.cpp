/*
 * Loads `sceneName` once `delay` seconds have passed since the start; the timer finds LoadNow by
 * the name exposed in the constructor, so the strings must match.
 */
#include "content/SceneAutoLoader.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace content {

SceneAutoLoader::SceneAutoLoader() { expose("LoadNow", [this] { LoadNow(); }); }

SceneAutoLoader::SceneAutoLoader(std::string scene, float seconds) : SceneAutoLoader() {
    sceneName = std::move(scene);
    delay = seconds;
}

void SceneAutoLoader::onStart() { invoke("LoadNow", delay); }

void SceneAutoLoader::LoadNow() { engine().scenes().load(sceneName); }

}  // namespace content
