#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {

class GameObject;

// One press as the interface toolkit reports it. Positions are screen pixels
// (origin bottom-left, y up).
struct PointerEventData {
    // The mouse (or the primary pointer without touches); touches use their finger id.
    static constexpr int mousePointerId = -1;

    Vec2 position{0, 0};
    int pointerId = mousePointerId;
    // The receiver that took the press.
    Ref<GameObject> pressed;
    Vec2 pressPosition{0, 0};
};

// Press notifications for a component on an interface element. A component
// takes them by deriving from both eng::Component and this interface. The
// object carrying it becomes a press receiver.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // A press landed on this element.
    virtual void onPointerDown(const PointerEventData&) {}
    // The press that landed here ended, wherever the pointer is now.
    virtual void onPointerUp(const PointerEventData&) {}
    // The press ended over this element.
    virtual void onPointerClick(const PointerEventData&) {}
};

} // namespace eng
