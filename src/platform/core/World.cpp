/*
 * Owns the scenes of game objects, drives their component hooks through a frame, and takes objects
 * apart in stages. Components enter a registry when added, and refresh() keeps them in the
 * per-hook lists that the frame loop walks. Destruction first runs hooks and marks things dead,
 * while the memory stays until sweep(), so loops over objects and components can outlive a kill.
 * Objects can also be built in a staging scene, inactive and without hooks, until activateStaged()
 * makes it the active one. Tag lookups are cached and checked against version counters for the
 * shape of the tree and for activity.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace eng {

World::World() {
    active_ = std::make_unique<Scene>("", -1);
    holders_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

World::~World() { destroyEverything(); }

void World::destroyEverything() {
    // The scenes are reset at the end, so a second call, such as the one from the destructor, does
    // nothing.
    if (!active_) return;
    if (!staging_) staging_ = std::make_unique<Scene>("", -1);
    // Sizes are read again on each pass, so a root that a hook appends to the list being walked is
    // killed too.
    for (auto* list : {&active_->roots_, &holders_->roots_, &staging_->roots_})
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i]->alive()) detachAndKill(*(*list)[i]);
    routines_.clear();
    active_.reset();
    holders_.reset();
    staging_.reset();
}

// Runs the hooks and frees the active scene's objects at once, without waiting for the end of a
// frame. Objects moved to the holders scene stay alive.
void World::destroyActiveScene() {
    for (std::size_t i = 0; i < active_->roots_.size(); ++i)
        if (active_->roots_[i]->alive()) detachAndKill(*active_->roots_[i]);
    // Pending destroys of the old scene's objects are moot now.
    deadPending_ = true;
    // Forces the full walk, which also reaches components that died inside surviving objects.
    sweepAll_ = true;
    sweep();
}

// Calls no hooks for what the old scene still holds; destroyActiveScene() does that and belongs
// before it. The level clock restarts from the current game time.
void World::replaceActiveScene(const std::string& name, int buildIndex) {
    active_ = std::make_unique<Scene>(name, buildIndex);
    time_.levelLoadTicks_ = time_.gameTicks_;
}

// The raised build depth makes componentActivated() return early, so nothing built by `fn` gets
// onCreate or onEnable yet. The previous root target is restored, which lets this run inside
// another build.
void World::buildStaged(const std::function<void()>& fn) {
    if (!staging_) staging_ = std::make_unique<Scene>("", -1);
    Scene* outer = rootTarget_;
    // Marks where this build's components begin. If an outer build had already added 3 and `fn`
    // adds 2, only the entries at 3 and 4 move to the staged list.
    const std::size_t first = builtComponents_.size();
    rootTarget_ = staging_.get();
    ++buildDepth_;
    fn();
    --buildDepth_;
    rootTarget_ = outer;
    // Their hooks wait for the activation.
    auto from = builtComponents_.begin() + static_cast<std::ptrdiff_t>(first);
    stagedComponents_.insert(stagedComponents_.end(), std::make_move_iterator(from),
                             std::make_move_iterator(builtComponents_.end()));
    builtComponents_.erase(from, builtComponents_.end());
}

void World::activateStaged(const std::string& name, int buildIndex, const std::function<void()>& beforeHooks) {
    if (!staging_) staging_ = std::make_unique<Scene>("", -1);
    // Leaves staging_ null, which is what makes refreshActivity() below treat these roots as
    // active. The former active scene is released here.
    active_ = std::move(staging_);
    active_->name_ = name;
    active_->buildIndex_ = buildIndex;
    time_.levelLoadTicks_ = time_.gameTicks_;
    treeChanged();
    for (std::size_t i = 0; i < active_->roots_.size(); ++i) refreshActivity(*active_->roots_[i]);
    // Runs when the objects already count as active but none of the held components has had its
    // hooks.
    if (beforeHooks) beforeHooks();
    std::vector<Ref<Component>> held;
    // Swapped out first, so a hook that stages more components fills a new list and does not
    // disturb this loop.
    held.swap(stagedComponents_);
    for (auto& r : held) {
        Component* c = r.get();
        if (c && c->object_->activeInHierarchy()) componentActivated(*c);
    }
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    // The object itself does not move when its owning pointer does, so this reference stays good
    // after the push_back.
    GameObject& ref = *obj;
    if (parent) {
        ref.parent_ = parent;
        ref.transform_.parent_ = &parent->transform_;
        ref.scene_ = parent->scene_;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        ++activityVersion_;
        parent->children_.push_back(std::move(obj));
    } else {
        Scene& scene = rootScene();
        ref.scene_ = &scene;
        // A staged root starts inactive, and children created under it copy that, which keeps the
        // tree out of active lookups.
        ref.activeInHierarchy_ = &scene != staging_.get();
        scene.roots_.push_back(std::move(obj));
    }
    treeChanged();
    TagList& list = tags_[ref.tag_];
    // Remembering the slot lets untag() remove the object without searching the list.
    ref.tagSlot_ = list.objects.size();
    list.objects.push_back(&ref);
    list.sorted = false;
    return ref;
}

// Builds may nest; only the outermost one runs the hooks. The depth has to reach zero first,
// because componentActivated() does nothing while it is raised.
void World::build(const std::function<void()>& fn) {
    ++buildDepth_;
    fn();
    if (--buildDepth_ == 0) finishBuild();
}

void World::finishBuild() {
    // Hooks of everything built run in the order components were added.
    std::vector<Ref<Component>> built;
    // A hook may start another build, which then collects into an empty list. Components destroyed
    // by an earlier hook are skipped below.
    built.swap(builtComponents_);
    for (auto& r : built) {
        Component* c = r.get();
        if (c && c->object_->activeInHierarchy()) componentActivated(*c);
    }
}

void World::registerComponent(Component& c) {
    // The creation index is not reused or changed later, whereas the registry index is a position
    // that compactRegistry() rewrites.
    c.creationIndex_ = nextCreationIndex_++;
    c.registryIndex_ = registry_.size();
    registry_.push_back(&c);
    if (buildDepth_ > 0) builtComponents_.emplace_back(&c);
    refresh(c);
}

// Brings the component's list membership in line with its state, and must be called after a change
// to its flags or its object's activity. It works out the wanted set of lists and touches only
// those that differ. Calling it again without a change costs little and does nothing.
void World::refresh(Component& c) {
    const bool live = c.alive() && !c.destroyed_;
    const bool active = live && c.enabled_ && c.object_ && c.object_->activeInHierarchy_;
    c.activeAndEnabled_ = active;
    constexpr std::uint32_t frameHooks = HookFixedUpdate | HookUpdate | HookLateUpdate;
    constexpr std::uint32_t eventHooks = HookGui | HookFocusChanged | HookQuit;
    std::uint32_t want = 0;
    // Visibility hooks need only a live component, so they stay listed while it is disabled.
    if (live) want |= c.hooks_ & HookVisibility;
    // Frame hooks wait for onStart, while the GUI, focus and quit hooks need only an active
    // component.
    if (active) want |= c.hooks_ & (c.started_ ? frameHooks | eventHooks : eventHooks);
    if (active && c.created_ && !c.started_) want |= kStartBit;
    std::uint32_t diff = want ^ c.listed_;
    if (!diff) return;
    c.listed_ = want;
    // Walks the changed bits: a difference of binary 101 updates lists 0 and 2 and leaves list 1
    // alone.
    for (std::size_t i = 0; diff; ++i, diff >>= 1) {
        if (!(diff & 1u)) continue;
        if (want & (1u << i))
            lists_[i].insert(c);
        else
            lists_[i].erase(c);
    }
}

// Recomputes activity from the parent downwards, so the parent's flag must already be right. It
// updates flags and hook lists but does not call onEnable or onDisable.
void World::refreshActivity(GameObject& o) {
    const bool now = o.activeSelf_ && o.alive() &&
                     (o.parent_ ? o.parent_->activeInHierarchy_ : !staging_ || o.scene_ != staging_.get());
    // Children depend on this flag alone from above, so an unchanged value ends the walk.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    ++activityVersion_;
    for (const auto& c : o.components_) refresh(*c);
    for (const auto& ch : o.children_) refreshActivity(*ch);
}

// Looks at the object's activity and not the component's own enabled flag, so a disabled component
// on an active object is still found.
bool World::lookupVisible(const Component* c) {
    return c && !c->destroyed_ && c->object_->activeInHierarchy();
}

// Delivers onCreate once in a component's life and onEnable once per enabling. A component that is
// disabled from the outset still gets onCreate if its object is active.
void World::componentActivated(Component& c) {
    if (buildDepth_ > 0 || c.destroyed_) return;
    if (!c.created_) {
        // Set before the call, so activation from inside onCreate cannot run onCreate again.
        c.created_ = true;
        refresh(c);
        c.onCreate();
    }
    // Checked afresh because onCreate may have destroyed or disabled the component, or enabled it
    // already.
    if (c.alive() && !c.destroyed_ && c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

void World::componentDeactivated(Component& c) {
    // onDisable is sent only to balance an earlier onEnable; the flag is cleared first so a nested
    // call cannot send it twice.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void World::destroy(GameObject& object, float delaySeconds) {
    // Only queued here; processDestroys() acts on it. The delay counts in scaled game time, so 0.5
    // s is 300000 ticks and does not elapse while the time scale is 0. Negative delays count as 0.
    destroys_.push_back({Ref<Object>(&object), true, time_.gameTicks_ + Time::toTicks(std::max(0.0f, delaySeconds))});
}

void World::destroy(Component& component, float delaySeconds) {
    destroys_.push_back(
        {Ref<Object>(&component), false, time_.gameTicks_ + Time::toTicks(std::max(0.0f, delaySeconds))});
}

// Hooks run before this returns, but the object's memory stays until the next sweep().
void World::destroyImmediate(GameObject& object) { detachAndKill(object); }

void World::destroyImmediate(Component& c) {
    if (!c.alive() || c.destroyed_) return;
    componentDeactivated(c);
    killComponent(c);
    deadPending_ = true;
    // Tells sweep() which object's component list has a dead entry.
    sweepAt_.emplace_back(c.object_);
}

// Ends one component but leaves its memory in place. The flag goes up first, so a nested call from
// onDestroy returns at once and refresh() takes the component off the hook lists.
void World::killComponent(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    refresh(c);
    ++kills_;
    // Cached component lookups on this object might still hold the dying component.
    c.object_->lookups_.clear();
    ++c.object_->looksVersion_;
    // A component that never got onCreate gets no onDestroy either.
    if (c.created_) c.onDestroy();
    // After onDestroy, so timers which that hook adds are cancelled as well.
    timersCancel(c, nullptr);
    routinesStop(c, std::nullopt);
    // The slot is emptied and not erased, which keeps the indices of other components valid until
    // compactRegistry() closes the gaps.
    if (c.registryIndex_ < registry_.size() && registry_[c.registryIndex_] == &c) registry_[c.registryIndex_] = nullptr;
    c.methods_.clear();
    c.endLife();
}

void World::disableTree(GameObject& o) {
    // Indexed loops, since a hook may add components or children and so reallocate these vectors.
    for (std::size_t i = 0; i < o.components_.size(); ++i) componentDeactivated(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (o.children_[i]->alive()) disableTree(*o.children_[i]);
}

void World::destroyTree(GameObject& o) {
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (o.children_[i]->alive()) destroyTree(*o.children_[i]);
    // The children are already dead here, so a parent's onDestroy runs after those of its subtree.
    for (std::size_t i = 0; i < o.components_.size(); ++i) killComponent(*o.components_[i]);
    o.endLife();
    o.activeInHierarchy_ = false;
    ++activityVersion_;
    for (const auto& c : o.components_) refresh(*c);
    untag(o, o.tag_);
}

// Does not unlink the object: it stays in its parent's or scene's list, dead, and the place is
// noted for sweep() to clean.
void World::detachAndKill(GameObject& object) {
    if (!object.alive() || object.destroying_) return;
    // Stops a hook that destroys the same object again from starting a second teardown.
    object.destroying_ = true;
    // onDisable for the whole subtree first, then onDestroy, children first.
    disableTree(object);
    destroyTree(object);
    deadPending_ = true;
    if (object.parent_)
        sweepAt_.emplace_back(object.parent_);
    else
        sweepRoots_ = true;
}

// Applies to the whole tree that holds the object, since only roots belong to a scene's list. A
// root that already survives loads is left as it is.
void World::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->survivesLoad_) return;
    auto& from = root->scene_ == holders_.get() ? holders_->roots_ : active_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == root; });
    // A root still in staging is in neither list, so nothing changes for it.
    if (it == from.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    root->survivesLoad_ = true;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Descendants each store their scene, so the new one is written through the whole tree.
        o->scene_ = holders_.get();
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    holders_->roots_.push_back(std::move(owned));
    treeChanged();
}

// Entries whose target is already gone count as finished and are dropped along with the due ones.
// With now at 100 and due ticks 50, 200 and 100, the entry for 200 stays and the others run in the
// order they were queued.
void World::processDestroys() {
    const std::int64_t now = time_.gameTicks_;
    std::vector<PendingDestroy> due;
    auto it = std::stable_partition(destroys_.begin(), destroys_.end(),
                                    [&](const PendingDestroy& d) { return d.due > now && d.target; });
    // Moved out before any hook runs, because a hook may queue more destroys. Those wait for the
    // next call, even with no delay.
    due.assign(std::make_move_iterator(it), std::make_move_iterator(destroys_.end()));
    destroys_.erase(it, destroys_.end());
    for (auto& d : due) {
        Object* o = d.target.get();
        if (!o) continue;
        if (d.isObject)
            detachAndKill(static_cast<GameObject&>(*o));
        else
            destroyImmediate(static_cast<Component&>(*o));
    }
}

// Dead objects go first and take their subtrees with them, so the recursion visits only live ones.
void World::sweepList(std::vector<std::unique_ptr<GameObject>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return !p->alive(); }), list.end());
    for (auto& o : list) {
        auto& comps = o->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return !c->alive(); }),
                    comps.end());
        sweepList(o->children_);
    }
}

// Cleans the lists of one object without descending; sweep() names each place that needs it.
void World::dropDead(GameObject& o) {
    auto& children = o.children_;
    children.erase(std::remove_if(children.begin(), children.end(), [](const auto& p) { return !p->alive(); }),
                   children.end());
    auto& comps = o.components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return !c->alive(); }), comps.end());
}

// Frees what has died since the last sweep. Raw pointers to dead objects and components dangle
// afterwards, so it must not run while a loop still uses them.
void World::sweep() {
    if (!deadPending_) return;
    deadPending_ = false;
    // Before the memory goes: the type lists forget the dead (compactRegistry).
    compactRegistry();
    if (sweepAll_) {
        sweepList(active_->roots_);
        sweepList(holders_->roots_);
        if (staging_) sweepList(staging_->roots_);
    } else {
        // Only the lists that lost something; what a dead object holds goes with it.
        if (sweepRoots_) {
            auto dropDeadRoots = [](auto& list) {
                list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return !p->alive(); }),
                           list.end());
            };
            dropDeadRoots(active_->roots_);
            dropDeadRoots(holders_->roots_);
            if (staging_) dropDeadRoots(staging_->roots_);
        }
        // A noted parent may itself have been freed by now, in which case its reference gives null
        // and there is nothing left to clean.
        for (const Ref<GameObject>& at : sweepAt_)
            if (GameObject* o = at.get()) dropDead(*o);
    }
    sweepAt_.clear();
    sweepRoots_ = false;
    sweepAll_ = false;
}

// Must run while dead components are still in memory, because the type lists read their destroyed
// flag.
void World::compactRegistry() {
    // The type lists drop what died and keep their place in the compacted registry.
    for (auto& [type, cache] : typeCache_) {
        cache.items.erase(std::remove_if(cache.items.begin(), cache.items.end(),
                                         [](const Component* c) { return c->destroyed_; }),
                          cache.items.end());
        cache.kills = kills_;
        // Counted before the gaps close. With A, null, B, C and 3 slots scanned, two live entries
        // precede the mark, and after compaction index 2 is C, the first one not yet scanned.
        cache.scanned = static_cast<std::size_t>(
            std::count_if(registry_.begin(), registry_.begin() + static_cast<std::ptrdiff_t>(cache.scanned),
                          [](const Component* c) { return c != nullptr; }));
    }
    std::size_t w = 0;
    for (std::size_t r = 0; r < registry_.size(); ++r) {
        if (!registry_[r]) continue;
        // Shifts live entries down in place, which preserves their creation order.
        registry_[w] = registry_[r];
        registry_[w]->registryIndex_ = w;
        ++w;
    }
    registry_.resize(w);
}

// ---------------------------------------------------------------- lookups

std::vector<GameObject*> World::roots() {
    std::vector<GameObject*> out;
    for (auto* list : {&active_->roots_, &holders_->roots_})
        for (auto& o : *list)
            if (o->alive()) out.push_back(o.get());
    return out;
}

GameObject* World::findIn(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& name) {
    for (const auto& o : list) {
        // Checking the object's own flag is enough, because the walk never goes below an inactive
        // ancestor.
        if (!o->alive() || !o->activeSelf_) continue;
        if (o->name_ == name) return o.get();
        if (GameObject* f = findIn(o->children_, name)) return f;
    }
    return nullptr;
}

GameObject* World::find(const std::string& nameOrPath) {
    const auto slash = nameOrPath.find('/');
    for (auto* list : {&active_->roots_, &holders_->roots_}) {
        if (slash == std::string::npos) {
            if (GameObject* f = findIn(*list, nameOrPath)) return f;
            continue;
        }
        for (const auto& o : *list) {
            if (!o->alive() || !o->activeSelf_ || o->name_ != nameOrPath.substr(0, slash)) continue;
            // Transform::find() also matches inactive objects, hence the activity check on the
            // result. If it fails, the search goes on with the next root of that name.
            if (Transform* t = o->transform_.find(nameOrPath.substr(slash + 1)))
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

// Expects the object's tag to be the new one already; the old tag is needed to find the list it
// leaves.
void World::tagChanged(GameObject& object, const std::string& oldTag) {
    untag(object, oldTag);
    TagList& list = tags_[object.tag_];
    object.tagSlot_ = list.objects.size();
    list.objects.push_back(&object);
    list.sorted = false;
}

void World::untag(GameObject& object, const std::string& tag) {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    std::vector<GameObject*>& objects = it->second.objects;
    const std::size_t slot = object.tagSlot_;
    // The slot is only meaningful in the list the object is in, so a mismatch means there is
    // nothing to remove.
    if (slot >= objects.size() || objects[slot] != &object) return;
    // The last entry fills the gap: removing a from a, b, c leaves c, b. That breaks the tree
    // order, so the list is marked unsorted.
    objects[slot] = objects.back();
    objects[slot]->tagSlot_ = slot;
    objects.pop_back();
    it->second.sorted = false;
}

// Returns the tag's objects in tree order, inactive ones included, or null for a tag not seen
// before. Numbering the tree is shared by all tags and happens once per tree version; sorting
// happens per list when it is next asked for.
World::TagList* World::tagged(const std::string& tag) {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    if (orderedFor_ != treeVersion_) {
        // Depth first, the active scene before the holders: the order a walk of the tree meets them.
        std::uint64_t n = 0;
        std::vector<GameObject*> stack;
        const std::array<std::vector<std::unique_ptr<GameObject>>*, 3> lists{
            &active_->roots_, &holders_->roots_, staging_ ? &staging_->roots_ : nullptr};
        for (auto* list : lists) {
            if (!list) continue;
            // Pushed in reverse so that the first root is popped first; children are pushed the
            // same way, which places them before the next sibling.
            for (auto r = list->rbegin(); r != list->rend(); ++r) stack.push_back(r->get());
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                o->treeOrder_ = ++n;
                for (auto c = o->children_.rbegin(); c != o->children_.rend(); ++c) stack.push_back(c->get());
            }
        }
        orderedFor_ = treeVersion_;
    }
    TagList& list = it->second;
    if (!list.sorted || list.sortedFor != treeVersion_) {
        std::sort(list.objects.begin(), list.objects.end(),
                  [](const GameObject* a, const GameObject* b) { return a->treeOrder_ < b->treeOrder_; });
        // Sorting moved the entries, and untag() relies on the stored slots being exact.
        for (std::size_t i = 0; i < list.objects.size(); ++i) list.objects[i]->tagSlot_ = i;
        list.sorted = true;
        list.sortedFor = treeVersion_;
        list.activeValid = false;
    }
    return &list;
}

// The returned list is the cache itself and is refilled by a later call once tags, tree or
// activity change, so copy it before running code that may do so.
const std::vector<GameObject*>* World::activeTagged(const std::string& tag) {
    // Every change of a list leaves it unsorted, so a fresh sort also drops the active ones.
    TagList* list = tagged(tag);
    if (!list) return nullptr;
    if (!list->activeValid || list->activeFor != activityVersion_) {
        list->active.clear();
        for (GameObject* o : list->objects)
            if (o->activeInHierarchy_) list->active.push_back(o);
        list->activeFor = activityVersion_;
        list->activeValid = true;
    }
    return &list->active;
}

GameObject* World::findWithTag(const std::string& tag) {
    const auto* objects = activeTagged(tag);
    return objects && !objects->empty() ? objects->front() : nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    findGameObjectsWithTag(tag, out);
    return out;
}

// Refills the caller's vector, so its storage can be reused between calls; an unknown tag empties
// it.
void World::findGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) {
    if (const auto* objects = activeTagged(tag))
        out.assign(objects->begin(), objects->end());
    else
        out.clear();
}

int World::countWithTag(const std::string& tag) {
    const auto* objects = activeTagged(tag);
    return objects ? static_cast<int>(objects->size()) : 0;
}

// Reaches disabled components as well, since only life and the method's presence are checked. The
// size is read again each time because a called method may add components, and the loop ends if
// the target dies.
void World::sendMessage(GameObject& target, const std::string& method, bool requireReceiver) {
    bool received = false;
    if (target.alive()) {
        for (std::size_t i = 0; i < target.components_.size(); ++i) {
            Component* c = target.components_[i].get();
            if (!c->alive() || !c->hasMethod(method)) continue;
            received = true;
            c->callMethod(method);
            if (!target.alive()) break;
        }
    }
    if (!received && requireReceiver)
        log_.error("SendMessage " + method + " has no receiver on \"" + target.name() + "\"");
}

void World::forEachComponent(const std::function<void(Component&)>& fn) {
    // The count is taken once, so components registered during the walk are not visited, and slots
    // emptied by a kill are skipped.
    for (std::size_t i = 0, n = registry_.size(); i < n; ++i) {
        Component* c = registry_[i];
        if (c && c->isActiveAndEnabled()) fn(*c);
    }
}

void World::deliverFocusChanged(bool hasFocus) {
    forEachWithHook(HookFocusChanged, [&](Component& c) { c.onFocusChanged(hasFocus); });
}

void World::deliverQuit() {
    forEachWithHook(HookQuit, [](Component& c) { c.onQuit(); });
}

// ---------------------------------------------------------------- timers and routines

void World::timersAdd(Component& owner, const std::string& method, double first, double every) {
    // Uses the scaled game clock, so timers stand still while the time scale is 0.
    timers_.add(owner, method, first, every, time_.gameTicks_);
}

void World::timersCancel(const Component& owner, const std::string* method) { timers_.cancel(owner, method); }

bool World::timersHas(const Component& owner, const std::string& method) const { return timers_.has(owner, method); }

RoutineId World::routinesStart(Component& owner, Routine routine) {
    // An id of 0 means that no routine was started.
    if (owner.destroyed_) return 0;
    return routines_.start(owner, std::move(routine));
}

void World::routinesStop(const Component& owner, std::optional<RoutineId> id) { routines_.stop(owner, id); }

void World::routinesStopObject(const GameObject& object) { routines_.stopObject(object); }

// ---------------------------------------------------------------- the loop

void World::runStarts() {
    // Only components that may start are listed; one created or enabled by
    // an onStart here starts in this pass when it comes later in creation order.
    lists_[kHookLists].visit(UINT64_MAX, [this](Component& c) {
        // Set before refresh(), which then takes the component off the start list and adds its
        // frame hooks, so onStart cannot come twice.
        c.started_ = true;
        refresh(c);
        c.onStart();
    });
}

void World::fixedStep() {
    // While this is set, Time answers with the fixed step and the fixed clock in place of the
    // frame's values.
    time_.inFixedStep_ = true;
    forEachWithHook(HookFixedUpdate, [](Component& c) { c.onFixedUpdate(); });
    fixedStepEnds();
    // Advanced after the hooks, so the first step sees a fixed time of 0 and the second one step
    // length.
    time_.fixedTicks_ += time_.fixedStepTicks_;
    time_.inFixedStep_ = false;
}

// Advances the clocks and runs one whole frame. The clocks move first, so hooks and timers in this
// frame see its new time.
void World::frame(double frameSeconds) {
    const std::int64_t raw = std::max<std::int64_t>(0, Time::toTicks(frameSeconds));
    time_.frameTicks_ = std::min(raw, time_.maxFrameTicks_);
    const double scaled = static_cast<double>(time_.frameTicks_) * time_.timeScale_ + time_.scaleCarry_;
    const auto scaledTicks = static_cast<std::int64_t>(std::floor(scaled));
    // Keeps the lost fraction so slow motion does not drift: 4167 ticks at scale 0.5 give 2083 and
    // carry 0.5, and the next such frame gives 2084.
    time_.scaleCarry_ = scaled - static_cast<double>(scaledTicks);
    time_.frameScaledTicks_ = scaledTicks;
    // The real clock takes the uncapped length. With the default cap of 0.1 s, a 2 s stall adds
    // 1200000 ticks here, but only 60000 ticks enter the scaling.
    time_.realTicks_ += raw;
    time_.gameTicks_ += scaledTicks;
    ++time_.frameCount_;

    // 1. input (the hub)
    frameBegins();

    // 2. fixed steps
    runStarts();
    time_.fixedAccumulator_ += scaledTicks;
    // With frames of 10000 ticks and steps of 12000, the first frame runs no step, and the second
    // reaches 20000, runs one and keeps 8000. The test for a positive step prevents an endless
    // loop.
    while (time_.fixedStepTicks_ > 0 && time_.fixedAccumulator_ >= time_.fixedStepTicks_) {
        time_.fixedAccumulator_ -= time_.fixedStepTicks_;
        fixedStep();
    }

    // 3. updates
    runStarts();
    // The start pass just above lets components created during the fixed steps get onStart before
    // their first onUpdate.
    forEachWithHook(HookUpdate, [](Component& c) { c.onUpdate(); });

    // 4. timers, routines, then the hub's tweens
    timers_.run(time_.gameTicks_);
    routines_.run();
    routinesDone();

    // 5. late updates
    forEachWithHook(HookLateUpdate, [](Component& c) { c.onLateUpdate(); });

    // 6. destroys and scene loads
    processDestroys();
    destroysDone();
    // Comes after the update hooks, timers and routines, so objects they killed stayed in memory
    // while those loops ran.
    sweep();

    // 7. visibility, render, immediate-mode pass (the hub)
    frameEnds();
}

}  // namespace eng
