#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Slides a menu object into place each time it becomes active: it is first
// shifted along its own axes by OffsetPos, then tweened back to where it
// rests (or to the local origin for inGameEndScroller); it is put back at
// rest when it becomes inactive.
class tweens : public eng::Component {
public:
    enum class Tweenbuttons {
        inGameEndScroller = 0,
        slideToLeftSide = 1,
        slideToRightSide = 2,
        bringToTop = 3,
        bringToDown = 4,
        slideToLeftSideFast = 5,
        slideToRightSideFast = 6,
    };

    Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;
    eng::Vec3 OffsetPos{20, 40, 0};

    void onEnable() override;
    void onDisable() override;

    const eng::Vec3& restingPosition() const { return startPos; }

private:
    eng::Vec3 startPos{0, 0, 0};
};
