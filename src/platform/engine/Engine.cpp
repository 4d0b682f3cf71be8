#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/system/AppServices.h"
#include "platform/ads_sdk/AdService.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Ui.h"

namespace eng {

// The background load being built: its steps and the render settings its
// builder set, which apply when it becomes the active scene.
struct Engine::StagedBuild {
    std::shared_ptr<AsyncLoad> load;
    int index = -1;
    bool begun = false;
    SceneSteps steps;
    std::size_t done = 0;  // steps run
    int frame = 0;         // frames of building so far
    RenderSettings settings;
    // A background build takes this many frames, whatever its size, so a
    // load's timing does not depend on how its scene is cut into steps.
    static constexpr int frames = 3;
};

namespace {
// The engine that class-wide accessors of the game reach. Set by the newest
// live engine and restored when it goes away.
Engine* currentEngine = nullptr;
}  // namespace

Engine* Engine::current() { return currentEngine; }

Engine::Engine(EngineConfig config)
    : random_(config.seed), resources_(log_), scenes_(log_), prefs_(std::move(config.prefs)) {
    previousCurrent_ = currentEngine;
    currentEngine = this;
    if (config.logToStderr) log_.setSink(Log::stderrSink());
    if (!prefs_) prefs_ = std::make_unique<MemoryPrefStore>();
    resources_.setDataDirectories(Resources::defaultDataDirectories());
    physics_ = std::make_unique<Physics>(*this);
    tweens_ = std::make_unique<TweenService>(*this);
    input_ = std::make_unique<Input>(*this);
    audio_ = std::make_unique<Audio>(*this);
    render_ = std::make_unique<RenderWorld>(*this);
    ui_ = std::make_unique<Ui>(*this);
    app_ = std::make_unique<AppServices>(*this);
    ads_ = std::make_unique<AdService>(*this);
}

Engine::~Engine() {
    // Objects go first (their hooks may still reach services), then services.
    destroyEverything();
    ads_.reset();
    ui_.reset();
    render_.reset();
    audio_.reset();
    input_.reset();
    tweens_.reset();
    physics_.reset();
    currentEngine = previousCurrent_;
}

void Engine::setPrefs(std::unique_ptr<PrefStore> prefs) {
    prefs_ = prefs ? std::move(prefs) : std::make_unique<MemoryPrefStore>();
}

// Reached from objects and components, which know only their world.
Engine& GameObject::engine() const { return static_cast<Engine&>(*world_); }
Engine& Component::engine() const { return static_cast<Engine&>(*world_); }

// ---------------------------------------------------------------- the frame's services

void Engine::frameBegins() {
    input_->beginFrame(time_.unscaledDeltaTime());
    ui_->processInput();
    ads_->update(time_.unscaledDeltaTime());
}

void Engine::fixedStepEnds() { physics_->step(time_.fixedDeltaTime()); }

void Engine::routinesDone() { tweens_->update(time_.deltaTime(), time_.unscaledDeltaTime()); }

void Engine::destroysDone() {
    if (auto due = scenes_.takeDueLoad())
        activateScene(*due);
    else
        advanceBackgroundLoad();
}

void Engine::frameEnds() {
    render_->updateVisibility();
    audio_->update();
    render_->draw();
    ui_->guiPass();
    input_->endFrame();
}

// ---------------------------------------------------------------- templates

GameObject* Engine::instantiate(const PrefabRef& prefab, GameObject* parent) {
    return instantiatePlaced(prefab, parent, nullptr, nullptr);
}

GameObject* Engine::instantiate(const PrefabRef& prefab, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
    return instantiatePlaced(prefab, parent, &position, &rotation);
}

GameObject* Engine::instantiatePlaced(const PrefabRef& prefab, GameObject* parent, const Vec3* position,
                                      const Quat* rotation) {
    if (!prefab) {
        log_.error("instantiate: empty template");
        return nullptr;
    }
    GameObject* root = nullptr;
    // The pose is set inside the build, so the copy's hooks already see it.
    build([&] {
        root = &createObject(prefab->name, parent);
        if (prefab->build) prefab->build(*root);
        root->setName(prefab->name + "(Clone)");
        if (position) root->transform().setPosition(*position);
        if (rotation) root->transform().setRotation(*rotation);
    });
    return root && root->alive() ? root : nullptr;
}

GameObject* Engine::instantiate(const std::string& prefabPath) {
    auto p = resources_.prefab(prefabPath);
    return p ? instantiate(p) : nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::unloadActiveScene() {
    const std::string name = activeScene().name();
    const int index = activeScene().buildIndex();
    destroyActiveScene();
    if (index >= 0) scenes_.notify(false, name, index);
}

void Engine::activateScene(int index) {
    const SceneManager::Entry* e = scenes_.entry(index);
    if (!e) return;
    unloadActiveScene();
    replaceActiveScene(e->name, e->index);
    scenes_.setActive(e->name, e->index);
    auto builder = e->build;
    const std::string name = e->name;
    build([&] {
        SceneSteps steps;
        if (builder) builder(*this, steps);
        for (std::size_t i = 0; i < steps.size(); ++i) steps.run(i);
    });
    scenes_.notify(true, name, index);
}

void Engine::runStaged(const std::function<void()>& fn) {
    // The old scene keeps its render settings until the new one is active.
    RenderSettings kept = render_->settings();
    render_->settings() = staged_->settings;
    buildStaged(fn);
    staged_->settings = render_->settings();
    render_->settings() = kept;
}

void Engine::advanceBackgroundLoad() {
    std::shared_ptr<AsyncLoad> op = scenes_.backgroundLoad();
    if (!op) return;
    if (!staged_ || staged_->load != op) {
        staged_ = std::make_unique<StagedBuild>();
        staged_->load = op;
        staged_->index = op->buildIndex;
        staged_->settings = render_->settings();
    }
    StagedBuild& s = *staged_;
    if (s.frame >= StagedBuild::frames) {
        if (op->allowSceneActivation) activateBackgroundLoad();
        return;
    }
    // The build is spread evenly over its frames: the builder first, then
    // the steps, each frame ending with its share done.
    ++s.frame;
    if (!s.begun) {
        s.begun = true;
        const SceneManager::Entry* e = scenes_.entry(s.index);
        auto builder = e ? e->build : SceneManager::StepBuilder{};
        runStaged([&] {
            if (builder) builder(*this, staged_->steps);
        });
    }
    const auto frames = static_cast<std::size_t>(StagedBuild::frames);
    const auto frame = static_cast<std::size_t>(s.frame);
    for (;;) {
        const std::size_t parts = s.steps.size() + 1;
        const std::size_t due = frame >= frames ? parts : (parts * frame + frames - 1) / frames;
        if (s.done + 1 >= due) break;
        const std::size_t i = s.done++;
        runStaged([&] { staged_->steps.run(i); });
    }
    op->progress = 0.9f * static_cast<float>(s.frame) / static_cast<float>(StagedBuild::frames);
}

void Engine::activateBackgroundLoad() {
    std::unique_ptr<StagedBuild> s = std::move(staged_);
    const SceneManager::Entry* e = scenes_.entry(s->index);
    unloadActiveScene();
    const std::string name = e ? e->name : std::string();
    activateStaged(name, s->index, [&] {
        scenes_.setActive(name, s->index);
        render_->settings() = s->settings;
        scenes_.finishBackgroundLoad();
    });
    scenes_.notify(true, name, s->index);
}

bool Engine::loadSceneNow(int index) {
    if (!scenes_.entry(index)) {
        log_.error("Scene with build index " + std::to_string(index) + " is not in the build list");
        return false;
    }
    activateScene(index);
    return true;
}

bool Engine::loadSceneNow(const std::string& name) {
    const int index = scenes_.indexOf(name);
    if (index < 0) {
        log_.error("Scene \"" + name + "\" is not in the build list");
        return false;
    }
    return loadSceneNow(index);
}

}  // namespace eng
