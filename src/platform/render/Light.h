#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

enum class LightType { Directional, Point, Spot };

// A light source. Directional lights shine along their transform's +z; point
// and spot lights reach `range` metres; a spot lights a cone of spotAngle degrees.
class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
};

}  // namespace eng
