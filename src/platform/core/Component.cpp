/*
 * Passes a component's timers, routines and activation changes on to its world, naming itself as
 * their owner, and keeps just the table of methods callable by name. The object and world pointers
 * stay null until GameObject::attach sets them, so a constructor may call expose, but not invoke
 * or startRoutine.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_ || destroyed_) return;
    enabled_ = enabled;
    // Refreshed before the activation calls, so code they run reads the new isActiveAndEnabled().
    world().refresh(*this);
    // Under an inactive object no activation is reported now; propagateActivity does that when the
    // object's activity changes.
    if (!object_->activeInHierarchy()) return;
    if (enabled)
        world().componentActivated(*this);
    else
        world().componentDeactivated(*this);
}

void Component::expose(const std::string& name, std::function<void()> method) { methods_[name] = std::move(method); }

bool Component::hasMethod(const std::string& name) const { return methods_.count(name) != 0; }

bool Component::callMethod(const std::string& name) {
    auto it = methods_.find(name);
    if (it == methods_.end()) {
        world().log().error("\"" + object_->name() + "\" has no method named \"" + name + "\" to call by name");
        return false;
    }
    // Copy: the method may replace the table entry while it runs.
    auto fn = it->second;
    fn();
    return true;
}

void Component::invoke(const std::string& method, float delaySeconds) {
    // The last argument is the repeat interval, so invokeRepeating with everySeconds 0 makes the
    // same request as invoke.
    world().timersAdd(*this, method, delaySeconds, 0);
}

void Component::invokeRepeating(const std::string& method, float firstSeconds, float everySeconds) {
    world().timersAdd(*this, method, firstSeconds, everySeconds);
}

// A null name sets no filter: the request covers this component's timers whatever their method.
void Component::cancelInvoke() { world().timersCancel(*this, nullptr); }
void Component::cancelInvoke(const std::string& method) { world().timersCancel(*this, &method); }
bool Component::isInvoking(const std::string& method) const { return world().timersHas(*this, method); }

RoutineId Component::startRoutine(Routine routine) { return world().routinesStart(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world().routinesStop(*this, id); }
void Component::stopAllRoutines() { world().routinesStop(*this, std::nullopt); }

} // namespace eng
