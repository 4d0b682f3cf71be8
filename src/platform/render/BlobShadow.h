#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// A soft dark patch under its object (a car on the road), drawn at the
// qualities with shadows: a rectangle `size` metres wide (x) and long (z) in
// the object's ground plane, `lift` metres above its origin, evenly dark
// (`opacity`) in its middle and fading out over the outer fifth of each side.
// It follows the object's position and heading.
class BlobShadow : public Component {
public:
    Vec2 size{2.0f, 4.5f};
    float opacity = 0.6f;
    float lift = 0.03f;
};

}  // namespace eng
