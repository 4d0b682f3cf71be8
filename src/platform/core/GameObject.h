#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace eng {

class Engine;
class Scene;
class World;

// A named, tagged node of a scene. Owns its children and its components.
// Create objects through World::createObject or a template; never directly.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    // The hub that owns this world (defined with the hub, in platform/engine/).
    Engine& engine() const;
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(const std::string& t) const { return tag_ == t; }

    // Active itself, and active in the hierarchy (itself and every parent,
    // alive). The engine keeps the second up to date as objects change.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Reparents this object; nullptr makes it a root of its scene.
    void setParent(GameObject* parent, bool worldPositionStays = true);

    // Adds a component of type T; its hooks run as the contract says (at once
    // when the object is active and not inside a scene or template build).
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must derive from eng::Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        ref.type_ = &typeid(T);
        ref.hooks_ = hooksOf<T>();
        attach(std::move(c));
        return ref;
    }

    // The first live component that is a T. Answers are remembered per type
    // until a component is added to or removed from this object.
    template <class T>
    T* getComponent() const {
        const std::type_info* key = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        lookups_.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (ch->alive())
                if (T* t = ch->template getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Grows whenever a component of this object ends its life or reports that
    // what the object shows was replaced (a renderer's material slots). The
    // same number means every component seen before is still alive and shows
    // the same materials, so a caller can skip repainting without reading them.
    std::uint64_t looksVersion() const { return looksVersion_; }
    void noteLooksChanged() { ++looksVersion_; }

    // Kept across scene loads (a holder object). Only for root objects.
    bool survivesSceneLoad() const { return survivesLoad_; }

private:
    friend class World;
    friend class Scene;
    friend class Transform;

    void attach(std::unique_ptr<Component> c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (const auto& ch : children_)
            if (ch->alive()) ch->template collectInChildren<T>(out, includeInactive);
    }
    // Runs onCreate/onEnable or onDisable for the subtree after an activity change.
    void propagateActivity(bool nowActive);

    struct Lookup {
        const std::type_info* type;
        void* found;  // a T* for that type, or null
    };

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::uint64_t treeOrder_ = 0;
    std::size_t tagSlot_ = 0;  // place in the engine's list of its tag  // position in a depth-first walk, as of the engine's last count
    mutable std::vector<Lookup> lookups_;
    bool survivesLoad_ = false;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t looksVersion_ = 0;
    Transform transform_;
};

} // namespace eng
