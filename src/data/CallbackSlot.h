#pragma once
#include <functional>
#include <utility>

#include "platform/core/Ref.h"

// A callback slot with at most one listener: setting it replaces the previous
// one. A listener set with an owner is called only while that owner lives; a
// slot whose owner has been destroyed counts as empty, so a listener never
// runs on a destroyed component.
template <class... Args>
class CallbackSlot {
public:
    using Listener = std::function<void(Args...)>;

    void set(Listener listener, const eng::Object* owner = nullptr) {
        listener_ = std::move(listener);
        hasOwner_ = owner != nullptr;
        owner_ = owner ? owner->lifeToken() : std::weak_ptr<char>();
    }
    void clear() { set(nullptr); }
    bool isSet() const { return listener_ && (!hasOwner_ || !owner_.expired()); }

    // Tells the listener, if there is one; returns whether it was told.
    bool invoke(Args... args) const {
        if (!isSet()) return false;
        // A copy, so a listener that replaces itself finishes safely.
        Listener call = listener_;
        call(args...);
        return true;
    }

private:
    Listener listener_;
    bool hasOwner_ = false;
    std::weak_ptr<char> owner_;
};
