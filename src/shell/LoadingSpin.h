#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

// The spinner shown after the classic level selection: 3 s after it starts,
// loads the chosen level at once.
class LoadingSpin : public eng::Component {
public:
    // Set in the scene; nothing reads it.
    eng::Vec3 rotationDirection{0, 0, 0};

    void onStart() override;

private:
    eng::Routine LoadAfterWait();
};
