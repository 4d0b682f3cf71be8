#pragma once
#include "platform/ui/EventList.h"
#include "platform/ui/Selectable.h"

namespace eng {

// A click receiver: a press released over it invokes onClick.
class Button : public Selectable {
public:
    Button() = default;

    EventList<> onClick;

    // What a click does; nothing while not interactable.
    void click();
};

} // namespace eng
