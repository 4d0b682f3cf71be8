#include "platform/core/Component.h"

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }


bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_ || destroyed_) return;
    enabled_ = enabled;
    engine().refresh(*this);
    if (!object_->activeInHierarchy()) return;
    if (enabled)
        engine().componentActivated(*this);
    else
        engine().componentDeactivated(*this);
}

void Component::expose(const std::string& name, std::function<void()> method) { methods_[name] = std::move(method); }

bool Component::hasMethod(const std::string& name) const { return methods_.count(name) != 0; }

bool Component::callMethod(const std::string& name) {
    auto it = methods_.find(name);
    if (it == methods_.end()) {
        engine().log().error("\"" + object_->name() + "\" has no method named \"" + name + "\" to call by name");
        return false;
    }
    // Copy: the method may replace the table entry while it runs.
    auto fn = it->second;
    fn();
    return true;
}

void Component::invoke(const std::string& method, float delaySeconds) {
    engine().timersAdd(*this, method, delaySeconds, 0);
}

void Component::invokeRepeating(const std::string& method, float firstSeconds, float everySeconds) {
    engine().timersAdd(*this, method, firstSeconds, everySeconds);
}

void Component::cancelInvoke() { engine().timersCancel(*this, nullptr); }
void Component::cancelInvoke(const std::string& method) { engine().timersCancel(*this, &method); }
bool Component::isInvoking(const std::string& method) const { return engine().timersHas(*this, method); }

RoutineId Component::startRoutine(Routine routine) { return engine().routinesStart(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { engine().routinesStop(*this, id); }
void Component::stopAllRoutines() { engine().routinesStop(*this, std::nullopt); }

} // namespace eng
