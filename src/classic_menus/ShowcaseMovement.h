#pragma once
#include "platform/core/Component.h"

// Moves its object along the world forward axis with the horizontal input
// axis, one unit per second at full deflection.
class ShowcaseMovement : public eng::Component {
public:
    void onUpdate() override;
};
