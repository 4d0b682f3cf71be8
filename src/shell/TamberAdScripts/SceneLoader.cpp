/*
 * Turns requests from buttons, from other code or from its own start into loads by build index.
 * Immediate loads go straight to the scene manager, while background loads run in a routine that
 * copies the progress to the bar and slider every frame. Instance() finds or creates a loader for
 * callers that hold none. The next and previous rules both work from the active scene's index.
 */
#include "shell/TamberAdScripts/SceneLoader.h"

#include <algorithm>
#include <memory>

#include "data/IfPresent.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace TamberAdScripts {

eng::Ref<SceneLoader> SceneLoader::instance;

void SceneLoader::ResetStatics() { instance.reset(); }

namespace {
// The initialiser does the registering, so that ResetStatics can be run by the registry; the
// constant's value is not used.
[[maybe_unused]] const bool kResetRegistered =
    eng::ClassStateRegistry::add("TamberAdScripts::SceneLoader", &SceneLoader::ResetStatics);
}  // namespace

namespace {
constexpr int firstLevelIndex = 2;
}

SceneLoader* SceneLoader::Instance() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return nullptr;
    // The current scene first, so a loader of an earlier scene is never used.
    SceneLoader* found = engine->findObjectOfType<SceneLoader>();
    if (!found) {
        eng::GameObject* made = engine->instantiate("SceneLoader");
        if (!made) return nullptr;
        found = made->getComponentInChildren<SceneLoader>(true);
        if (!found) {
            engine->log().error("Template \"SceneLoader\" has no index-based scene loader");
            return nullptr;
        }
    }
    // Only records the result: the next call searches the scene again instead of trusting this
    // reference.
    instance = found;
    return found;
}

void SceneLoader::onStart() {
    if (!AutoLoad) return;
    showCanvas(true);
    if (LoadNextScene) TargetSceneId = engine().scenes().activeIndex() + 1;
    if (SceneLoadDelay > 0)
        startRoutine(DelayedLoad());
    else
        FncLoadScene(TargetSceneId, SyncLoad);
}

eng::Routine SceneLoader::DelayedLoad() {
    // The delay and the target are read from the fields, the target only after the wait has ended.
    co_await eng::wait(SceneLoadDelay);
    FncLoadScene(TargetSceneId, SyncLoad);
}

void SceneLoader::FncLoadScene(int id) { engine().scenes().load(id); }

void SceneLoader::FncLoadScene(int id, bool syncLoad) {
    if (syncLoad) {
        startRoutine(LoadInBackground(id));
        return;
    }
    showCanvas(false);
    engine().scenes().load(id);
}

eng::Routine SceneLoader::LoadInBackground(int id) {
    std::shared_ptr<eng::AsyncLoad> op = engine().scenes().loadAsync(id);
    if (!op) co_return;
    while (!op->isDone) {
        // Dividing by 0.9 makes the bar full at a raw progress of 0.9: 0.45 shows as 0.5, and 1.0
        // gives 1.11, which the clamp cuts to 1.
        progress_ = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        // Bar and slider are each optional; progress() works without them.
        if (ImgBarFg) ImgBarFg->setFillAmount(progress_);
        if (SdrProgressBar) SdrProgressBar->setValue(progress_);
        co_await eng::nextFrame();
    }
}

void SceneLoader::UiLoadScene(EnumSceneLoadingMethods loadMethod, int sceneId) {
    showCanvas(true);
    int index = 0;
    switch (loadMethod) {
        case EnumSceneLoadingMethods::FncLoadScene: index = sceneId; break;
        case EnumSceneLoadingMethods::FncRestartScene: index = engine().scenes().activeIndex(); break;
        case EnumSceneLoadingMethods::FncLoadNextScene: index = nextIndex(); break;
        case EnumSceneLoadingMethods::FncLoadPrevScene: index = prevIndex(); break;
        // None and unlisted values leave before any load, with the canvas already shown.
        default: return;
    }
    FncLoadScene(index, true);
}

void SceneLoader::FncRestartScene() { engine().scenes().load(engine().scenes().activeIndex()); }
void SceneLoader::FncLoadNextScene() { engine().scenes().load(nextIndex()); }
void SceneLoader::FncLoadPrevScene() { engine().scenes().load(prevIndex()); }

int SceneLoader::nextIndex() {
    const int next = engine().scenes().activeIndex() + 1;
    // With 6 scenes, active index 3 gives 4, while 5 gives 6, which is out of range and becomes 2.
    return next < engine().scenes().sceneCount() ? next : firstLevelIndex;
}

int SceneLoader::prevIndex() {
    const int prev = engine().scenes().activeIndex() - 1;
    // From index 4 this gives 3; from 2, 1 or 0 the result would fall below the first level, so it
    // stays at 2.
    return prev >= firstLevelIndex ? prev : firstLevelIndex;
}

void SceneLoader::showCanvas(bool on) {
    setActive(CnvLoading, on);
}

}  // namespace TamberAdScripts
