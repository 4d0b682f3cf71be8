#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {

class Component;
class GameObject;
class Time;

// The running routines, each owned by a component: resumed when their wait
// is over, stopped when their owner is destroyed (or stopped by name).
class Routines {
public:
    explicit Routines(const Time& time) : time_(time) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Runs the routine at once up to its first wait; 0 when it is empty or already done.
    RoutineId start(Component& owner, Routine routine);
    // One of the owner's routines, or all of them.
    void stop(const Component& owner, std::optional<RoutineId> id);
    // Every routine whose owner sits on `object`.
    void stopObject(const GameObject& object);
    // Resumes every routine whose wait is over; routines started meanwhile wait for the next pass.
    void run();
    // Drops every routine without resuming it.
    void clear();

private:
    struct Slot {
        RoutineId id;
        Ref<Component> owner;
        const Component* ownerRaw;
        Routine::Handle handle;
        std::int64_t waitFrame = 0;
        bool stopped = false;
        bool running = false;
    };
    bool ready(std::size_t slot);
    void resume(std::size_t slot);
    void arm(std::size_t slot);
    void sweep();

    const Time& time_;
    std::vector<Slot> slots_;
    RoutineId nextId_ = 1;
};

}  // namespace eng
