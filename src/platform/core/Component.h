#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {

class Engine;
class GameObject;
class World;
class Transform;
struct Contact;
struct GuiEvent;

// The hooks the engine keeps a list of listeners for, one bit each. A
// component is listed for a hook only when its class overrides it, so a pass
// walks the components that do something in it.
enum HookBit : std::uint32_t {
    HookFixedUpdate = 1u << 0,
    HookUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookGui = 1u << 3,
    HookFocusChanged = 1u << 4,
    HookQuit = 1u << 5,
    HookVisibility = 1u << 6,  // onBecameVisible or onBecameInvisible
};

// Base of every behaviour. Override only the hooks you use. For one component
// the order is: onCreate (when its object is created or first becomes active)
// -> onEnable (each time it becomes active and enabled) -> onStart (once,
// before its first fixed step or frame update) -> per-step/frame hooks ->
// onDisable (each time it becomes inactive, and before destruction) -> onDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    // Null until the component is added to an object.
    GameObject* attachedObject() const { return object_; }
    Transform& transform() const;
    // The hub (defined with it, in platform/engine/); world() is the core part.
    Engine& engine() const;
    World& world() const { return *world_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    // Life hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Other hooks.
    virtual void onContact(const Contact&) {}
    virtual void onFocusChanged(bool /*hasFocus*/) {}
    virtual void onQuit() {}
    virtual void onGui(GuiEvent&) {}
    virtual void onBecameInvisible() {}
    virtual void onBecameVisible() {}

    // Calls by name. A component declares the methods others may call by name.
    void expose(const std::string& name, std::function<void()> method);
    bool hasMethod(const std::string& name) const;
    // Calls the named method; an unknown name is a logged set-up error.
    bool callMethod(const std::string& name);

    // Timers on this component's own methods, in game time.
    void invoke(const std::string& method, float delaySeconds);
    void invokeRepeating(const std::string& method, float firstSeconds, float everySeconds);
    void cancelInvoke();
    void cancelInvoke(const std::string& method);
    bool isInvoking(const std::string& method) const;

    // Routines run until done or until this component is destroyed or its
    // object deactivated. Runs at once up to the first wait.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    bool started() const { return started_; }
    // Creation order across the engine; hooks run in this order.
    std::uint64_t creationIndex() const { return creationIndex_; }

    // The hooks (HookBit) this component's class overrides.
    std::uint32_t hooks() const { return hooks_; }

private:
    friend class World;
    friend class GameObject;

    // What a hook pass reads comes first, beside the vtable pointer.
    GameObject* object_ = nullptr;
    std::uint64_t creationIndex_ = 0;
    World* world_ = nullptr;  // the object's, kept here so the services are one read away
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // onEnable ran and no onDisable since
    bool started_ = false;
    bool destroyed_ = false;
    bool activeAndEnabled_ = false;  // isActiveAndEnabled(), set by the world whenever an input of it changes
    std::uint32_t hooks_ = 0;
    std::uint32_t listed_ = 0;  // the engine lists holding it (HookBit, plus the start list)
    const std::type_info* type_ = nullptr;  // the class it was added as
    std::size_t registryIndex_ = 0;
    std::map<std::string, std::function<void()>> methods_;
};

// The hooks class T overrides: a member pointer keeps Component's type only
// when no class between Component and T declares the hook.
template <class T>
constexpr std::uint32_t hooksOf() {
    std::uint32_t h = 0;
    if (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>) h |= HookFixedUpdate;
    if (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) h |= HookUpdate;
    if (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>) h |= HookLateUpdate;
    if (!std::is_same_v<decltype(&T::onGui), void (Component::*)(GuiEvent&)>) h |= HookGui;
    if (!std::is_same_v<decltype(&T::onFocusChanged), void (Component::*)(bool)>) h |= HookFocusChanged;
    if (!std::is_same_v<decltype(&T::onQuit), void (Component::*)()>) h |= HookQuit;
    if (!std::is_same_v<decltype(&T::onBecameVisible), void (Component::*)()> ||
        !std::is_same_v<decltype(&T::onBecameInvisible), void (Component::*)()>)
        h |= HookVisibility;
    return h;
}

} // namespace eng
