#pragma once
#include "platform/core/Component.h"
#include "run/TurnStep.h"

// Spins its object about its own z axis.
class BladeRot : public eng::Component {
public:
    float Speed = 0;  // degrees per second

    void onUpdate() override;

private:
    TurnStep step_;
};
