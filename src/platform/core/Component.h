#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
struct Contact;
struct GuiEvent;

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
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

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

private:
    friend class Engine;
    friend class GameObject;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // onEnable ran and no onDisable since
    bool started_ = false;
    bool destroyed_ = false;
    std::uint64_t creationIndex_ = 0;
    std::size_t registryIndex_ = 0;
    std::map<std::string, std::function<void()>> methods_;
};

} // namespace eng
