#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace eng {

// Components in creation order, changed while it is being walked: a walk
// goes on after the last component it visited, so a component added ahead of
// it is visited and one removed is not.
class ComponentList {
public:
    void insert(Component& c) {
        auto it = std::lower_bound(items_.begin(), items_.end(), c.creationIndex(), before);
        items_.insert(it, &c);
        ++version_;
    }
    void erase(Component& c) {
        auto it = std::lower_bound(items_.begin(), items_.end(), c.creationIndex(), before);
        if (it != items_.end() && *it == &c) {
            items_.erase(it);
            ++version_;
        }
    }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    const std::vector<Component*>& items() const { return items_; }

    // Calls fn on each component created before `createdBefore` (a creation
    // index), in creation order, as the list stands when the walk reaches it.
    template <class Fn>
    void visit(std::uint64_t createdBefore, Fn&& fn) {
        std::size_t i = 0;
        std::uint64_t seen = version_;
        std::uint64_t last = 0;
        for (;;) {
            if (seen != version_) {
                i = static_cast<std::size_t>(
                    std::upper_bound(items_.begin(), items_.end(), last, after) - items_.begin());
                seen = version_;
            }
            if (i >= items_.size()) return;
            Component* c = items_[i];
            if (c->creationIndex() >= createdBefore) return;
            last = c->creationIndex();
            ++i;
            fn(*c);
        }
    }

private:
    static bool before(const Component* c, std::uint64_t index) { return c->creationIndex() < index; }
    static bool after(std::uint64_t index, const Component* c) { return index < c->creationIndex(); }

    std::vector<Component*> items_;
    std::uint64_t version_ = 0;
};

}  // namespace eng
