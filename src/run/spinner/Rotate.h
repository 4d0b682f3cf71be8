#pragma once
#include "platform/core/Component.h"

namespace spinner {

// Turns its object about its own up axis.
class Rotate : public eng::Component {
public:
    float speed = 0;  // degrees per second

    void onUpdate() override;
};

}  // namespace spinner
