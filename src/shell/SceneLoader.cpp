#include "shell/SceneLoader.h"

#include <utility>

#include "platform/engine/Engine.h"

void SceneLoader::onStart() {
    if (loadingPanel) loadingPanel->setActive(false);
}

void SceneLoader::LoadScene(const std::string& sceneName) { startRoutine(LoadSceneRoutine(sceneName)); }

eng::Routine SceneLoader::LoadSceneRoutine(std::string sceneName) {
    std::shared_ptr<eng::AsyncLoad> op = engine().scenes().loadAsync(sceneName);
    if (!op) co_return;
    load_ = op;
    if (loadingPanel) loadingPanel->setActive(true);
    while (!op->isDone) co_await eng::nextFrame();
}
