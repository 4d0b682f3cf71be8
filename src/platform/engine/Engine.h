#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"

namespace eng {

class PrefStore;
class Physics;
class TweenService;
class Input;
class Audio;
class RenderWorld;
class Ui;
class AppServices;
class AdService;

struct EngineConfig {
    std::uint32_t seed = 1;
    // The preference store; an in-memory one when empty.
    std::unique_ptr<PrefStore> prefs;
    // Log lines also go to stderr when true.
    bool logToStderr = false;
};

// The hub: the world of objects (World) with every engine service. The
// frame is the world's (World::frame); the hub adds, in order: input,
// interface clicks and the ad notifications before the fixed steps, the physics step after each fixed
// step's onFixedUpdates, the tweens after the routines, the scene load after
// the pending destroys, then visibility, audio, render and the immediate-mode pass.
class Engine : public World {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine a class-wide accessor of the game reaches (the newest live one).
    static Engine* current();

    Random& random() { return random_; }
    Resources& resources() { return resources_; }
    SceneManager& scenes() { return scenes_; }
    PrefStore& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PrefStore> prefs);
    Physics& physics() { return *physics_; }
    TweenService& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    Audio& audio() { return *audio_; }
    RenderWorld& render() { return *render_; }
    Ui& ui() { return *ui_; }
    AppServices& app() { return *app_; }
    AdService& ads() { return *ads_; }

    // Builds a template as a fresh root (or under `parent`) named `name + "(Clone)"`.
    GameObject* instantiate(const PrefabRef& prefab, GameObject* parent = nullptr);
    GameObject* instantiate(const PrefabRef& prefab, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Builds by path from the resource folder; nullptr (and a logged error) when missing.
    GameObject* instantiate(const std::string& prefabPath);

    // Loads a scene at once (outside a frame), as at program start.
    bool loadSceneNow(int index);
    bool loadSceneNow(const std::string& name);

private:
    void frameBegins() override;
    void fixedStepEnds() override;
    void routinesDone() override;
    void destroysDone() override;
    void frameEnds() override;
    GameObject* instantiatePlaced(const PrefabRef& prefab, GameObject* parent, const Vec3* position,
                                  const Quat* rotation);
    void unloadActiveScene();
    void activateScene(int index);
    // One frame's share of the background load: its builder, then one step a frame, then the activation.
    void advanceBackgroundLoad();
    void activateBackgroundLoad();
    void runStaged(const std::function<void()>& fn);

    Random random_;
    Resources resources_;
    SceneManager scenes_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<TweenService> tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<RenderWorld> render_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<AdService> ads_;
    Engine* previousCurrent_ = nullptr;
    struct StagedBuild;
    std::unique_ptr<StagedBuild> staged_;
};

}  // namespace eng
