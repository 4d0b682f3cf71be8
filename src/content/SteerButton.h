#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace content {

// An on-screen steering button: while pressed it holds the virtual axis at
// its direction (-1 left, +1 right); letting go (or the button being hidden)
// brings the axis back to 0.
class SteerButton : public eng::Component, public eng::PointerHandler {
public:
    float direction = 1;
    std::string axis = "Horizontal";

    SteerButton() = default;
    explicit SteerButton(float dir) : direction(dir) {}

    bool held() const { return held_; }

    void onPointerDown(const eng::PointerEventData&) override;
    void onPointerUp(const eng::PointerEventData&) override;
    void onDisable() override;

private:
    void release();
    bool held_ = false;
};

}  // namespace content
