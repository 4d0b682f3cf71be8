#pragma once
#include "platform/core/Component.h"

// Keeps the screen from sleeping while its scene runs.
class ScreenNeverSleep : public eng::Component {
public:
    void onStart() override;
};
