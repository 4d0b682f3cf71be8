/*
 * Keeps the list of scenes and queues requests to load them, without building any itself. load
 * stores one index in pending_ and loadAsync appends to async_; Engine, as a friend, collects both
 * through the private methods and reports back with finishBackgroundLoad, setActive and notify. A
 * scene's index is its position in entries_, which is only appended to here. Listeners for loading
 * and unloading share one list, told apart by a flag.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace eng {

namespace {
std::string lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

int SceneManager::add(const std::string& name, Builder build) {
    // A plain builder becomes a step builder that adds no steps, so both kinds are stored alike.
    // An empty one is skipped, as calling it would throw.
    return addInSteps(name, [build = std::move(build)](Engine& engine, SceneSteps&) {
        if (build) build(engine);
    });
}

int SceneManager::addInSteps(const std::string& name, StepBuilder build) {
    const int index = static_cast<int>(entries_.size());
    entries_.push_back({index, name, std::move(build)});
    return index;
}

const SceneManager::Entry* SceneManager::entry(int index) const {
    // Turns away the -1 that indexOf gives for an unknown name. The pointer returned below refers
    // into the vector, so adding a scene can invalidate it.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(index)];
}

int SceneManager::indexOf(const std::string& name) const {
    const std::string key = lower(name);
    // The first match wins: with "Menu" and "menu" both added, the second can be reached only by
    // index.
    for (const auto& e : entries_)
        if (lower(e.name) == key) return e.index;
    return -1;
}

bool SceneManager::load(int index) {
    if (!entry(index)) {
        log_.error("Scene with build index " + std::to_string(index) + " is not in the build list");
        return false;
    }
    // The last request wins: load(2) followed by load(5) before the engine collects it loads only
    // 5.
    pending_ = index;
    return true;
}

bool SceneManager::load(const std::string& name) {
    const int index = indexOf(name);
    if (index < 0) {
        log_.error("Scene \"" + name + "\" is not in the build list");
        return false;
    }
    return load(index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int index) {
    if (!entry(index)) {
        log_.error("Scene with build index " + std::to_string(index) + " is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncLoad>();
    op->buildIndex = index;
    // Requests queue in order, and asking twice for one scene queues two separate operations.
    async_.push_back(op);
    return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
    const int index = indexOf(name);
    if (index < 0) {
        log_.error("Scene \"" + name + "\" is not in the build list");
        return nullptr;
    }
    return loadAsync(index);
}

std::optional<int> SceneManager::takeDueLoad() {
    if (!pending_) return std::nullopt;
    const int index = *pending_;
    // Emptied before the caller acts on the index, so a load requested during that build is kept
    // for the next call.
    pending_.reset();
    return index;
}

void SceneManager::finishBackgroundLoad() {
    if (async_.empty()) return;
    // This copy keeps the operation alive past the erase, even if the requester has dropped its
    // own pointer.
    std::shared_ptr<AsyncLoad> op = async_.front();
    async_.erase(async_.begin());
    op->progress = 1.0f;
    op->isDone = true;
}

int SceneManager::onUnloaded(Listener l) {
    // Both kinds of listener draw from one counter, so removeListener needs only the id.
    const int id = nextListenerId_++;
    listeners_.push_back({id, {false, std::move(l)}});
    return id;
}

int SceneManager::onLoaded(Listener l) {
    const int id = nextListenerId_++;
    listeners_.push_back({id, {true, std::move(l)}});
    return id;
}

void SceneManager::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const auto& p) { return p.first == id; }),
                     listeners_.end());
}

void SceneManager::notify(bool loaded, const std::string& name, int index) {
    // Listeners may add or remove others while being called, which would upset a loop over the
    // live list. One removed during the pass is still called in it, and one added waits for the
    // next.
    auto copy = listeners_;
    for (auto& [id, entry] : copy)
        if (entry.first == loaded && entry.second) entry.second(name, index);
}

}  // namespace eng
