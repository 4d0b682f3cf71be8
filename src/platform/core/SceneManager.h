#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;
class Log;

// Progress of a background scene load. Progress climbs to 0.9 as the scene is
// built over a few frames; the scene activates at the end of a later frame once
// allowSceneActivation is true, then progress is 1 and isDone is true.
struct AsyncLoad {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    int buildIndex = -1;
};

// The later parts of a scene's build, in order. A load at once runs them right
// after the builder, in the same build; a background load spreads the builder
// and the steps evenly over a few frames, the old scene running meanwhile.
class SceneSteps {
public:
    using Step = std::function<void()>;
    void add(Step step) { steps_.push_back(std::move(step)); }
    std::size_t size() const { return steps_.size(); }
    // Runs step `i` (steps may add more).
    void run(std::size_t i) {
        Step step = steps_[i];
        if (step) step();
    }

private:
    std::vector<Step> steps_;
};

// The build list and the scene loads. Loads take effect at the end of the frame.
class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    using StepBuilder = std::function<void(Engine&, SceneSteps&)>;
    struct Entry {
        int index;
        std::string name;
        StepBuilder build;
    };

    explicit SceneManager(Log& log) : log_(log) {}

    // Appends to the build list; returns the scene's build index.
    int add(const std::string& name, Builder build);
    // The same for a scene whose builder hands the rest of its work to steps.
    int addInSteps(const std::string& name, StepBuilder build);
    int sceneCount() const { return static_cast<int>(entries_.size()); }
    const Entry* entry(int index) const;
    // Case-insensitive; -1 when not in the build list.
    int indexOf(const std::string& name) const;

    // A load by index or name at the end of the frame. An unknown scene is a
    // logged error and false.
    bool load(int index);
    bool load(const std::string& name);
    std::shared_ptr<AsyncLoad> loadAsync(int index);
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);

    // The active scene.
    const std::string& activeName() const { return activeName_; }
    int activeIndex() const { return activeIndex_; }

    // Called after a scene's objects are gone / after a new scene is built.
    using Listener = std::function<void(const std::string& name, int index)>;
    int onUnloaded(Listener l);
    int onLoaded(Listener l);
    void removeListener(int id);

private:
    friend class Engine;
    // Run by the engine at the end of the frame: the load at once, if any, and
    // the background load being built (the oldest unfinished one).
    std::optional<int> takeDueLoad();
    std::shared_ptr<AsyncLoad> backgroundLoad() const { return async_.empty() ? nullptr : async_.front(); }
    void finishBackgroundLoad();
    void setActive(const std::string& name, int index) {
        activeName_ = name;
        activeIndex_ = index;
    }
    void notify(bool loaded, const std::string& name, int index);

    Log& log_;
    std::vector<Entry> entries_;
    std::optional<int> pending_;
    std::vector<std::shared_ptr<AsyncLoad>> async_;
    std::string activeName_;
    int activeIndex_ = -1;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::pair<bool, Listener>>> listeners_;
};

} // namespace eng
