#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/ComponentList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Routines.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Timers.h"

namespace eng {

// The objects and their life: scenes of objects, the components' registry
// and hook lists, the clock, timers, routines, destroys and lookups. It needs
// no service; the hub (Engine) derives from it and adds its services at the
// marked points of the frame. One frame, in order:
//   1. (the hub: input is polled, interface clicks dispatched)
//   2. pending onStart calls, then as many fixed steps as the scaled time owes
//      (each: every onFixedUpdate in creation order, then the hub's physics step)
//   3. pending onStart calls, then every onUpdate
//   4. due timers, due routines, (the hub's running tweens)
//   5. every onLateUpdate
//   6. pending destroys and (the hub's) scene loads take effect
//   7. (the hub: visibility, audio, render, then the immediate-mode pass)
class World {
public:
    World();
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // Objects. New objects are roots of the active scene unless a parent is given.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    // At the end of this frame, or after delaySeconds of game time.
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(Component& component, float delaySeconds = 0);
    // At once: hooks run, handles go false, lookups stop seeing it; memory is
    // released at the end of the frame so a caller's `this` stays valid.
    void destroyImmediate(GameObject& object);
    void destroyImmediate(Component& component);
    // Marks a root object (moved to the root if needed) to survive scene loads.
    void dontDestroyOnLoad(GameObject& object);

    // Everything inside runs as one build: hooks of the objects created in it
    // run after it returns, in the order their components were added.
    void build(const std::function<void()>& fn);

    // A scene built over several frames: objects created inside buildStaged
    // (roots included) belong to a hidden scene, inactive in the hierarchy, so
    // lookups, hooks and drawing skip them; their hooks wait for
    // activateStaged, which makes that scene the active one (after the old one
    // went) and runs them in the order the components were added.
    void buildStaged(const std::function<void()>& fn);
    bool hasStaged() const { return staging_ != nullptr; }
    // The scene new roots go to: the staged one inside buildStaged, else the active one.
    Scene& rootScene() { return rootTarget_ ? *rootTarget_ : *active_; }

