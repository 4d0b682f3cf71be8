#pragma once
#include "platform/core/Component.h"

// Restarts its object shortly after the scene starts: hidden before its first
// frame, shown again 0.05 s later, so the sound and effect components on it
// begin afresh.
class CarBoostHandler : public eng::Component {
public:
    CarBoostHandler();

    void onStart() override;
    void EnableSound();
};
