#pragma once
#include "platform/core/Math.h"

// The rotation of one frame's turn, worked out again only when the turn
// changes: a spinner at a steady speed turns by the same angles every frame.
class TurnStep {
public:
    const eng::Quat& of(const eng::Vec3& eulerDegrees) {
        if (!known_ || eulerDegrees != angles_) {
            angles_ = eulerDegrees;
            turn_ = eng::quatFromEuler(eulerDegrees);
            known_ = true;
        }
        return turn_;
    }

private:
    bool known_ = false;
    eng::Vec3 angles_{0};
    eng::Quat turn_{1, 0, 0, 0};
};
