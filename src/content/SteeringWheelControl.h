#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace content {

// The on-screen steering wheel: a slider from -1 (full left) to 1 (full
// right) under the thumb, fed into the virtual axis; it springs back to the
// centre when let go.
class SteeringWheelControl : public eng::Component, public eng::PointerHandler {
public:
    std::string axis = "Horizontal";

    void onStart() override;
    void onPointerUp(const eng::PointerEventData&) override;
    void onDisable() override;

private:
    bool bound_ = false;
};

}  // namespace content
