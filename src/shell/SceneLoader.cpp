/*
 * Runs a named background load as a routine and keeps its handle for progress displays.
 */
#include "shell/SceneLoader.h"

#include <utility>

#include "data/IfPresent.h"
#include "platform/engine/Engine.h"

void SceneLoader::onStart() {
    setActive(loadingPanel, false);
}

void SceneLoader::LoadScene(const std::string& sceneName) { startRoutine(LoadSceneRoutine(sceneName)); }

// Takes the name by value, because the routine can outlive the caller's string.
eng::Routine SceneLoader::LoadSceneRoutine(std::string sceneName) {
    std::shared_ptr<eng::AsyncLoad> op = engine().scenes().loadAsync(sceneName);
    // Leaving here keeps the panel hidden when no load began.
    if (!op) co_return;
    load_ = op;
    setActive(loadingPanel, true);
    while (!op->isDone) co_await eng::nextFrame();
}
