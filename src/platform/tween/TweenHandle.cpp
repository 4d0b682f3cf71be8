/*
 * Forwards fluent settings to a tween that the service owns. The handle keeps just a service
 * pointer and an id and looks the tween up on each call, so it can outlive the tween, and a
 * default handle ignores settings.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>
#include <utility>

#include "platform/core/Time.h"
#include "platform/tween/TweenService.h"

namespace eng {

// Ignored once the tween has begun: progress is elapsed time minus delay, so a later change would
// make it jump.
TweenHandle& TweenHandle::delay(float seconds) {
    if (auto* t = service_ ? service_->find(id_) : nullptr; t && !t->begun)
        t->delayTicks = Time::toTicks(std::max(0.0f, seconds));
    return *this;
}

TweenHandle& TweenHandle::ease(Ease curve) {
    if (auto* t = service_ ? service_->find(id_) : nullptr) t->ease = curve;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (auto* t = service_ ? service_->find(id_) : nullptr) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void(float)> fn) {
    if (auto* t = service_ ? service_->find(id_) : nullptr) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::realtime(bool on) {
    if (auto* t = service_ ? service_->find(id_) : nullptr) t->realtime = on;
    return *this;
}

bool TweenHandle::active() const { return service_ && service_->find(id_) != nullptr; }

void TweenHandle::cancel() {
    if (service_) service_->cancel(id_);
}

}  // namespace eng
