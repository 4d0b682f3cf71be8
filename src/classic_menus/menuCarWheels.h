#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Registry of the wheel sets fitted to the showroom cars: one slot per car
// number, holding the instance attached to that car's showroom model, so a
// menu that fits another set knows which one to replace. The component has
// no behaviour; the registry lives for the whole program.
class menuCarWheels : public eng::Component {
public:
    static constexpr std::size_t carSlots = 14;

    // carSlots empty slots at program start.
    static std::vector<eng::Ref<eng::GameObject>> eachCarCurrentWheels;

    // The slot of car `n`; nullptr past the last slot.
    static eng::Ref<eng::GameObject>* slot(int n) {
        if (n < 0 || static_cast<std::size_t>(n) >= eachCarCurrentWheels.size()) return nullptr;
        return &eachCarCurrentWheels[static_cast<std::size_t>(n)];
    }

    static void ResetStatics();
};