    // Lookups over objects active in the hierarchy, holders included.
    GameObject* find(const std::string& nameOrPath);
    GameObject* findWithTag(const std::string& tag);
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);
    // The same objects into `out` (cleared first), for callers that keep the storage.
    void findGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out);
    int countWithTag(const std::string& tag);
    template <class T>
    T* findObjectOfType() {
        for (Component* c : componentsOfType<T>())
            if (lookupVisible(c)) return castTo<T>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() {
        std::vector<T*> out;
        for (Component* c : componentsOfType<T>())
            if (lookupVisible(c)) out.push_back(castTo<T>(c));
        return out;
    }
    template <class T>
    static T* castTo(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    // Every live component of type T, active or not, in creation order. The
    // list is kept per type: components added since the last call are looked
    // at once (whether a class is a T is asked once per class), destroyed
    // ones are dropped.
    template <class T>
    const std::vector<Component*>& componentsOfType() {
        TypeCache& cache = typeCache_[&typeid(T)];
        updateTypeCache(cache, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        return cache.items;
    }
    // Every root of every loaded scene (active scene first, then holders).
    std::vector<GameObject*> roots();
    Scene& activeScene() { return *active_; }

    // Calls `method` on every component of `target` that exposes it. With
    // requireReceiver, no receiver is a logged error.
    void sendMessage(GameObject& target, const std::string& method, bool requireReceiver = false);

    // One frame in the order above.
    void frame(double frameSeconds);

    // Application events delivered to every component.
    void deliverFocusChanged(bool hasFocus);
    void deliverQuit();

    // Visits live, active, enabled components in creation order.
    void forEachComponent(const std::function<void(Component&)>& fn);
    // The same for the components whose class overrides `hook` (one HookBit);
    // components created while it runs are not visited.
    template <class Fn>
    void forEachWithHook(HookBit hook, Fn&& fn) {
        lists_[listOf(hook)].visit(nextCreationIndex_, std::forward<Fn>(fn));
    }
    // Live components whose class overrides onBecameVisible or
    // onBecameInvisible, active or not, in creation order.
    const std::vector<Component*>& visibilityListeners() const { return lists_[listOf(HookVisibility)].items(); }
    bool anyWithHook(HookBit hook) const { return !lists_[listOf(hook)].empty(); }

    // Internal to the engine's services.
    void timersAdd(Component& owner, const std::string& method, double first, double every);
    void timersCancel(const Component& owner, const std::string* method);
    bool timersHas(const Component& owner, const std::string& method) const;
    RoutineId routinesStart(Component& owner, Routine routine);
    void routinesStop(const Component& owner, std::optional<RoutineId> id);
    void routinesStopObject(const GameObject& object);
    void registerComponent(Component& c);
    void componentActivated(Component& c);  // onCreate/onEnable as due
    void componentDeactivated(Component& c);
    bool building() const { return buildDepth_ > 0; }
    // The creation index the next component gets.
    std::uint64_t nextCreationIndex() const { return nextCreationIndex_; }
    static bool lookupVisible(const Component* c);
    // After an object's own activity, parent or life changed: sets the
    // hierarchy activity of it and of its subtree, and their components' lists.
    void refreshActivity(GameObject& object);
    // Puts a component in the lists it belongs to now (per-frame hooks once
    // started, event hooks while active and enabled, the start list while startable).
    void refresh(Component& c);
    // An object moved in the tree (created, reparented, held): the tag lookups' order is stale.
    void treeChanged() { ++treeVersion_; }
    // A dead object changed lists before the sweep: the next sweep walks the whole tree.
    void deadObjectMoved() { sweepAll_ = true; }
    void tagChanged(GameObject& object, const std::string& oldTag);


protected:
    // The hub's parts of the frame (see the order above).
    virtual void frameBegins() {}
    virtual void fixedStepEnds() {}
    virtual void routinesDone() {}
    virtual void destroysDone() {}
    virtual void frameEnds() {}

    // Every object goes (hooks run), then the routines.
    void destroyEverything();
    // Scene loads: the active scene's objects go (hooks run, memory released);
    // a fresh empty active scene.
    void destroyActiveScene();
    void replaceActiveScene(const std::string& name, int buildIndex);
    // The staged scene becomes the active one (call after destroyActiveScene);
    // its objects become active, then `beforeHooks` runs, then the hooks held back.
    void activateStaged(const std::string& name, int buildIndex, const std::function<void()>& beforeHooks);

    Log log_;
    Time time_;

private:
    struct PendingDestroy {
        Ref<Object> target;
        bool isObject;
        std::int64_t due;
    };

    void runStarts();
    void fixedStep();
    void processDestroys();
    void finishBuild();
    void detachAndKill(GameObject& object);
    void disableTree(GameObject& object);
    void destroyTree(GameObject& object);
    void sweep();
    void sweepList(std::vector<std::unique_ptr<GameObject>>& list);
    // The dead children and components of one object, not deeper.
    static void dropDead(GameObject& object);
    void killComponent(Component& c);
    void compactRegistry();
    struct TypeCache;
    template <class IsA>
    void updateTypeCache(TypeCache& cache, IsA&& isA) {
        if (cache.kills != kills_) {
            cache.items.erase(std::remove_if(cache.items.begin(), cache.items.end(),
                                             [](const Component* c) { return c->destroyed_; }),
                              cache.items.end());
            cache.kills = kills_;
        }
        for (; cache.scanned < registry_.size(); ++cache.scanned) {
            Component* c = registry_[cache.scanned];
            if (!c || c->destroyed_) continue;
            auto [it, fresh] = cache.isA.try_emplace(c->type_, false);
            if (fresh) it->second = isA(c);
            if (it->second) cache.items.push_back(c);
        }
    }
    // The list index of a hook bit; the start list comes after the hooks.
    static constexpr std::size_t listOf(HookBit hook) {
        std::size_t i = 0;
        while ((1u << i) != hook) ++i;
        return i;
    }
    static constexpr std::size_t kHookLists = 7;
    static constexpr std::uint32_t kStartBit = 1u << kHookLists;
    struct TagList {
        std::vector<GameObject*> objects;
        bool sorted = true;
        std::uint64_t sortedFor = 0;  // the tree version it was sorted for
        // The ones active in the hierarchy, kept while the list and every
        // object's activity stay as they were.
        std::vector<GameObject*> active;
        std::uint64_t activeFor = 0;  // activityVersion_ when it was built
        bool activeValid = false;
    };
    // The objects with `tag`, live, in depth-first tree order (active scene first).
    TagList* tagged(const std::string& tag);
    // The same, only those active in the hierarchy.
    const std::vector<GameObject*>* activeTagged(const std::string& tag);
    void untag(GameObject& object, const std::string& tag);
    GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& name);


    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> holders_;
    std::unique_ptr<Scene> staging_;
    Scene* rootTarget_ = nullptr;
    std::vector<Ref<Component>> stagedComponents_;
    std::vector<Component*> registry_;
    std::uint64_t nextCreationIndex_ = 1;
    // One list per hook bit, then the components that may start now.
    std::array<ComponentList, kHookLists + 1> lists_;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> builtComponents_;
    Timers timers_{log_};
    Routines routines_{time_};
    std::vector<PendingDestroy> destroys_;
    bool deadPending_ = false;
    // Where the dead wait to be dropped: objects that lost a child or a
    // component, whether a root died, or the whole tree (after a scene goes).
    std::vector<Ref<GameObject>> sweepAt_;
    bool sweepRoots_ = false;
    bool sweepAll_ = false;
    struct TypeCache {
        std::vector<Component*> items;
        std::size_t scanned = 0;  // registry entries looked at
        std::uint64_t kills = 0;  // kills_ when destroyed items were last dropped
        std::unordered_map<const std::type_info*, bool> isA;  // per class added
    };
    std::unordered_map<const std::type_info*, TypeCache> typeCache_;
    std::uint64_t kills_ = 0;  // components destroyed so far
    std::unordered_map<std::string, TagList> tags_;
    std::uint64_t treeVersion_ = 1;
    std::uint64_t activityVersion_ = 0;  // changes whenever an object's activeInHierarchy_ does
    std::uint64_t orderedFor_ = 0;  // the tree version objects' treeOrder_ was counted for
};

}  // namespace eng
