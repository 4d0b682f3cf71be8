#pragma once
#include "platform/core/Component.h"

// A light's growing scale in the showroom: from a scale of 1 the first fixed
// step takes it to about 1.26 (with a 0.02 s step), where it stays.
class LightChangeMenu : public eng::Component {
public:
    void onFixedUpdate() override;

    float scaleValue() const { return x; }

private:
    float x = 1;
    [[maybe_unused]] float y = 1;
    [[maybe_unused]] float z = 2;
};
