/*
 * Runs coroutines on behalf of the components that own them. start takes over the coroutine handle
 * and resumes it to its first wait; run later resumes those whose wait ready finds to be over, and
 * arm fixes the start of each new wait. Stopping only marks a slot, and sweep destroys the
 * coroutine at the end of run, so a routine can stop itself while it executes. Slots are reached
 * by index because a resumed routine may start others and make the vector reallocate.
 */
#include "platform/core/Routines.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace eng {

Routines::~Routines() { clear(); }

// Destroys at once, without sweep's check for running slots, so it must not be called from inside
// a routine: only a suspended coroutine may be destroyed.
void Routines::clear() {
    for (auto& slot : slots_)
        if (slot.handle) slot.handle.destroy();
    slots_.clear();
}

RoutineId Routines::start(Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) return 0;
    Slot slot;
    slot.id = nextId_++;
    slot.owner = Ref<Component>(&owner);
    slot.ownerRaw = &owner;
    // After release the slot owns the coroutine, and the Routine's destructor leaves it alone.
    slot.handle = routine.release();
    slots_.push_back(std::move(slot));
    // Read before resuming, since the routine may start another and back() would then be that one.
    const RoutineId id = slots_.back().id;
    // Runs at once up to its first wait.
    resume(slots_.size() - 1);
    return id;
}

void Routines::stop(const Component& owner, std::optional<RoutineId> id) {
    for (auto& s : slots_)
        if (s.ownerRaw == &owner && (!id || s.id == *id)) s.stopped = true;
}

void Routines::stopObject(const GameObject& object) {
    // Slots whose owner is already destroyed are passed over here; run marks them itself.
    for (auto& s : slots_)
        if (Component* c = s.owner.get(); c && &c->gameObject() == &object) s.stopped = true;
}

void Routines::arm(std::size_t i) {
    RoutineWait& w = slots_[i].handle.promise().wait;
    if (w.armed) return;
    w.armed = true;
    // NextFrame compares with this: a wait begun in frame 10 ends in frame 11.
    slots_[i].waitFrame = time_.frameCount();
    if (w.kind == RoutineWait::Kind::GameSeconds)
        w.dueTick = time_.gameTicks() + Time::toTicks(std::max(0.0, w.seconds));
    else if (w.kind == RoutineWait::Kind::RealSeconds)
        w.dueTick = time_.realTicks() + Time::toTicks(std::max(0.0, w.seconds));
}

void Routines::resume(std::size_t i) {
    Routine::Handle h = slots_[i].handle;
    // Clears the finished wait, including its armed flag, so that arm handles the next one.
    h.promise().wait = RoutineWait{};
    slots_[i].running = true;
    h.resume();
    // The vector may have grown while the routine ran.
    slots_[i].running = false;
    if (h.done())
        slots_[i].stopped = true;
    else
        arm(i);
}

bool Routines::ready(std::size_t i) {
    Slot& s = slots_[i];
    const RoutineWait& w = s.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return time_.frameCount() > s.waitFrame;
        case RoutineWait::Kind::GameSeconds: return time_.gameTicks() >= w.dueTick;
        case RoutineWait::Kind::RealSeconds: return time_.realTicks() >= w.dueTick;
        // An empty condition counts as met.
        case RoutineWait::Kind::Until: return !w.until || w.until();
    }
    return true;
}

void Routines::run() {
    // The loop marks slots but erases none, so indices below n hold until sweep.
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (slots_[i].stopped || slots_[i].running) continue;
        // Tested before ready, whose condition could otherwise use a destroyed owner.
        if (!slots_[i].owner) {
            slots_[i].stopped = true;
            continue;
        }
        if (ready(i)) resume(i);
    }
    sweep();
}

void Routines::sweep() {
    for (auto& s : slots_)
        if (s.stopped && !s.running && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.handle; }), slots_.end());
}

}  // namespace eng
