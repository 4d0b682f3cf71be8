#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Holds the accelerator state. Both generations of in-run controls write
// isAccelerationPressed; the car, the traffic and the camera read the
// class-wide isAccelerating, derived from it once per frame.
class AccelerationIndicator : public eng::Component {
public:
    // The instance of the current scene (tests false once it is gone).
    static eng::Ref<AccelerationIndicator> Static;   // empty at program start
    static bool isAccelerating;                      // false at program start

    // The accelerator control is held.
    bool isAccelerationPressed = false;

    void onEnable() override;
    void onUpdate() override;

    static void ResetStatics();
};
