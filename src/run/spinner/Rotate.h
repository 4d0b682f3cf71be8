#pragma once
#include "platform/core/Component.h"
#include "run/TurnStep.h"

namespace spinner {

// Turns its object about its own up axis.
class Rotate : public eng::Component {
public:
    float speed = 0;  // degrees per second

    void onUpdate() override;

private:
    TurnStep step_;
};

}  // namespace spinner
