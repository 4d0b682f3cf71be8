#pragma once
#include "platform/core/Component.h"

// Spins its object about its own z axis.
class BladeRot : public eng::Component {
public:
    float Speed = 0;  // degrees per second

    void onUpdate() override;
};
