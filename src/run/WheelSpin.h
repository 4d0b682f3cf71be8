#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

// Rolls a car's wheels by how far the car went forward since the last frame,
// whatever moved it, so they turn with its speed and stop when it stops.
// Visual only: it reads its own object's position and sets its wheels' local
// rotation about their x axis (the wheels' axles, rest pose unturned).
class WheelSpin : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> wheels;
    float radius = 0.25f;  // metres

    // Degrees rolled so far (forward positive).
    float angle() const { return angle_; }

    void onEnable() override;
    void onLateUpdate() override;

private:
    eng::Vec3 last_{0};
    float angle_ = 0;
};
