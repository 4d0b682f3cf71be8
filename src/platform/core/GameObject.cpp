/*
 * Changes a node's tag, activity, components and parent while keeping the world's records in step.
 * An activity change takes two steps: the world recomputes activeInHierarchy, then
 * propagateActivity walks the subtree, components before children, and reports each live
 * component. setParent uses the same two steps when a move changes activity. A node is owned by
 * its parent's children_ or its scene's roots_, and setParent moves that ownership.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    world_->tagChanged(*this, old);
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_ || !alive()) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    // The whole subtree reads its new activity before any hook runs.
    world_->refreshActivity(*this);
    const bool now = activeInHierarchy_;
    // Under an inactive parent activeInHierarchy stays false either way, so just the node's own
    // flag changes and nothing is reported.
    if (was != now) propagateActivity(now);
}

void GameObject::propagateActivity(bool nowActive) {
    if (!nowActive) world_->routinesStopObject(*this);
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->alive()) continue;
        if (nowActive)
            world_->componentActivated(*c);
        else
            world_->componentDeactivated(*c);
        // The nested setActive has already walked the subtree with the newer value; going on would
        // report the outdated one.
        if (activeInHierarchy() != nowActive) return;  // a hook flipped us back
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        // A child switched off itself was inactive before and still is, so its whole branch is
        // skipped.
        if (ch->alive() && ch->activeSelf_) ch->propagateActivity(nowActive);
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    ref.world_ = world_;
    components_.push_back(std::move(c));
    // Lookups also remember null answers, which would hide the new component from getComponent.
    lookups_.clear();
    world_->registerComponent(ref);
    if (activeInHierarchy()) world_->componentActivated(ref);
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    if (!alive()) world_->deadObjectMoved();
    const bool wasActive = activeInHierarchy();
    // Read before parent_ changes, because world values depend on the parent chain.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    // Detach from the current owner list.
    std::vector<std::unique_ptr<GameObject>>* from = nullptr;
    if (parent_)
        from = &parent_->children_;
    else if (scene_)
        from = &scene_->roots_;
    std::unique_ptr<GameObject> self;
    if (from) {
        auto it = std::find_if(from->begin(), from->end(), [&](const auto& p) { return p.get() == this; });
        if (it != from->end()) {
            // Ownership is taken out before the erase, which would otherwise delete this object in
            // the middle of the call.
            self = std::move(*it);
            from->erase(it);
        }
    }
    if (!self) return;

    parent_ = newParent;
    transform_.parent_ = newParent ? &newParent->transform_ : nullptr;
    transform_.parentChanged();
    world_->treeChanged();
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
    } else {
        world_->rootScene().roots_.push_back(std::move(self));
        scene_ = &world_->rootScene();
    }
    // Children follow their root's scene.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    world_->refreshActivity(*this);

    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // World scale 6 under a parent scale of 2 gives local scale 3. An axis where the parent's
        // scale is 0 takes the world value, avoiding a division by zero.
        const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1, 1, 1);
        transform_.setLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                      ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                      ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    const bool nowActive = activeInHierarchy();
    // While the world is building, the flags are refreshed but no hooks run from here.
    if (wasActive != nowActive && !world_->building()) propagateActivity(nowActive);
}

} // namespace eng
