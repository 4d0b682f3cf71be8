/*
 * Keeps a flat list of delayed calls by method name and fires the due ones against a tick count
 * the caller passes in. Cancelling only marks an entry, and run() is where marked entries leave
 * the list. A cached lower bound on the due ticks lets run() return at once when nothing can be
 * due.
 */
#include "platform/core/Timers.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace eng {

void Timers::add(Component& owner, const std::string& method, double first, double every, std::int64_t now) {
    if (!owner.hasMethod(method)) {
        log_.error("\"" + owner.gameObject().name() + "\" has no method named \"" + method + "\" to invoke");
        return;
    }
    Timer t;
    t.owner = Ref<Component>(&owner);
    t.ownerRaw = &owner;
    t.method = method;
    t.due = now + Time::toTicks(std::max(0.0, first));
    // At least one tick, or the catch-up loop in run() would never get past `now`.
    t.every = every > 0 ? std::max<std::int64_t>(1, Time::toTicks(every)) : 0;
    earliest_ = std::min(earliest_, t.due);
    timers_.push_back(std::move(t));
}

void Timers::cancel(const Component& owner, const std::string* method) {
    // Only marks, because a called method may cancel while run() is indexing the list.
    for (auto& t : timers_)
        if (t.ownerRaw == &owner && (!method || t.method == *method)) t.cancelled = true;
}

bool Timers::has(const Component& owner, const std::string& method) const {
    for (const auto& t : timers_)
        if (!t.cancelled && t.ownerRaw == &owner && t.method == method && t.owner) return true;
    return false;
}

void Timers::run(std::int64_t now) {
    if (now < earliest_) return;  // nothing is due
    // Timers added while these run wait for the next pass.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A repeating timer catches up: due 100, every 50, now 210 calls at 100, 150 and 200, then
        // waits for 250.
        while (!timers_[i].cancelled && timers_[i].due <= now) {
            Component* owner = timers_[i].owner.get();
            if (!owner) {
                timers_[i].cancelled = true;
                break;
            }
            // Settled before the call, so the method can cancel or re-add its own timer.
            if (timers_[i].every > 0)
                timers_[i].due += timers_[i].every;
            else
                timers_[i].cancelled = true;
            // A copy: the call may add timers and move this one.
            const std::string method = timers_[i].method;
            owner->callMethod(method);
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
    earliest_ = INT64_MAX;
    for (const Timer& t : timers_) earliest_ = std::min(earliest_, t.due);
}

}  // namespace eng
