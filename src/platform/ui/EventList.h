#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace eng {

// An ordered list of callables invoked together, as an interface control's
// event. "Configured" means it holds at least one entry. A callable may add
// to, remove from or clear the list while it is being invoked: entries added
// during an invoke first run on the next one, removed entries stop at once.
template <class... Args>
class EventList {
public:
    using Fn = std::function<void(Args...)>;
    using Id = std::size_t;

    EventList() = default;
    // Copies get their own entries, so changing one list never touches the other.
    EventList(const EventList& o) : nextId_(o.nextId_) {
        for (const auto& e : o.entries_) entries_.push_back(std::make_shared<Entry>(*e));
    }
    EventList& operator=(const EventList& o) {
        if (this != &o) {
            EventList copy(o);
            clear();
            entries_ = std::move(copy.entries_);
            nextId_ = copy.nextId_;
        }
        return *this;
    }
    EventList(EventList&&) noexcept = default;
    EventList& operator=(EventList&&) noexcept = default;

    // Returns an id for remove().
    Id add(Fn fn) { return push(std::move(fn), {}, false); }
    // Bound to a scene object: skipped once that object is destroyed.
    Id add(const Object& target, Fn fn) { return push(std::move(fn), target.lifeToken(), true); }

    bool remove(Id id) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->id == id) {
                entries_[i]->live = false;
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }

    void invoke(Args... args) const {
        // The snapshot keeps every entry (and the callable running) alive
        // even if the list is cleared or the entry removed meanwhile.
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot) {
            if (!e->live) continue;
            if (e->bound && e->target.expired()) continue;
            e->fn(args...);
        }
    }

    std::size_t size() const { return entries_.size(); }
    bool configured() const { return !entries_.empty(); }

private:
    struct Entry {
        Id id;
        Fn fn;
        std::weak_ptr<char> target;
        bool bound;
        bool live = true;
    };

    Id push(Fn fn, std::weak_ptr<char> target, bool bound) {
        const Id id = nextId_++;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), std::move(target), bound}));
        return id;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Id nextId_ = 1;
};

} // namespace eng
