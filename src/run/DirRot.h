#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Swings its object about the vertical axis between 0 and Degrees.
class DirRot : public eng::Component {
public:
    float Degrees = 0;
    float Speed = 0;  // swings per second
    float TimeS = 0;
    eng::Vec3 Initial{0};
    eng::Vec3 Final{0};

    void onUpdate() override;
};
