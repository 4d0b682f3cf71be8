#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Names the parts of a wheel-set template; no behaviour of its own.
class wheelSetsScript : public eng::Component {
public:
    eng::Ref<eng::GameObject> LeftFrontWheel;
    eng::Ref<eng::GameObject> LeftFrontWheelParent;   // left front steering pivot
    eng::Ref<eng::GameObject> RightFrontWheel;
    eng::Ref<eng::GameObject> RightFrontWheelParent;  // right front steering pivot
    eng::Ref<eng::GameObject> LeftBackWheel;
    eng::Ref<eng::GameObject> RightBackWheel;
    eng::Ref<eng::GameObject> WheelsBack;             // both rear wheels as one object; optional
};
