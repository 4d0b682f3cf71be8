#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Turns its object about the world vertical axis at 100 degrees per second,
// keeping its own copy of the Euler angles.
class Rotate : public eng::Component {
public:
    eng::Vec3 angle{0};

    void onStart() override;
    void onUpdate() override;
};
